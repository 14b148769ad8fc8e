// The site, building, level and bounding-box models: their equalities and hashes on hand-made
// hierarchies, navigation after the engine drops a parent, and the sample mall as the engine's
// site-building manager loads it from a real cache database.
#include "api/model/ZLVSite.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVFeature.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/json/ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "support/BeaconFixtures.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"

namespace {

// The second argument is built from the id, so siteRecord(7) and siteRecord(7, "Plaza, renamed")
// both carry "site-7" and differ in the title alone. That pair is how the first test shows that a
// title plays no part in site equality.
std::shared_ptr<__ZLVSite> siteRecord(int32_t id, const std::string& title = "Plaza") {
    return std::make_shared<__ZLVSite>(id, "site-" + std::to_string(id), title);
}

// A building of `site` (linked both ways) with levels of the given (index, long title, short title).
std::shared_ptr<__ZLVBuilding> buildingRecord(const std::shared_ptr<__ZLVSite>& site, int32_t id) {
    // The record gets its site here and the site gets the record on the next line; both are needed
    // for navigation up and down. The building does not keep its site alive, so a caller must hold
    // `site` for as long as it wants to navigate upwards.
    auto building = std::make_shared<__ZLVBuilding>(id, "building-" + std::to_string(id), "Tower", site);
    site->addBuilding(building);
    return building;
}

std::shared_ptr<__ZLVLevel> levelRecord(const std::shared_ptr<__ZLVBuilding>& building, int32_t index,
                                        const std::string& title, const std::string& shortTitle) {
    // The constructor takes the short title before the title, the reverse of this helper's own
    // parameters. Both are strings, so a swap would compile and turn the short-title difference of
    // ground and groundAgain into a title difference.
    auto level = std::make_shared<__ZLVLevel>(index, shortTitle, title, building, "");
    building->addLevel(level);
    return level;
}

TEST(ZLVSiteTest, EqualitiesFollowTheIdentifyingValuesAndHashAlike) {
    const auto plaza = siteRecord(7);
    const auto plazaAgain = siteRecord(7, "Plaza, renamed");
    const auto other = siteRecord(8);
    const auto tower = buildingRecord(plaza, 12);
    // Same id under a different site record that equals the first one, so the towers match only if
    // their sites are compared by value and not by pointer.
    const auto towerAgain = buildingRecord(plazaAgain, 12);
    const auto towerElsewhere = buildingRecord(other, 12);
    const auto annex = buildingRecord(plaza, 13);
    const auto ground = levelRecord(tower, 0, "Ground floor", "G");
    const auto groundAgain = levelRecord(towerAgain, 0, "Ground floor", "GF"); // short title differs
    const auto groundElsewhere = levelRecord(towerElsewhere, 0, "Ground floor", "G");
    // This record and the next each change one value of ground: here the title with index 0 kept,
    // there the index with the title kept. Each inequality below therefore has a single cause.
    const auto groundRenamed = levelRecord(tower, 0, "Lobby", "G");
    const auto first = levelRecord(tower, 1, "Ground floor", "G");

    // Each call wraps the record anew, so the two sides of a comparison are distinct objects and
    // an equality by identity would fail the lines that expect true.
    const auto site = [](const auto& record) { return ZLVSite::initWithSite(record); };
    const auto building = [](const auto& record) { return ZLVBuilding::initWithBuilding(record); };
    const auto level = [](const auto& record) { return ZLVLevel::initWithLevel(record); };

    EXPECT_TRUE(site(plaza)->isEqual(*site(plazaAgain)));
    EXPECT_EQ(site(plaza)->hash(), site(plazaAgain)->hash());
    EXPECT_FALSE(site(plaza)->isEqual(*site(other)));
    EXPECT_TRUE(building(tower)->isEqual(*building(towerAgain)));
    EXPECT_EQ(building(tower)->hash(), building(towerAgain)->hash());
    EXPECT_FALSE(building(tower)->isEqual(*building(towerElsewhere))); // same identifier, other site
    EXPECT_FALSE(building(tower)->isEqual(*building(annex)));
    EXPECT_TRUE(level(ground)->isEqual(*level(groundAgain)));
    EXPECT_EQ(level(ground)->hash(), level(groundAgain)->hash());
    EXPECT_FALSE(level(ground)->isEqual(*level(groundElsewhere)));
    EXPECT_FALSE(level(ground)->isEqual(*level(groundRenamed)));
    EXPECT_FALSE(level(ground)->isEqual(*level(first)));

    // Hashed containers keep one of each.
    const std::unordered_set<ZLVSite> sites = {*site(plaza), *site(plazaAgain), *site(other)};
    // Sites 7, 7 and 8 go in and the two 7s merge. The container works through std::hash and
    // operator==, so this covers those as well as the hash and isEqual members called above.
    EXPECT_EQ(sites.size(), 2u);
    const std::unordered_set<ZLVLevel> levels = {*level(ground), *level(groundAgain), *level(groundElsewhere),
                                                 *level(first)};
    // Four levels go in; ground and groundAgain merge although their short titles are "G" and
    // "GF", while the other site and the other index each keep their own entry.
    EXPECT_EQ(levels.size(), 3u);

    EXPECT_EQ(site(plaza)->description(), "Title: Plaza | Identifer: 7");
    EXPECT_EQ(building(tower)->description(), "Building Title: Tower | Identifer: 12");
    // What follows "0x" differs from run to run, so only the prefix is compared: rfind with
    // position 0 looks at the start of the text alone and returns 0 on a match.
    EXPECT_EQ(level(ground)->description().rfind("<ZLVLevel: 0x", 0), 0u);
}

TEST(ZLVSiteTest, NavigationEndsWhereTheEngineDroppedTheParent) {
    // Not const like the others, because this pointer is reset below. It must stay the only
    // lasting owner of the site record, or the reset would not end the site.
    auto plaza = siteRecord(7);
    const auto tower = buildingRecord(plaza, 12);
    const auto ground = levelRecord(tower, 0, "Ground floor", "G");
    const auto building = ZLVBuilding::initWithBuilding(tower);
    const auto level = ZLVLevel::initWithLevel(ground);
    ASSERT_TRUE(building->site());
    EXPECT_TRUE(level->building()->isEqual(*building));

    plaza.reset(); // the engine replaced its hierarchy
    EXPECT_FALSE(building->site());
    // Without a site, a building equals only itself; so do its levels.
    EXPECT_TRUE(building->isEqual(*building));
    // Both wrappers hold the same tower record and still differ: with no site to compare, equality
    // falls back to the identity of the wrapper.
    EXPECT_FALSE(building->isEqual(*ZLVBuilding::initWithBuilding(tower)));
    EXPECT_TRUE(level->isEqual(*level));
    // The level's building is still alive here; it is the missing site one step further up that
    // makes the level fall back to identity too.
    EXPECT_FALSE(level->isEqual(*ZLVLevel::initWithLevel(ground)));

    EXPECT_TRUE(ZLVSite::initWithSite(siteRecord(9))->buildings().empty());
    // A null record gives a null pointer, not a model wrapped around nothing, so callers have to
    // test the result before using it.
    EXPECT_FALSE(ZLVBuilding::initWithBuilding(nullptr));
    EXPECT_FALSE(ZLVLevel::initWithLevel(nullptr));
}

TEST(ZLVSiteTest, TheBoundingBoxCorners) {
    // North-east comes first, then south-west, each as latitude and longitude. The other two
    // corners are mixed from these: north-west takes latitude 41.5 from the first and longitude
    // 2.1 from the second, south-east takes 41.4 and 2.2.
    const auto box = ZLVBoundingBox::initWithNorthEast({41.5, 2.2}, {41.4, 2.1});
    EXPECT_EQ(box->northEastCoordinate(), (ZLVCoordinate{41.5, 2.2}));
    EXPECT_EQ(box->southWestCoordinate(), (ZLVCoordinate{41.4, 2.1}));
    EXPECT_EQ(box->northWestCoordinate(), (ZLVCoordinate{41.5, 2.1}));
    EXPECT_EQ(box->southEastCoordinate(), (ZLVCoordinate{41.4, 2.2}));
    EXPECT_EQ(box->description(), "Bounding Box | NE (41.500000, 2.200000) | SW (41.400000, 2.100000)");
    // A plain value compared by identity.
    EXPECT_TRUE(box->isEqual(*box));
    EXPECT_FALSE(box->isEqual(*ZLVBoundingBox::initWithNorthEast({41.5, 2.2}, {41.4, 2.1})));
}

// The sample mall as the engine's site-building manager loads it from the cache database.
class SampleMallModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        __ZLVJsonToSitesConverter converter;
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
        // converted and stored mall.
        ASSERT_TRUE(converter.convertJson(sampleSiteDocument("sites.json"), ZLV::kUnset));
        // The sites are stored before the manager is made over the same storage, so they are there
        // whenever the manager first reads.
        ASSERT_TRUE(storage->setSites(converter.getSites()));
        manager =
            std::make_shared<__ZLVSiteBuildingManager>(storage, std::make_shared<RecordingDataManager>());
    }

    // The order of these members matters: the storage opens a file inside the folder, so the
    // folder must be constructed first, and it is destroyed after the storage.
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage =
        beacon_fixtures::openStorage(folder.file("zelvor-data-storage-models.sqlite3"));
    std::shared_ptr<__ZLVSiteBuildingManager> manager;
};

TEST_F(SampleMallModelsTest, TheHierarchyNavigatesBothWays) {
    const auto site = ZLVSite::initWithSite(manager->getSite(1));
    ASSERT_TRUE(site);
    EXPECT_EQ(site->title(), "Sample Mall");
    const auto buildings = site->buildings();
    ASSERT_EQ(buildings.size(), 1u);
    const auto building = buildings[0];
    EXPECT_EQ(building->internalIdentifier(), 10);
    ASSERT_TRUE(building->site());
    EXPECT_TRUE(building->site()->isEqual(*site));

    std::vector<std::string> shortTitles;
    std::vector<int32_t> indices;
    for (const auto& level : building->levels()) {
        shortTitles.push_back(level->shortTitle());
        indices.push_back(level->index());
        ASSERT_TRUE(level->building());
        EXPECT_TRUE(level->building()->isEqual(*building));
        EXPECT_EQ(level->building()->site()->internalIdentifier(), 1);
        // Two routes to one level must agree: navigation from the building, and the manager's
        // lookup by building identifier 10 and level index.
        EXPECT_TRUE(level->isEqual(*ZLVLevel::initWithLevel(manager->getLevel(10, level->index()))));
    }
    EXPECT_EQ(shortTitles, (std::vector<std::string>{"B1", "F1", "F2", "F3", "F4"}));
    // The indices jump from -1 to 1, so an index is not a position in the list: B1 is at position
    // 0 with index -1.
    EXPECT_EQ(indices, (std::vector<int32_t>{-1, 1, 2, 3, 4}));

    // The boxes hold the outline; the site's holds the building's.
    const auto outline = building->geometry();
    ASSERT_TRUE(outline);
    // Also keeps the loop below from passing over an empty outline without checking a single
    // corner.
    EXPECT_GT(outline->outer().size(), 3u);
    const auto buildingBox = building->boundingBox();
    const auto siteBox = site->boundingBox();
    for (const auto& corner : outline->outer()) {
        const ZLVCoordinate c = corner->coordinate();
        // The bounds are inclusive, since the outermost corners of the outline may lie exactly on
        // the edges of the box.
        EXPECT_LE(c.latitude, buildingBox->northEastCoordinate().latitude);
        EXPECT_GE(c.latitude, buildingBox->southWestCoordinate().latitude);
        EXPECT_LE(c.longitude, buildingBox->northEastCoordinate().longitude);
        EXPECT_GE(c.longitude, buildingBox->southWestCoordinate().longitude);
    }
    // Equality is allowed because a site with a single building can have exactly that building's
    // box.
    EXPECT_LE(buildingBox->northEastCoordinate().latitude, siteBox->northEastCoordinate().latitude);
    EXPECT_GE(buildingBox->southWestCoordinate().longitude, siteBox->southWestCoordinate().longitude);

    // A location on a level reaches the level, its building and the site.
    const auto level = building->levels()[2];
    // The 2 above is a list position; it picks F2, which follows B1 and F1. The coordinate is the
    // first corner of the building's outline.
    const auto location = ZLVLocation::initWithCoordinate(outline->outer()[0]->coordinate(), level);
    ASSERT_TRUE(location);
    EXPECT_TRUE(location->level()->isEqual(*level));
    EXPECT_TRUE(location->building()->isEqual(*building));
    EXPECT_TRUE(location->site()->isEqual(*site));
    EXPECT_TRUE(location->isValid());
}

TEST_F(SampleMallModelsTest, EveryPoiLiesInsideItsLevelsOutline) {
    // The level outlines straight from the content file, through the public GeoJSON factory.
    const nlohmann::json sites = nlohmann::json::parse(sampleSiteDocument("sites.json"));
    std::map<int32_t, std::shared_ptr<ZLVGeoPolygon>> outlines;
    // The at() calls throw on a missing key, so a document of another shape fails the test instead
    // of yielding no levels.
    for (const auto& level : sites.at(0).at("buildings").at(0).at("data").at("levels")) {
        // The factory takes GeoJSON as text, so the parsed geometry is written out again with
        // dump(). Keying by levelIndex lets a POI's level find its outline later.
        outlines[level.at("levelIndex").get<int32_t>()] =
            ZLVGeoPolygon::geometryWithGeoJson(level.at("geometry").dump());
    }
    // One outline for each of the levels B1 to F4; a repeated levelIndex would overwrite an entry
    // and lower the count.
    ASSERT_EQ(outlines.size(), 5u);

    const nlohmann::json pois = nlohmann::json::parse(sampleSiteDocument("1/pois.json"));
    size_t checked = 0;
    for (const auto& poi : pois.at("features")) {
        const auto record = __ZLVFeature::fromJson(poi.dump());
        ASSERT_TRUE(record) << poi.dump();
        // The record is populated through the manager before it is wrapped, so the feature's
        // location can name a level whether the wrapper reads the record early or late.
        record->populateLocation(manager);
        const auto feature = ZLVFeature::initWithFeature(record);
        const auto location = feature->location();
        ASSERT_TRUE(location->level()) << feature->description();
        const int32_t index = location->level()->index();
        EXPECT_EQ(location->level()->building()->internalIdentifier(), 10);
        // operator[] inserts a null outline for an unknown index, so this check has to come before
        // the dereference below. It also catches a geometry the factory turned down.
        ASSERT_TRUE(outlines[index]) << index;
        EXPECT_TRUE(outlines[index]->containsCoordinate(location->coordinate()))
            << feature->description() << " " << location->description();
        ++checked;
    }
    // Guards against a pass with few or no POIs: an empty feature list would leave the loop
    // without a single expectation.
    EXPECT_GT(checked, 100u);
}

} // namespace
