// The site-building manager over a real enciphered cache database holding the sample mall's site list,
// with a data manager that announces content steps on demand.
#include "engine/model/__ZLVSiteBuildingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "support/BeaconFixtures.h"
#include "support/LogCapture.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace {

// Serves both as the missing identifier in lookups and as the site identifier with which the tests
// announce steps of the site list.
constexpr int32_t kUnset = -999999;
constexpr int32_t kMall = 1;          // the sample mall
constexpr int32_t kMallBuilding = 10; // its one building, levels -1 and 1 to 4

// The sample mall's site list as the content reader makes it.
std::vector<std::shared_ptr<__ZLVSite>> sampleSites() {
    std::ifstream in(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/sites.json",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    __ZLVJsonToSitesConverter converter;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so compiles
    // only in functions returning void. After a failed conversion the test carries on with
    // whatever sites the converter holds.
    EXPECT_TRUE(converter.convertJson(text.str(), kUnset));
    return converter.getSites();
}

// A site of buildings, each with levels of the given indices titled "<building>/<index>".
std::shared_ptr<__ZLVSite>
handMadeSite(int32_t siteId, const std::string& externalId,
             const std::vector<std::pair<int32_t, std::vector<int32_t>>>& buildings) {
    auto site = std::make_shared<__ZLVSite>(siteId, externalId, "Site " + std::to_string(siteId));
    for (const auto& [buildingId, levels] : buildings) {
        // The site is passed as null, as is the building of each level below. The external
        // identifier is empty, so these buildings can be looked up by number only.
        auto building = std::make_shared<__ZLVBuilding>(buildingId, "", "Building", nullptr);
        for (const int32_t index : levels) {
            const std::string title = std::to_string(buildingId) + "/" + std::to_string(index);
            building->addLevel(std::make_shared<__ZLVLevel>(index, title, title, nullptr, ""));
        }
        site->addBuilding(building);
    }
    return site;
}

// Counts how often the manager reports changed data. The counter is atomic because the callback
// runs on the listener's queue while the test thread reads it.
class CountingSiteListener : public __ZLVSiteBuildingManagerListener {
public:
    void onSiteBuildingManagerDataChanged() override { ++changes; }
    std::atomic<int> changes{0};
};

class SiteBuildingManagerTest : public ::testing::Test {
protected:
    // The list has to be stored before a manager is made, since the manager's constructor already
    // loads its index from the storage. A test that needs another list replaces it before calling
    // makeManager.
    void SetUp() override { storage->setSites(sampleSites()); }
    // The minimum level is static and outlives the fixture, so a test that lowers it to kVerbose
    // would otherwise affect the tests that run after it.
    void TearDown() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }

    // Left to each test instead of SetUp, so that the storage can be changed first. The manager
    // comes back with its listener registered but not started.
    std::shared_ptr<__ZLVSiteBuildingManager> makeManager() {
        auto made = std::make_shared<__ZLVSiteBuildingManager>(storage, dataManager);
        made->addListener(listener, listenerQueue);
        return made;
    }

    // Runs what the manager queue holds, then what it posted to the listener's queue.
    int settledChanges(const std::shared_ptr<__ZLVSiteBuildingManager>& target) {
        // The order matters. The queues are serial, so once this empty block has run, earlier work
        // on the manager queue is done and its notifications are posted; the second block then
        // waits for those. The other way round, the counter could be read before a notification
        // arrives.
        target->getQueue()->dispatchSync([] {});
        listenerQueue->dispatchSync([] {});
        return listener->changes.load();
    }

    TestWatchdog watchdog;
    TempFolder folder;
    // Declared after folder, so it is built when the path exists and, since members are destroyed
    // in reverse order, the fixture lets go of the database before the folder.
    std::shared_ptr<__ZLVDataStorage> storage =
        beacon_fixtures::openStorage(folder.file("zelvor-data-storage-sites.sqlite3"));
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<CountingSiteListener> listener = std::make_shared<CountingSiteListener>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("SiteListenerQueue");
};

TEST_F(SiteBuildingManagerTest, StartRebuildsAndTellsOnceEvenWhenTheConstructorLoadedTheSameSites) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    auto manager = makeManager();
    // The constructor loaded the index already, before any listener could be told.
    ASSERT_TRUE(manager->getSite(kMall));
    EXPECT_EQ(settledChanges(manager), 0);

    manager->start();
    // The first start tells even though the sites equal those already loaded, so a listener can
    // rely on one call after it. The second start below adds none.
    EXPECT_EQ(settledChanges(manager), 1);
    LogCapture log;
    manager->start();
    EXPECT_TRUE(log.contains("Already started - skipping start"));
    EXPECT_EQ(settledChanges(manager), 1);
}

TEST_F(SiteBuildingManagerTest, OnlySuccessfulSitesStepsReloadAndUnchangedSitesTellNothing) {
    auto manager = makeManager();
    manager->start();
    ASSERT_EQ(settledChanges(manager), 1);

    // Other types, failures and an unchanged list change nothing.
    storage->setSites({handMadeSite(7, "seven", {{70, {0}}})});
    dataManager->announceEndProcessing(kUnset, __ZLVDataType::Poi, true);
    dataManager->announceEndProcessing(kUnset, __ZLVDataType::Sites, false);
    EXPECT_EQ(settledChanges(manager), 1);
    EXPECT_TRUE(manager->getSite(kMall));
    EXPECT_FALSE(manager->getSite(7));

    dataManager->announceEndProcessing(kUnset, __ZLVDataType::Sites, true);
    EXPECT_EQ(settledChanges(manager), 2);
    EXPECT_FALSE(manager->getSite(kMall)); // the tables are rebuilt, not added to
    EXPECT_FALSE(manager->getBuilding(kMallBuilding));
    EXPECT_EQ(manager->resolveSiteFromBuilding(kMallBuilding), kUnset);
    EXPECT_TRUE(manager->getSite(7));

    // The stored list is still the one just loaded, so neither this step nor resetCache has a
    // difference to tell, and the count stays at 2.
    dataManager->announceEndProcessing(7, __ZLVDataType::Sites, true);
    EXPECT_EQ(settledChanges(manager), 2);
    manager->resetCache();
    EXPECT_EQ(settledChanges(manager), 2);
}

TEST_F(SiteBuildingManagerTest, StopEndsTheEventsAndAnotherStartRegistersAndRebuildsAgain) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    auto manager = makeManager();
    {
        // The scope limits the capture to this one stop, made before any start.
        LogCapture log;
        manager->stop();
        EXPECT_TRUE(log.contains("Not started - skipping stop"));
    }
    manager->start();
    manager->stop();
    // The rebuild queued by start still reaches the listener although stop followed at once.
    ASSERT_EQ(settledChanges(manager), 1);
    storage->setSites({handMadeSite(7, "seven", {})});
    dataManager->announceEndProcessing(kUnset, __ZLVDataType::Sites, true);
    EXPECT_EQ(settledChanges(manager), 1);
    EXPECT_TRUE(manager->getSite(kMall)); // the index stays while stopped

    manager->start();
    // This start finds the list that was stored while the manager was stopped. The third change
    // below then comes from an announcement, which shows that the manager listens to the data
    // manager again.
    EXPECT_EQ(settledChanges(manager), 2);
    EXPECT_TRUE(manager->getSite(7));
    storage->setSites(sampleSites());
    dataManager->announceEndProcessing(kUnset, __ZLVDataType::Sites, true);
    EXPECT_EQ(settledChanges(manager), 3);
    EXPECT_TRUE(manager->getSite(kMall));
}

TEST_F(SiteBuildingManagerTest, LooksUpByInternalAndExternalIdentifier) {
    auto manager = makeManager();
    const auto site = manager->getSite(kMall);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->getTitle(), "Sample Mall");
    // Compares pointers: both kinds of identifier must lead to the same object, not to two equal
    // ones.
    EXPECT_EQ(manager->getSite("sample-mall"), site);
    const auto building = manager->getBuilding(kMallBuilding);
    ASSERT_TRUE(building);
    EXPECT_EQ(manager->getBuilding("sample-mall-main"), building);
    EXPECT_EQ(manager->resolveSiteFromBuilding(kMallBuilding), kMall);
    ASSERT_EQ(manager->getSites().size(), 1u);
    EXPECT_EQ(manager->getSites()[0], site);

    // The rebuild links the hierarchy and derives the centres.
    EXPECT_EQ(building->getSite(), site);
    EXPECT_TRUE(site->getCenter().isValid());
    EXPECT_TRUE(building->getBoundingBox().first.isValid());
    // Negative indices are ordinary levels below ground; only kUnset means that no level is given.
    // Index 0 is a miss further down because the mall has no such level.
    const auto level = manager->getLevel(kMallBuilding, -1);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getShortTitle(), "B1");
    EXPECT_EQ(level->getBuilding(), building);

    // Misses, empty external identifiers (never registered) and the unset identifier answer empty.
    EXPECT_FALSE(manager->getSite(""));
    EXPECT_FALSE(manager->getSite("elsewhere"));
    EXPECT_FALSE(manager->getSite(kUnset));
    EXPECT_FALSE(manager->getBuilding(""));
    EXPECT_FALSE(manager->getBuilding("elsewhere"));
    EXPECT_FALSE(manager->getBuilding(11));
    EXPECT_FALSE(manager->getLevel(kMallBuilding, 0));
    EXPECT_FALSE(manager->getLevel(11, 1));
    EXPECT_EQ(manager->resolveSiteFromBuilding(kUnset), kUnset);
}

TEST_F(SiteBuildingManagerTest, LevelsOfTwoBuildingsDoNotCollideAndTheLaterDuplicateWins) {
    // Shares identifier 7 with the first site but has its own external identifier and building. It
    // goes last in the list, and that position decides which entry wins.
    auto duplicate = handMadeSite(7, "seven-again", {{75, {0}}});
    storage->setSites(
        {handMadeSite(7, "seven", {{70, {0, 1}}, {71, {1, 70}}}), handMadeSite(8, "", {}), duplicate});
    auto manager = makeManager();
    EXPECT_EQ(manager->getLevel(70, 1)->getShortTitle(), "70/1");
    EXPECT_EQ(manager->getLevel(71, 1)->getShortTitle(), "71/1");
    EXPECT_EQ(manager->getLevel(71, 70)->getShortTitle(), "71/70");
    // Swaps the existing pair (71, 70), so a key that ignored order would find it. The next line
    // tries (71, 0), whose sum of 71 equals that of the existing (70, 1).
    EXPECT_FALSE(manager->getLevel(70, 71));
    EXPECT_FALSE(manager->getLevel(71, 0));

    // Site 7 is listed twice: the later entry is the site; the buildings of both stay reachable.
    EXPECT_EQ(manager->getSite(7)->getExternalIdentifier(), "seven-again");
    // The earlier entry's external identifier still answers, but with the later site, as that is
    // the one held for identifier 7.
    EXPECT_EQ(manager->getSite("seven")->getExternalIdentifier(), "seven-again");
    EXPECT_EQ(manager->resolveSiteFromBuilding(70), 7);
    // Site 7 counts once, next to site 8, which has neither an external identifier nor buildings
    // and is still listed.
    EXPECT_EQ(manager->getSites().size(), 2u);
    EXPECT_TRUE(manager->getSite(8));
}

TEST_F(SiteBuildingManagerTest, PopulateLocationFillsTheCachedObjectsAndKeepsTheIdentifiers) {
    auto manager = makeManager();
    const auto site = manager->getSite(kMall);
    const auto building = manager->getBuilding(kMallBuilding);
    const auto level = manager->getLevel(kMallBuilding, 2);
    const __ZLVGeoPoint point(30.293, 120.075);

    // The identifiers are what the location is given, the pointers what it should carry
    // afterwards. In "level unset" the two disagree on purpose: siteId is 5, yet the site found
    // through building 10 is the mall, and the location must keep the 5.
    const struct {
        const char* name;
        int32_t levelIndex, siteId, buildingId;
        std::shared_ptr<__ZLVLevel> level;
        std::shared_ptr<__ZLVBuilding> building;
        std::shared_ptr<__ZLVSite> site;
    } cases[] = {
        {"all known", 2, kMall, kMallBuilding, level, building, site},
        // Without a level the building is found by identifier, and the site is the building's own.
        {"level unset", kUnset, 5, kMallBuilding, nullptr, building, site},
        {"level unknown", 0, kUnset, kMallBuilding, nullptr, building, site},
        // An unknown building still lets the site be found by the location's own identifier.
        {"building unknown", 2, kMall, 11, nullptr, nullptr, site},
        {"nothing known", 2, 5, 11, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        __ZLVLocation location(point, c.levelIndex, c.siteId, c.buildingId);
        manager->populateLocation(location);
        // Pointer comparison again: the location has to share the manager's own objects, and a
        // null expectation means that nothing was filled in.
        EXPECT_EQ(location.getLevel(), c.level) << c.name;
        EXPECT_EQ(location.getBuilding(), c.building) << c.name;
        EXPECT_EQ(location.getSite(), c.site) << c.name;
        EXPECT_EQ(location.getLevelIndex(), c.levelIndex) << c.name;
        EXPECT_EQ(location.getSiteId(), c.siteId) << c.name;
        EXPECT_EQ(location.getBuildingId(), c.buildingId) << c.name;
    }
}

TEST_F(SiteBuildingManagerTest, LocatedRecordsPopulateTheirOwnLocation) {
    auto manager = makeManager();
    beacon_fixtures::MappedBeaconSpec spec;
    spec.site = kMall;
    spec.building = kMallBuilding;
    spec.level = 4;
    auto beacon = beacon_fixtures::mappedBeacon(spec);
    __ZLVLocation location(__ZLVGeoPoint(30.293, 120.075), 1, kMall, kMallBuilding);
    // Both records are handled through their common base, where each passes its own location to
    // the manager. The raw pointers only borrow; location and beacon outlive the loop.
    for (__ZLVLocationAware* located : std::vector<__ZLVLocationAware*>{&location, beacon.get()}) {
        located->populateLocation(*manager);
    }
    EXPECT_EQ(location.getLevel(), manager->getLevel(kMallBuilding, 1));
    EXPECT_EQ(location.getSite(), manager->getSite(kMall));
    // The feature's own location, not a copy, carries the objects.
    const __ZLVLocation beaconLocation = beacon->getLocation();
    EXPECT_EQ(beaconLocation.getLevel(), manager->getLevel(kMallBuilding, 4));
    EXPECT_EQ(beaconLocation.getBuilding(), manager->getBuilding(kMallBuilding));
    EXPECT_EQ(beaconLocation.getSite(), manager->getSite(kMall));
}

TEST_F(SiteBuildingManagerTest, AnEmptiedStorageEmptiesTheIndexAtResetCache) {
    auto manager = makeManager();
    manager->start();
    ASSERT_EQ(settledChanges(manager), 1);
    // Leaves the storage open but empty. An empty list is a valid answer, so the index is emptied
    // and the listener told, unlike with the closed storage below, which gives no list to compare.
    storage->resetDatabase();
    manager->resetCache();
    EXPECT_EQ(settledChanges(manager), 2);
    EXPECT_FALSE(manager->getSite(kMall));
    EXPECT_TRUE(manager->getSites().empty());

    // A closed storage makes reloads no-ops: the index keeps its state.
    storage->setSites(sampleSites());
    manager->resetCache();
    ASSERT_EQ(settledChanges(manager), 3);
    storage->closeDB();
    manager->resetCache();
    EXPECT_EQ(settledChanges(manager), 3);
    EXPECT_TRUE(manager->getSite(kMall));
}

TEST_F(SiteBuildingManagerTest, MappedBeaconsComeStraightFromTheStorage) {
    beacon_fixtures::MappedBeaconSpec spec;
    storage->setMappedBeacons({beacon_fixtures::mappedBeacon(spec)});
    auto manager = makeManager();
    manager->stopQueue(); // no queue involved
    // Unset arguments do not filter, so the one stored beacon is returned; a site number one
    // higher than the beacon's own excludes it.
    EXPECT_EQ(manager->getMappedBeacons(kUnset, kUnset, kUnset).size(), 1u);
    EXPECT_EQ(manager->getMappedBeacons(spec.site + 1, kUnset, kUnset).size(), 0u);
    // With the queue stopped every queued lookup gives its initial answer.
    EXPECT_FALSE(manager->getSite(kMall));
    // The constructor had loaded the sample mall before the queue stopped, so these empty answers
    // come from the stopped queue and not from an empty index.
    EXPECT_EQ(manager->resolveSiteFromBuilding(kMallBuilding), kUnset);
}

} // namespace
