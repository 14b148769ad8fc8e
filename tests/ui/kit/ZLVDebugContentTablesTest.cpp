/*
 * Checks the lists of beacons, geofences and paths behind the debug tools, first as bare view
 * models and then inside the table screen that shows them. The base fixture builds one building
 * with three levels and a set of facades backed by test doubles; a test changes the doubles or
 * swaps a facade, and only then creates its model, which takes the facades as they are at that
 * moment. Rows are compared as joined text, and taps go through the model's handler, whose bool
 * answer says whether the list should close. The later fixtures build on the earlier ones, so the
 * screen tests reuse the geofence model with its recorded taps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DebugToolsFixtures.h"
#include "api/model/ZLVGeofence.h"
#include "api/model/ZLVSite.h"
#include "platform/ui/controllers/ZLVBarButtonItem.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTableViewCell.h"
#include "support/BeaconFixtures.h"
#include "support/HandMadeSites.h"
#include "support/PoiFixtures.h"
#include "support/SampleMallGeofences.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVBeaconContentViewModel.h"
#include "ui/kit/ZLVContentTableViewController.h"
#include "ui/kit/ZLVGeofenceContentViewModel.h"
#include "ui/kit/ZLVPathContentViewModel.h"
#include "ui/map/ZLVMapViewBounds.h"

namespace {

using debug_tools_test::BeaconSites;
using debug_tools_test::ListedGeofences;
using debug_tools_test::RecordingConfigurationManager;
using debug_tools_test::RoutelessPaths;

// Both numbers come back in the expected row texts: site 12 and building 3 read as "V:12, F:3",
// and the beacon identifiers start with "3<".
constexpr int32_t kSite = 12;
constexpr int32_t kBuilding = 3;
// Compared as text with a row's subtitle, so it is written in the lower-case form the UUID prints
// in.
constexpr const char* kOtherUuid = "2f234454-cf6d-4a0f-adf2-f4911ba9ffa6";

// Beacons differ only in what a test passes; the major stays 7. An empty uuid leaves the spec's
// own UUID in place, which the tests expect to be kSiteUuid. Give each beacon its own minor, since
// that is how a test tells which beacon a row or a tap stands for.
std::shared_ptr<ZLVMappedBeacon> beacon(int32_t level, uint16_t minor, const std::string& uuid = "") {
    beacon_fixtures::MappedBeaconSpec spec;
    spec.site = kSite;
    spec.building = kBuilding;
    spec.level = level;
    spec.minor = minor;
    spec.major = 7;
    if (!uuid.empty()) {
        spec.uuid = __ZLVUuid(uuid);
    }
    return ZLVMappedBeacon::initWithCpp(beacon_fixtures::mappedBeacon(spec));
}

// Joins the three texts of a row into one string, so that a single vector comparison covers the
// texts, the row count and the order. A row without a subtitle shows as two separators with
// nothing between them, as in the path list.
std::vector<std::string> titles(const std::vector<ZLVContentItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        out.push_back(item.title() + " | " + item.subtitle() + " | " + item.accessibilityIdentifier());
    }
    return out;
}

// Holds the doubles twice: as typed members for the tests to fill or read, and as the facades
// handed to the models. Replacing a member alone changes nothing for a model; the facade has to be
// assigned too, as the outdoor test does with its configuration.
class DebugContentTablesTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        // The box runs from 46.049, 14.499 (south-west) to 46.051, 14.501 (north-east); the
        // outdoor test expects exactly these corners. The levels are 0, 1 and 2, so a level's
        // index is also its position in the levels vector.
        record = hand_made_sites::makeSite(kSite, {{kBuilding, {46.049, 14.499, 46.051, 14.501}, {0, 1, 2}}});
        sites = std::make_shared<BeaconSites>(std::vector{record});
        facades.siteManager = sites;
        facades.configurationManager = configuration;
        facades.geofenceManager = geofences;
        facades.pathManager = paths;
        facades.poiManager = pois;
        // The building is looked up through the site double, not built here, so beacons added to
        // the double later belong to the same building the models are given.
        building = sites->buildingWithInternalIdentifier(kBuilding);
        levels = building->levels();
    }

    std::shared_ptr<__ZLVSite> record;
    std::shared_ptr<BeaconSites> sites;
    std::shared_ptr<RecordingConfigurationManager> configuration =
        std::make_shared<RecordingConfigurationManager>();
    std::shared_ptr<ListedGeofences> geofences = std::make_shared<ListedGeofences>();
    std::shared_ptr<RoutelessPaths> paths = std::make_shared<RoutelessPaths>();
    std::shared_ptr<debug_tools_test::LevelPois> pois = std::make_shared<debug_tools_test::LevelPois>();
    ZLVDebugFacades facades;
    std::shared_ptr<ZLVBuilding> building;
    std::vector<std::shared_ptr<ZLVLevel>> levels;
};

// --- Beacons

TEST_F(DebugContentTablesTest, OneBeaconPerLevelAndOneMorePerUuidThatNoLevelsFirstBeaconUses) {
    sites->addOnLevel(kBuilding, 0, beacon(0, 1));
    // Second on level 0 with the UUID of the first, so it must not get a row: the expected list
    // goes from minor 1 straight to minor 3.
    sites->addOnLevel(kBuilding, 0, beacon(0, 2));
    sites->addOnLevel(kBuilding, 1, beacon(1, 3));
    sites->addOnLevel(kBuilding, 2, beacon(2, 4));
    {
        const auto model = ZLVBeaconContentViewModel::initWithBuilding(building, facades);
        EXPECT_EQ(model->title(), "Beacons");
        EXPECT_EQ(model->tableAccessibilityIdentifier(), "beacon-table");
        const std::string uuid = beacon_fixtures::kSiteUuid.toString();
        EXPECT_EQ(titles(model->items()),
                  (std::vector<std::string>{
                      "V:12, F:3, L:0, M: 7, m: 1 | " + uuid + " | 3<0>-" + uuid + "-Beacon Cell",
                      "V:12, F:3, L:1, M: 7, m: 3 | " + uuid + " | 3<1>-" + uuid + "-Beacon Cell",
                      "V:12, F:3, L:2, M: 7, m: 4 | " + uuid + " | 3<2>-" + uuid + "-Beacon Cell"}));
    }
    // A second UUID on level 0, behind that level's first beacon, and one on the building only.
    sites->addOnLevel(kBuilding, 0, beacon(0, 5, kOtherUuid));
    // Has the same second UUID but comes after the level 0 beacon. The extra row must show minor
    // 5, not 6, and there must be one such row, not two.
    sites->addOnBuildingOnly(kBuilding, beacon(1, 6, kOtherUuid));
    // A new model is made after the beacons were added. Its rows are the three level beacons at 0
    // to 2, then the one for the additional UUID at 3.
    const auto model = ZLVBeaconContentViewModel::initWithBuilding(building, facades);
    ASSERT_EQ(model->items().size(), 4u);
    EXPECT_EQ(model->items()[3].title(), "V:12, F:3, L:0, M: 7, m: 5");
    EXPECT_EQ(model->items()[3].subtitle(), kOtherUuid);

    // A tap hands that row's beacon over and closes the list.
    std::vector<std::shared_ptr<ZLVMappedBeacon>> tapped;
    model->setBeaconTapHandler([&](const ZLVBeaconContentViewModel::TapValue& value) {
        // std::get throws if the value holds the other alternative, so a tap that passed map
        // bounds here would fail the test as well.
        tapped.push_back(std::get<std::shared_ptr<ZLVMappedBeacon>>(value));
    });
    EXPECT_TRUE(model->itemTapHandler()(3));
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0]->minor(), 5);
}

TEST_F(DebugContentTablesTest, WithoutASiteFacadeTheBeaconListIsEmpty) {
    sites->addOnLevel(kBuilding, 0, beacon(0, 1));
    // Taken away before the model is created. The beacon added above shows that the list is empty
    // for want of the facade and not for want of beacons.
    facades.siteManager = nullptr;
    EXPECT_TRUE(ZLVBeaconContentViewModel::initWithBuilding(building, facades)->items().empty());
}

TEST_F(DebugContentTablesTest, TheOutdoorFacilityShowsOneGpsRowThatPassesItsBoundsOrNothing) {
    // The configured identifier 3 equals kBuilding, which is what turns this building into the
    // outdoor one. The beacon on level 0 must then be left out in favour of the GPS row.
    configuration = std::make_shared<RecordingConfigurationManager>(
        R"({"positionManagerConfiguration": {"outdoorBuildingInternalIdentifier": 3}})");
    facades.configurationManager = configuration;
    sites->addOnLevel(kBuilding, 0, beacon(0, 1));
    const auto model = ZLVBeaconContentViewModel::initWithBuilding(building, facades);
    EXPECT_TRUE(model->isOutdoorBuilding());
    EXPECT_EQ(titles(model->items()), (std::vector<std::string>{"V:12, F:3 | GPS | 3<0>-GPS-Beacon Cell"}));
    std::vector<std::shared_ptr<ZLVMapViewBounds>> passed;
    model->setBeaconTapHandler([&](const ZLVBeaconContentViewModel::TapValue& value) {
        passed.push_back(std::get<std::shared_ptr<ZLVMapViewBounds>>(value));
    });
    EXPECT_TRUE(model->itemTapHandler()(0));
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_DOUBLE_EQ(passed[0]->southWestCoordinate().latitude, 46.049);
    EXPECT_DOUBLE_EQ(passed[0]->southWestCoordinate().longitude, 14.499);
    EXPECT_DOUBLE_EQ(passed[0]->northEastCoordinate().latitude, 46.051);
    EXPECT_DOUBLE_EQ(passed[0]->northEastCoordinate().longitude, 14.501);

    // A building whose box was never worked out has invalid corners: nothing is passed, the list closes.
    auto unboxed = std::make_shared<__ZLVBuilding>(kBuilding, "", "Building", record);
    const auto bare =
        ZLVBeaconContentViewModel::initWithBuilding(ZLVBuilding::initWithBuilding(unboxed), facades);
    bare->setBeaconTapHandler([&](const ZLVBeaconContentViewModel::TapValue&) { ADD_FAILURE(); });
    EXPECT_TRUE(bare->itemTapHandler()(0));
}

TEST_F(DebugContentTablesTest, WithoutAConfigurationFacadeNoBuildingIsTheOutdoorOne) {
    facades.configurationManager = nullptr;
    const auto model = ZLVBeaconContentViewModel::initWithBuilding(building, facades);
    // With no configuration to read, the identifier is -1, which differs from building 3, so the
    // building counts as an ordinary one.
    EXPECT_EQ(model->outdoorBuildingId(), -1);
    EXPECT_FALSE(model->isOutdoorBuilding());
}

// --- Geofences

class DebugGeofenceListTest : public DebugContentTablesTest {
protected:
    void SetUp() override {
        DebugContentTablesTest::SetUp();
        const auto global = sample_mall::globalGeofences();
        const auto site = sample_mall::siteGeofences();
        // The second entry is taken from the site's sample geofences but put in the global list.
        // Its rows must read [Global], so the label follows the list a geofence comes from.
        geofences->global = {ZLVGeofence::initWithGeofence(global.at(0)),
                             ZLVGeofence::initWithGeofence(site.at(0))};
        geofences->bySite[kSite] = {ZLVGeofence::initWithGeofence(site.at(1))};
        // Created after the lists are filled. The handlers write to taps through this, which holds
        // as long as the model is used within the test.
        model = ZLVGeofenceContentViewModel::initWithSite(building->site(), facades);
        model->setGlobalGeofenceTapHandler([this](const std::shared_ptr<ZLVGeofence>& geofence, bool entry) {
            taps.push_back("global " + geofence->title() + (entry ? " enter" : " exit"));
        });
        model->setLevelGeofenceTapHandler([this](const std::shared_ptr<ZLVGeofence>& geofence, bool entry) {
            taps.push_back("level " + geofence->title() + (entry ? " enter" : " exit"));
        });
    }

    std::shared_ptr<ZLVGeofenceContentViewModel> model;
    std::vector<std::string> taps;
};

TEST_F(DebugGeofenceListTest, TwoGlobalAndOneLevelGeofenceGiveSixRowsEnterThenExit) {
    // Global geofences come first, then those of the site, two rows each. Geofence n in that order
    // therefore has its enter row at 2n and its exit row at 2n + 1.
    const auto& global = geofences->global;
    const auto& level = geofences->bySite[kSite];
    EXPECT_EQ(
        titles(model->items()),
        (std::vector<std::string>{"Sample Mall | [Global] [Enter] | " + global[0]->identifier() + ".enter",
                                  "Sample Mall | [Global] [Exit] | " + global[0]->identifier() + ".exit",
                                  "Atrium B1 | [Global] [Enter] | " + global[1]->identifier() + ".enter",
                                  "Atrium B1 | [Global] [Exit] | " + global[1]->identifier() + ".exit",
                                  "Atrium F1 | [Level] [Enter] | " + level[0]->identifier() + ".enter",
                                  "Atrium F1 | [Level] [Exit] | " + level[0]->identifier() + ".exit"}));
    EXPECT_EQ(model->title(), "Geofences");
    EXPECT_EQ(model->tableAccessibilityIdentifier(), "geofence-table");
}

TEST_F(DebugGeofenceListTest, ARowSimulatesItsGeofenceAndDirectionAndTheListStaysOpen) {
    const auto tap = model->itemTapHandler();
    // Row 1 is the exit of geofence 0, row 4 the enter of geofence 2 (the level one), row 2 the
    // enter of geofence 1 and row 5 the exit of geofence 2. Going back and forth shows that a tap
    // depends on its row alone, not on the tap before.
    EXPECT_FALSE(tap(1));
    EXPECT_FALSE(tap(4));
    EXPECT_FALSE(tap(2));
    EXPECT_FALSE(tap(5));
    EXPECT_EQ(taps, (std::vector<std::string>{"global Sample Mall exit", "level Atrium F1 enter",
                                              "global Atrium B1 enter", "level Atrium F1 exit"}));
    // A row past the list simulates nothing.
    EXPECT_FALSE(tap(6));
    EXPECT_EQ(taps.size(), 4u);
}

TEST_F(DebugGeofenceListTest, AListWhoseModelIsGoneClosesOnTap) {
    // The handler is a copy that outlives the model, so it must not keep the model alive or reach
    // into it once it is gone. It then answers true, where a live geofence list answers false.
    const auto tap = model->itemTapHandler();
    model.reset();
    EXPECT_TRUE(tap(0));
    EXPECT_TRUE(taps.empty());
}

// --- Paths

class DebugPathListTest : public DebugContentTablesTest {
protected:
    // POIs "p<level>-<n>" on the hand-made building's levels.
    void addPois(int32_t level, int count) {
        // The identifiers are not known in advance, so each is stored with a short readable name
        // for requests() to put in its place. The level doubles as the index into levels; at()
        // throws for one the building does not have.
        for (int n = 0; n < count; ++n) {
            PoiFixtures::Poi spec("POI " + std::to_string(level) + "-" + std::to_string(n), "shop", 46.05,
                                  14.5, kBuilding, level);
            const auto poi = ZLVPoi::initWithPoi(PoiFixtures::make(spec));
            pois->addOnLevel(levels.at(static_cast<size_t>(level)), poi);
            names[poi->identifier()] = "p" + std::to_string(level) + "-" + std::to_string(n);
        }
    }
    // Returns the recorded path requests in their order, with POI identifiers replaced by names
    // such as "p2-0". A line without a known identifier, such as a session request that carries
    // coordinates, passes unchanged.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const auto& request : paths->requests) {
            std::string line = request;
            for (const auto& [identifier, name] : names) {
                if (const auto at = line.find(identifier); at != std::string::npos) {
                    line.replace(at, identifier.size(), name);
                }
            }
            out.push_back(line);
        }
        return out;
    }

    std::map<std::string, std::string> names;
};

TEST_F(DebugPathListTest, OneRowPerLevelOfTheBuildingFromTheListsLevel) {
    // The list starts from level 1, yet the level itself is among the targets: three levels give
    // three rows, L1 -> L1 included.
    const auto model = ZLVPathContentViewModel::initWithLevel(levels[1], facades);
    const std::string site = building->site()->description();
    EXPECT_EQ(titles(model->items()),
              (std::vector<std::string>{"F:" + site + ", L1 -> L0 |  | F:" + site + ", L1 -> L0",
                                        "F:" + site + ", L1 -> L1 |  | F:" + site + ", L1 -> L1",
                                        "F:" + site + ", L1 -> L2 |  | F:" + site + ", L1 -> L2"}));
    EXPECT_EQ(model->title(), "Paths");
    EXPECT_EQ(model->tableAccessibilityIdentifier(), "paths-table");
}

TEST_F(DebugPathListTest, ALevelWithoutBeaconsAimsAtThePoisOfTheRowsTargetLevel) {
    // The POI on level 0 is a decoy: row 2 leads from level 0 to level 2, so only the two POIs
    // there may be asked for. Both are tried because the first gives no session.
    addPois(0, 1);
    addPois(2, 2);
    const auto model = ZLVPathContentViewModel::initWithLevel(levels[0], facades);
    model->setPathTapHandler([](const auto&, const auto&) { ADD_FAILURE() << "no session was started"; });
    EXPECT_TRUE(model->itemTapHandler()(2));
    // Sessions to the target level's POIs in order, none to the list's own level.
    EXPECT_EQ(requests(), (std::vector<std::string>{"session <lat 46.05 lon 14.50> on level 2",
                                                    "session <lat 46.05 lon 14.50> on level 2"}));
}

TEST_F(DebugPathListTest, WithNoRouteFromAnyBeaconTheListClosesAndNothingStarts) {
    sites->addOnLevel(kBuilding, 0, beacon(0, 1));
    sites->addOnLevel(kBuilding, 0, beacon(0, 2));
    addPois(2, 2);
    const auto model = ZLVPathContentViewModel::initWithLevel(levels[0], facades);
    model->setPathTapHandler([](const auto&, const auto&) { ADD_FAILURE() << "no session was started"; });
    // True closes the list even though nothing was started. Two beacons times two POIs make four
    // route requests, with both POIs tried for one beacon before the next beacon is taken.
    EXPECT_TRUE(model->itemTapHandler()(2));
    // Every POI of the target level is tried from every beacon; no session is asked for.
    EXPECT_EQ(requests(), (std::vector<std::string>{"route p2-0", "route p2-1", "route p2-0", "route p2-1"}));
}

// --- The table screen

class DebugContentTableScreenTest : public DebugGeofenceListTest {
protected:
    // The host must be in a visible window before present() can put the list over it.
    void SetUp() override {
        DebugGeofenceListTest::SetUp();
        host = std::make_shared<ZLVViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        settle();
    }
    // Advancing the loop by a second lets the animated presentation finish before a test taps. The
    // ASSERT leaves only this helper on failure, not the test that called it.
    void present(std::shared_ptr<ZLVContentViewModel> shown) {
        table = std::make_shared<ZLVContentTableViewController>(std::move(shown));
        navigation = std::make_shared<ZLVNavigationController>(table);
        host->presentViewController(navigation, true);
        loop->advance(1.0);
        settle();
        ASSERT_EQ(host->presentedViewController(), navigation);
    }
    // Waits out a possible dismissal first, so a list that is still closing is not taken for one
    // that stays. Comparing with navigation also tells this list from another controller on the
    // host.
    bool listShown() {
        loop->advance(1.0);
        settle();
        return host->presentedViewController() == navigation;
    }

    std::shared_ptr<ZLVViewController> host;
    std::shared_ptr<ZLVContentTableViewController> table;
    std::shared_ptr<ZLVNavigationController> navigation;
};

TEST_F(DebugContentTableScreenTest, ShowsTheModelsRowsTitleAndIdentifiers) {
    present(model);
    const auto tableView = table->tableView();
    EXPECT_EQ(tableView->style(), ZLVTableView::Style::grouped);
    EXPECT_EQ(tableView->accessibilityIdentifier(), "geofence-table");
    EXPECT_EQ(table->navigationItem().title(), "Geofences");
    const auto& close = table->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->title(), "Close");
    EXPECT_EQ(close->accessibilityIdentifier(), "content-table-exit-button");
    ASSERT_EQ(table->tableViewNumberOfRowsInSection(*tableView, 0), 6u);
    // Row 4 is the enter row of the third geofence, the level one. The accessibility value is the
    // row number as text.
    const auto cell = table->tableViewCellForRowAtIndexPath(*tableView, {0, 4});
    EXPECT_EQ(cell->style(), ZLVTableViewCell::Style::subtitle);
    EXPECT_EQ(cell->textLabel().text(), "Atrium F1");
    ASSERT_TRUE(cell->detailTextLabel());
    EXPECT_EQ(cell->detailTextLabel()->text(), "[Level] [Enter]");
    EXPECT_EQ(cell->accessibilityIdentifier(), geofences->bySite[kSite][0]->identifier() + ".enter");
    EXPECT_EQ(cell->accessibilityLabel(), "Atrium F1");
    EXPECT_EQ(cell->accessibilityValue(), "4");
}

TEST_F(DebugContentTableScreenTest, ATapAnsweredFalseKeepsTheList) {
    present(model);
    ASSERT_TRUE(table->tableView()->simulateSelectRowAtIndexPath({0, 1}));
    EXPECT_TRUE(listShown());
    EXPECT_EQ(taps, (std::vector<std::string>{"global Sample Mall exit"}));
}

TEST_F(DebugContentTableScreenTest, ATapAnsweredTrueAndCloseEachDismissTheWholeNavigationController) {
    sites->addOnLevel(kBuilding, 0, beacon(0, 1));
    const auto beacons = ZLVBeaconContentViewModel::initWithBuilding(building, facades);
    present(beacons);
    ASSERT_TRUE(table->tableView()->simulateSelectRowAtIndexPath({0, 0}));
    EXPECT_FALSE(listShown());

    // The same host presents again, which works only because the first list is fully gone. The
    // first half closes through a row's answer, this one through the Close button.
    present(model);
    ASSERT_TRUE(table->navigationItem().leftBarButtonItem()->simulateTap());
    EXPECT_FALSE(listShown());
}

} // namespace
