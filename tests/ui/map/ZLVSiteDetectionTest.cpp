// Site detection: the thresholds of the shares as a table in longitude-latitude rectangles, the focus
// rules, the geometry manager's bounds as the content changes, the level a building shows first, and
// the sample mall fitted and detected in a phone-sized map.
#include "ui/map/ZLVSiteDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/managers/ZLVSiteManagerInterface.h"
#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "platform/map/ZLVBaseMapView.h"
#include "support/FixedConfigurationManager.h"
#include "support/HandMadeSites.h"
#include "ui/categories/ZLVBuildingZelvor.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/map/ZLVSiteGeometryManager.h"

namespace {

using hand_made_sites::makeSite;

// A site facade over a list the test sets; notify() tells the listeners, as a content rebuild would.
class ListedSiteManager : public ZLVSiteManagerInterface {
public:
    void setSites(std::vector<std::shared_ptr<__ZLVSite>> sites) {
        std::lock_guard lock(_mutex);
        _sites = std::move(sites);
    }
    void notify() {
        // The list is copied under the lock and the listeners are called after it is released. The
        // mutex is not recursive, so a listener that read sites() from its callback would deadlock
        // if the lock were still held.
        std::vector<std::weak_ptr<ZLVSiteManagerDelegate>> listeners;
        {
            std::lock_guard lock(_mutex);
            listeners = _listeners;
        }
        for (const auto& weak : listeners) {
            // Listeners are held weakly: one that has been destroyed is skipped, and one that is
            // alive stays alive for the length of its call.
            if (const auto listener = weak.lock()) {
                listener->onSiteManagerDataChanged();
            }
        }
    }
    // Counts registrations, not living listeners: an expired entry stays in the list and is still
    // counted.
    size_t listenerCount() const {
        std::lock_guard lock(_mutex);
        return _listeners.size();
    }

    void addListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener) override {
        std::lock_guard lock(_mutex);
        _listeners.push_back(listener);
    }
    void removeListener(const std::shared_ptr<ZLVSiteManagerDelegate>&) override {}
    // Linear search in list order, so the first of two sites with equal identifiers wins. The
    // match is wrapped in a new facade on each call, and an unknown identifier gives null.
    std::shared_ptr<ZLVSite> siteWithInternalIdentifier(int32_t identifier) const override {
        std::lock_guard lock(_mutex);
        for (const auto& site : _sites) {
            if (site->getInternalIdentifier() == identifier) {
                return ZLVSite::initWithSite(site);
            }
        }
        return nullptr;
    }
    std::shared_ptr<ZLVSite> siteWithExternalIdentifier(const std::string&) const override { return nullptr; }
    std::shared_ptr<ZLVBuilding> buildingWithInternalIdentifier(int32_t) const override { return nullptr; }
    std::shared_ptr<ZLVBuilding> buildingWithExternalIdentifier(const std::string&) const override {
        return nullptr;
    }
    // Wraps the whole list under one lock, so a caller sees the sites of a single setSites() call
    // and not a mix of two. The order is that of the list.
    SiteList sites() const override {
        std::lock_guard lock(_mutex);
        SiteList views;
        for (const auto& site : _sites) {
            views.push_back(ZLVSite::initWithSite(site));
        }
        return views;
    }
    MappedBeaconList mappedBeacons() const override { return {}; }
    MappedBeaconList mappedBeaconsForSite(const std::shared_ptr<ZLVSite>&) const override { return {}; }
    MappedBeaconList mappedBeaconsForBuilding(const std::shared_ptr<ZLVBuilding>&) const override {
        return {};
    }
    MappedBeaconList mappedBeaconsForLevel(const std::shared_ptr<ZLVLevel>&) const override { return {}; }

private:
    // Guards both lists, since notify() may run on another thread than the test's. It is mutable
    // so that the const getters can lock it.
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<__ZLVSite>> _sites;
    std::vector<std::weak_ptr<ZLVSiteManagerDelegate>> _listeners;
};

// Turns a missing detection into a word of its own, so one text column in a table can expect
// either a strength or no detection at all.
const char* strengthName(std::optional<ZLVDetection> detection) {
    return detection ? ZLVDetectionStrengthText(detection->strength()) : "dropped";
}

// Two shares decide the class. The screen share is the overlap divided by the camera's area, the
// bounds share the same overlap divided by the site's own area. For {0, -25, 15, 125} the overlap
// is 15 x 100 = 1500, which gives 1500 / 10000 = 0.15 of the screen and 1500 / 1875 = 0.8 of the
// bounds.
TEST(SiteDetectorTest, SharesAreClassedByTheirThresholds) {
    // The camera's rectangle is 100 x 100; each case a site's rectangle (x, y, width, height).
    const ZLVRect camera{0, 0, 100, 100};
    struct Case {
        const char* label;
        ZLVRect site;
        const char* expected;
    };
    // Several cases lie close on either side of a limit, so a shifted threshold shows up: with
    // bounds 0.8, screen 0.15 is medium and 0.16 high; with bounds 0.5, screen 0.6 is medium and
    // 0.7 high; 0.0199 is dropped while exactly 0.02 is kept as low.
    const Case cases[] = {
        {"fills the screen, a sixteenth of it on screen", {-150, -150, 400, 400}, "high"},
        {"screen 0.2, all of it on screen", {10, 10, 20, 100}, "high"},
        {"screen 0.1, all of it on screen", {10, 10, 10, 100}, "low"},
        {"screen 0.15, bounds 0.8", {0, -25, 15, 125}, "medium"},
        {"screen 0.16, bounds 0.8", {0, -25, 16, 125}, "high"},
        {"screen 0.7, bounds 0.5", {0, 0, 70, 200}, "high"},
        {"screen 0.6, bounds 0.5", {0, 0, 60, 200}, "medium"},
        {"screen 0.5, bounds 0.5", {0, -100, 50, 200}, "medium"},
        {"screen 0.2, bounds 0.1", {0, -900, 20, 1000}, "low"},
        {"screen 0.0199", {0, 0, 1.99, 100}, "dropped"},
        {"screen 0.02", {0, 0, 2, 100}, "low"},
        {"beside the screen", {200, 0, 10, 10}, "dropped"},
        {"touching its edge", {100, 0, 10, 10}, "dropped"},
    };
    for (const auto& c : cases) {
        // STREQ compares the characters; EXPECT_EQ on two const char* would compare addresses.
        EXPECT_STREQ(strengthName(ZLVSiteDetector::measure(1, ZLVDetectionType::site, camera, c.site)),
                     c.expected)
            << c.label;
    }
    // A camera rectangle without area makes every screen share not a number: nothing is detected.
    EXPECT_FALSE(ZLVSiteDetector::measure(1, ZLVDetectionType::site, {0, 0, 0, 100}, {0, 0, 10, 10}));

    // The overlap is 50 x 50 = 2500 of the camera's 10000, hence 0.25, and the rectangle lies
    // wholly on screen, hence 1.0. Focus stays false because measure() sees one rectangle alone,
    // while focus depends on the other detections and is given by a later pass.
    const auto detection = ZLVSiteDetector::measure(12, ZLVDetectionType::building, camera, {0, 0, 50, 50});
    ASSERT_TRUE(detection);
    EXPECT_FLOAT_EQ(detection->screenPercentage(), 0.25f);
    EXPECT_FLOAT_EQ(detection->boundsPercentage(), 1.0f);
    EXPECT_FALSE(detection->isOnFocus());
}

TEST(SiteDetectorTest, DescriptionWritesTheSharesAsFractions) {
    ZLVDetection detection(12, 0.25f, 1.0f, ZLVDetectionType::building, ZLVDetectionStrength::medium);
    detection.setIsOnFocus(true);
    EXPECT_EQ(detection.description(),
              "Building detection with id 12, screen % 0.25, bounds % 1.0, strength medium, on focus true");
    // 0.1 has no exact float value; widened to a double and written in full it would read
    // 0.10000000149011612. The text has to be the short form, just as a whole share keeps its
    // decimal, as in 1.0 above.
    EXPECT_EQ(ZLVDetection(3, 0.1f, 0.5f, ZLVDetectionType::site, ZLVDetectionStrength::low).description(),
              "Site detection with id 3, screen % 0.1, bounds % 0.5, strength low, on focus false");
}

// Collects the flags in the order of the detections, so one comparison checks both who is on focus
// and who is not.
std::vector<bool> focusOf(const std::vector<ZLVDetection>& detections) {
    std::vector<bool> focus;
    for (const auto& detection : detections) {
        focus.push_back(detection.isOnFocus());
    }
    return focus;
}

// The shares and the type are the same for every detection made here, so only identifier and
// strength can make a difference to the focus rules.
ZLVDetection detected(int32_t identifier, ZLVDetectionStrength strength) {
    return {identifier, 0.5f, 0.5f, ZLVDetectionType::site, strength};
}

TEST(SiteDetectorTest, TheStrongestClassPresentIsOnFocusAndTheOutdoorFacilityOnlyAlone) {
    using S = ZLVDetectionStrength;
    // Focus is shared, not given to a single winner: both high sites get it, and the medium one
    // between them does not.
    std::vector<ZLVDetection> sites{detected(1, S::high), detected(2, S::medium), detected(3, S::high)};
    ZLVSiteDetector::focusStrongest(sites);
    EXPECT_EQ(focusOf(sites), (std::vector<bool>{true, false, true}));

    // With no high site present, medium becomes the leading class and the low site stays out.
    sites = {detected(1, S::low), detected(2, S::medium), detected(3, S::medium)};
    ZLVSiteDetector::focusStrongest(sites);
    EXPECT_EQ(focusOf(sites), (std::vector<bool>{false, true, true}));

    constexpr int32_t kOutdoor = 99;
    // The outdoor facility is the stronger of the two and still loses to a low building, so it is
    // left out of the contest as long as another building is detected.
    std::vector<ZLVDetection> buildings{detected(kOutdoor, S::high), detected(5, S::low)};
    ZLVSiteDetector::focusBuildings(buildings, kOutdoor);
    EXPECT_EQ(focusOf(buildings), (std::vector<bool>{false, true}));

    // With nothing else detected, the outdoor facility takes the focus, even at low strength.
    buildings = {detected(kOutdoor, S::low)};
    ZLVSiteDetector::focusBuildings(buildings, kOutdoor);
    EXPECT_EQ(focusOf(buildings), (std::vector<bool>{true}));
}

TEST(BuildingZelvorTest, DefaultLevelIsTheFirstOfIndexZeroElseTheFirst) {
    struct Case {
        std::vector<int32_t> levels;
        std::optional<int32_t> expected;
    };
    // In {1, 2, 0} index 0 is chosen although it comes last; {2, 3} has no 0, so its first level,
    // 2, is taken; a building without levels gives no level.
    const Case cases[] = {{{1, 2, 0}, 0}, {{2, 3}, 2}, {{}, std::nullopt}};
    for (const auto& c : cases) {
        const auto site = makeSite(1, {{10, {0, 0, 1, 1}, c.levels}});
        const auto building = ZLVBuilding::initWithBuilding(site->getBuildings().front());
        const auto level = ZLVBuildingZelvor::defaultLevel(*building);
        // Asks whether a level is expected, not whether its index is nonzero: the first case
        // expects index 0 and must take this branch.
        if (c.expected) {
            ASSERT_TRUE(level);
            EXPECT_EQ(level->index(), *c.expected);
        } else {
            EXPECT_FALSE(level);
        }
    }
}

// A controller over a phone-sized map, the listed sites and a configuration naming the outdoor facility.
class SiteDetectionMapTest : public TestModeMainLoop {
protected:
    // Has to equal the identifier written in the JSON configuration in SetUp().
    static constexpr int32_t kOutdoorBuilding = 21;

    void SetUp() override {
        // The base class goes first, as it prepares the main loop that show() runs.
        TestModeMainLoop::SetUp();
        controller = ZLVMapViewController::create(
            std::make_shared<FixedConfigurationManager>(
                R"({"positionManagerConfiguration": {"outdoorBuildingInternalIdentifier": 21}})"),
            sites);
        map = controller->mapView();
        // The map gets its size before any test moves the camera, because the visible bounds and
        // the fitting zoom level depend on it.
        map->setFrame({0, 0, 390, 844});
        map->layoutIfNeeded();
    }

    void show(const ZLVLocationCoordinate2D& center, double zoomLevel) {
        map->mapboxView()->setCenterCoordinate(center, zoomLevel, 0, false);
        // Runs what the camera move posted to the loop, so that a test reads the map only after it
        // has settled.
        loop->runUntilIdle();
    }

    // Created with the fixture, so it already exists when SetUp() hands it to the controller. It
    // starts empty; each test fills it.
    std::shared_ptr<ListedSiteManager> sites = std::make_shared<ListedSiteManager>();
    std::shared_ptr<ZLVMapViewController> controller;
    std::shared_ptr<ZLVMapView> map;
};

TEST_F(SiteDetectionMapTest, GeometryManagerKeepsValidBoundsAndDropsSitesGoneFromNewContent) {
    sites->setSites({makeSite(1, {{11, {40.0, -3.0, 40.1, -2.9}, {0}}}),
                     makeSite(2, {{22, {41.0, -3.0, 41.1, -2.9}, {0}}}),
                     makeSite(3, {{33, {42.0, -3.0, 42.1, -2.9}, {0}}}, false)});
    const auto geometry = controller->siteGeometryManager();
    // Creating the controller registered one listener.
    EXPECT_EQ(sites->listenerCount(), 1u);
    // setSites() tells nobody, so the first content has to be loaded by hand.
    geometry->reload();
    const auto first = geometry->bounds();
    EXPECT_EQ(first->sites.size(), 2u); // site 3's box has invalid corners
    EXPECT_TRUE(first->sites.count(1) && first->sites.count(2));
    // The three buildings include 33: a building keeps its own bounds even when its site has none
    // that are valid.
    EXPECT_EQ(first->buildings.size(), 3u);
    EXPECT_EQ(first->sites.at(1)->southWestCoordinate(), (ZLVCoordinate{40.0, -3.0}));
    EXPECT_EQ(first->sites.at(1)->northEastCoordinate(), (ZLVCoordinate{40.1, -2.9}));

    // New content without site 2, reported on another thread: the pair is replaced at once.
    sites->setSites({makeSite(1, {{11, {40.0, -3.0, 40.1, -2.9}, {0}}})});
    std::thread notifier([this] { sites->notify(); });
    // notify() calls the listeners on the thread it runs on, so the new bounds are in place once
    // the thread is joined, without a turn of the main loop.
    notifier.join();
    const auto second = geometry->bounds();
    EXPECT_EQ(second->sites.size(), 1u);
    EXPECT_FALSE(second->buildings.count(22));
    // A reader that took the old pair keeps it whole.
    EXPECT_EQ(first->sites.size(), 2u);
}

TEST_F(SiteDetectionMapTest, DetectsSitesAndTheirBuildingsWithTheIndoorBuildingOnFocus) {
    // Stops here if the configuration was not read, since the focus expectations below rest on
    // this identifier.
    ASSERT_EQ(controller->siteDetector()->outdoorBuildingId(), kOutdoorBuilding);
    show({40.05, -2.95}, 17);
    const ZLVMapCoordinateBounds visible = map->mapboxView()->visibleCoordinateBounds();
    const double latitudeSpan = visible.northEast.latitude - visible.southWest.latitude;
    const double longitudeSpan = visible.northEast.longitude - visible.southWest.longitude;
    // Places a box by fractions of the view: 0 is its south or west edge, 1 its north or east
    // edge, and values outside that range reach past the screen. Boxes built this way have known
    // shares whatever coordinates the map shows.
    const auto inView = [&](double south, double west, double north, double east) {
        return hand_made_sites::Outline{visible.southWest.latitude + south * latitudeSpan,
                                        visible.southWest.longitude + west * longitudeSpan,
                                        visible.southWest.latitude + north * latitudeSpan,
                                        visible.southWest.longitude + east * longitudeSpan};
    };
    // Site 1: the outdoor facility around the whole view, and a shop a quarter of the view wide and high.
    // Site 3: its box never worked out, so its building in the middle of the view is never measured.
    sites->setSites({makeSite(1, {{kOutdoorBuilding, inView(-1, -1, 2, 2), {0}},
                                  {11, inView(0.25, 0.25, 0.5, 0.5), {0}}}),
                     makeSite(3, {{33, inView(0.4, 0.4, 0.6, 0.6), {0}}}, false)});
    sites->notify();

    const auto detections = controller->siteDetector()->detectSitesAndBuildings(*map);
    // Site 3 is missing although its building lies in view. The size is asserted because the lines
    // below index into the list.
    ASSERT_EQ(detections.sites.size(), 1u);
    EXPECT_EQ(detections.sites[0].internalIdentifier(), 1);
    // The outdoor facility stretches site 1 over three view spans each way, so only about a ninth
    // of it is on screen, but it fills the screen and that is enough for high.
    EXPECT_EQ(detections.sites[0].strength(), ZLVDetectionStrength::high);
    EXPECT_TRUE(detections.sites[0].isOnFocus());

    ASSERT_EQ(detections.buildings.size(), 2u);
    // Largest share first: the outdoor facility fills the screen, yet only the shop is on focus.
    EXPECT_EQ(detections.buildings[0].internalIdentifier(), kOutdoorBuilding);
    EXPECT_FLOAT_EQ(detections.buildings[0].screenPercentage(), 1.0f);
    EXPECT_EQ(detections.buildings[0].strength(), ZLVDetectionStrength::high);
    EXPECT_FALSE(detections.buildings[0].isOnFocus());
    EXPECT_EQ(detections.buildings[1].internalIdentifier(), 11);
    // 0.25 x 0.25 = 0.0625 of the view; the tolerance takes up the rounding of the box's degrees.
    EXPECT_NEAR(detections.buildings[1].screenPercentage(), 0.0625, 1e-3);
    EXPECT_TRUE(detections.buildings[1].isOnFocus());
}

// The sample mall's sites as the site-building manager links them: bounding boxes worked out.
std::vector<std::shared_ptr<__ZLVSite>> sampleMallSites() {
    std::ifstream in(ZELVOR_SOURCE_DIR "/resources/sample-site/content/sites.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    __ZLVJsonToSitesConverter converter;
    EXPECT_TRUE(converter.convertJson(text.str(), -999999));
    auto sites = converter.getSites();
    for (const auto& site : sites) {
        // Each building is linked to its site and given its box first, so all building boxes are
        // ready when the site's own is worked out.
        for (const auto& building : site->getBuildings()) {
            building->setSite(site);
            building->calculateBoundingBox();
        }
        site->calculateBoundingBox();
    }
    return sites;
}

TEST_F(SiteDetectionMapTest, TheSampleMallFitsThePhoneAndIsDetectedOnFocus) {
    constexpr int32_t kMall = 1;
    constexpr int32_t kMallBuilding = 10;
    sites->setSites(sampleMallSites());
    sites->notify();
    const auto mall = sites->siteWithInternalIdentifier(kMall);
    ASSERT_TRUE(mall);
    const auto building = mall->buildings().front();
    ASSERT_EQ(building->internalIdentifier(), kMallBuilding);

    const auto zoomLevel = controller->siteGeometryManager()->zoomLevelToFitBuilding(*building);
    ASSERT_TRUE(zoomLevel);
    const auto box = building->boundingBox();
    const ZLVCoordinate southWest = box->southWestCoordinate();
    const ZLVCoordinate northEast = box->northEastCoordinate();
    // Centres the camera on the middle of the box, so the space left over is split between
    // opposite sides and a fitting zoom level keeps every corner in view.
    show({(southWest.latitude + northEast.latitude) / 2, (southWest.longitude + northEast.longitude) / 2},
         *zoomLevel);

    // Every corner of the mall's outline box inside the view, and one side of it within 10 % of the view's.
    const auto& mapbox = *map->mapboxView();
    // Each extreme starts far beyond the opposite end, so the first corner replaces all four.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const ZLVCoordinate& corner :
         {southWest, northEast, box->northWestCoordinate(), box->southEastCoordinate()}) {
        const ZLVPoint point = mapbox.convertCoordinateToPoint({corner.latitude, corner.longitude});
        EXPECT_GE(point.x, -1e-6);
        EXPECT_LE(point.x, 390 + 1e-6);
        EXPECT_GE(point.y, -1e-6);
        EXPECT_LE(point.y, 844 + 1e-6);
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    // The corner checks alone would also pass at a zoom level much too far out. This asks for at
    // least 351 points of width or 759.6 of height; one is enough, because the box's proportions
    // decide which side meets the screen first.
    EXPECT_TRUE(right - left >= 0.9 * 390 || bottom - top >= 0.9 * 844)
        << (right - left) << " x " << (bottom - top);

    const auto detections = controller->siteDetector()->detectSitesAndBuildings(*map);
    ASSERT_EQ(detections.sites.size(), 1u);
    EXPECT_EQ(detections.sites[0].internalIdentifier(), kMall);
    EXPECT_TRUE(detections.sites[0].isOnFocus());
    ASSERT_EQ(detections.buildings.size(), 1u);
    EXPECT_EQ(detections.buildings[0].internalIdentifier(), kMallBuilding);
    EXPECT_TRUE(detections.buildings[0].isOnFocus());
    // The whole building is on screen at the fitted zoom level, and for such a box the table above
    // already gives high at a screen share of 0.2.
    EXPECT_EQ(detections.buildings[0].strength(), ZLVDetectionStrength::high);
}

} // namespace
