// The obstacle manager over a real enciphered cache database holding the sample mall's obstacles, with
// a data manager that records the updates asked of it and announces content steps on demand.
#include "engine/routing/__ZLVObstacleManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "support/LogCapture.h"
#include "support/RecordingDataManager.h"
#include "support/RoutingContentFixtures.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace {

using RoutingContentFixtures::kMallBuilding;
using RoutingContentFixtures::kMallSite;
using Loaded = std::vector<std::pair<int32_t, bool>>;

class ObstacleChangeRecorder : public RoutingContentFixtures::ChangeRecorder<__ZLVObstacleManagerListener> {
public:
    void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__ZLVSite> site) override { record(site); }
};

// Obstacles per level of the mall's one building, counted in resources/sample-site/content/1/obstacles.json
// with a JSON tool.
const std::map<int32_t, size_t> kMallLevelCounts = {{-1, 250}, {1, 221}, {2, 172}, {3, 170}, {4, 150}};

std::map<int32_t, size_t> levelCounts(const __ZLVObstacleManager::LevelObstacles& levels) {
    std::map<int32_t, size_t> counts;
    for (const auto& [level, obstacles] : levels) {
        counts[level] = obstacles.size();
    }
    return counts;
}

size_t obstacleCount(const __ZLVObstacleManager::SiteObstacles& site) {
    size_t count = 0;
    for (const auto& [building, levels] : site) {
        for (const auto& [level, obstacles] : levels) {
            count += obstacles.size();
        }
    }
    return count;
}

// One obstacle (a small square), of site 2, with the location members given (possibly none).
__ZLVObstacle squareObstacle(int n, const std::string& place) {
    const JsonDocument document(contentFeature(n, "62", kContentSquare, place));
    EXPECT_TRUE(document.ok());
    return __ZLVObstacle(document.root());
}

class ObstacleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
        storage->setObstacles(kMallSite, mall);
        manager->addListener(listener, listenerQueue);
    }
    void TearDown() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }

    void settle() {
        manager->getQueue()->dispatchSync([] {});
        listenerQueue->dispatchSync([] {});
    }
    size_t countForSite(int32_t siteId) { return obstacleCount(manager->getObstaclesForSite(siteId)); }

    TestWatchdog watchdog;
    TempFolder folder;
    LogCapture log;
    std::shared_ptr<__ZLVDataStorage> storage =
        RoutingContentFixtures::openStorage(folder.file("zelvor-data-storage-obstacles.sqlite3"));
    std::vector<__ZLVObstacle> mall = RoutingContentFixtures::mallObstacles();
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<__ZLVObstacleManager> manager =
        std::make_shared<__ZLVObstacleManager>(storage, dataManager);
    std::shared_ptr<ObstacleChangeRecorder> listener = std::make_shared<ObstacleChangeRecorder>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("ObstacleListenerQueue");
};

TEST_F(ObstacleManagerTest, TheMallsObstaclesComeBackByBuildingAndLevelInStorageOrder) {
    ASSERT_EQ(mall.size(), 963u);
    const auto site = manager->getObstaclesForSite(kMallSite);
    ASSERT_EQ(site.size(), 1u);
    ASSERT_EQ(site.count(kMallBuilding), 1u);
    EXPECT_EQ(levelCounts(site.at(kMallBuilding)), kMallLevelCounts);

    // Each level keeps the order of the stored list.
    for (const auto& [level, obstacles] : site.at(kMallBuilding)) {
        std::vector<__ZLVUuid> expected;
        for (const auto& obstacle : mall) {
            if (obstacle.getLocation().getLevelIndex() == level) {
                expected.push_back(obstacle.getFid());
            }
        }
        std::vector<__ZLVUuid> found;
        for (const auto& obstacle : obstacles) {
            found.push_back(obstacle.getFid());
        }
        EXPECT_EQ(found, expected) << "level " << level;
    }
    EXPECT_EQ(dataManager->sitesLoaded(), (Loaded{{kMallSite, true}}));
}

TEST_F(ObstacleManagerTest, ObstaclesWithoutBuildingOrLevelAreGroupedUnderUnset) {
    storage->setObstacles(2, {squareObstacle(1, R"(, "sid": 2, "bid": 20, "lvl": 0)"),
                              squareObstacle(2, R"(, "sid": 2)"),
                              squareObstacle(3, R"(, "sid": 2, "bid": 20)")});
    const auto site = manager->getObstaclesForSite(2);
    ASSERT_EQ(site.size(), 2u);
    EXPECT_EQ(levelCounts(site.at(20)), (std::map<int32_t, size_t>{{0, 1}, {ZLV::kUnset, 1}}));
    EXPECT_EQ(levelCounts(site.at(ZLV::kUnset)), (std::map<int32_t, size_t>{{ZLV::kUnset, 1}}));
}

TEST_F(ObstacleManagerTest, ABuildingsObstaclesOrAnEmptyMapWithTheReason) {
    struct Case {
        const char* name;
        int32_t site;
        int32_t building;
        std::map<int32_t, size_t> counts;
        std::string line; // empty: none of the two
    };
    const std::vector<Case> cases = {
        {"the mall's building", kMallSite, kMallBuilding, kMallLevelCounts, ""},
        {"a site without obstacles",
         2,
         kMallBuilding,
         {},
         "[💬verbose] Could not find obstacles for buildingId = 10, site obstacles are empty"},
        {"a building not in the site",
         kMallSite,
         11,
         {},
         "[⚠️WARNING] Could not find obstacles for buildingId = 11, building does not exist among site "
         "obstacles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(levelCounts(manager->getObstaclesForBuilding(c.site, c.building)), c.counts);
        EXPECT_EQ(log.contains("Could not find obstacles"), !c.line.empty());
        if (!c.line.empty()) {
            EXPECT_TRUE(log.contains(c.line));
        }
        EXPECT_EQ(dataManager->sitesLoaded().back(), std::make_pair(c.site, true));
    }
}

TEST_F(ObstacleManagerTest, ASiteWithoutObstaclesIsTriedAgainOnEveryRead) {
    for (int read = 0; read < 2; ++read) {
        log.clear();
        EXPECT_TRUE(manager->getObstaclesForSite(2).empty());
        EXPECT_FALSE(manager->hasContentForSite(2));
        EXPECT_EQ(log.count("Obstacles for siteId = 2 not found in storage"), 2u);
    }
    storage->setObstacles(2, {squareObstacle(1, R"(, "sid": 2, "bid": 20, "lvl": 0)")});
    EXPECT_TRUE(manager->hasContentForSite(2));
    EXPECT_EQ(countForSite(2), 1u);
}

TEST_F(ObstacleManagerTest, ChangingAReturnedMapChangesNeitherTheCacheNorALaterResult) {
    auto first = manager->getObstaclesForSite(kMallSite);
    auto& level = first.at(kMallBuilding).at(1);
    const __ZLVUuid firstFid = level.front().getFid();
    level.front() = squareObstacle(9, R"(, "sid": 1, "bid": 10, "lvl": 1)");
    level.pop_back();
    first.erase(kMallBuilding);

    const auto second = manager->getObstaclesForBuilding(kMallSite, kMallBuilding);
    EXPECT_EQ(levelCounts(second), kMallLevelCounts);
    EXPECT_EQ(second.at(1).front().getFid(), firstFid);
}

TEST_F(ObstacleManagerTest, AnObstaclesStepReloadsBeforeTheListenersAreToldOnce) {
    manager->start();
    EXPECT_EQ(countForSite(kMallSite), 963u);
    storage->setObstacles(kMallSite, {mall.begin(), mall.begin() + 3});
    // The listener reads the building's obstacles while it handles the change, as the position manager
    // does.
    std::vector<size_t> seen;
    listener->setHandler([&](const std::shared_ptr<__ZLVSite>& site) {
        seen.push_back(manager->getObstaclesForBuilding(site->getInternalIdentifier(), kMallBuilding).size());
    });
    const size_t asked = dataManager->sitesLoaded().size();

    log.clear();
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Obstacles, true);
    settle();
    EXPECT_EQ(listener->sites(), std::vector<int32_t>{kMallSite});
    // The first three stored obstacles are all of one level.
    EXPECT_EQ(seen, std::vector<size_t>{1});
    EXPECT_TRUE(log.contains("Obstacle data updated for siteId = 1, reloading from storage"));
    EXPECT_EQ(dataManager->sitesLoaded().size(), asked);

    // Reloaded at the event: storage written afterwards is not seen.
    storage->setObstacles(kMallSite, mall);
    EXPECT_EQ(countForSite(kMallSite), 3u);
    EXPECT_EQ(dataManager->sitesLoaded().size(), asked + 1);
}

TEST_F(ObstacleManagerTest, LoadingLazilyTheStepOnlyDropsTheEntryAndOtherStepsAreIgnored) {
    manager->start();
    manager->setShouldLoadContentLazily(true);
    EXPECT_TRUE(manager->getShouldLoadContentLazily());
    EXPECT_EQ(countForSite(kMallSite), 963u);
    storage->setObstacles(kMallSite, {mall.begin(), mall.begin() + 3});

    // Neither a failed Obstacles step nor other content touches the cache.
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Obstacles, false);
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Graph, true);
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Beacons, true);
    settle();
    EXPECT_TRUE(listener->sites().empty());
    EXPECT_EQ(countForSite(kMallSite), 963u);

    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Obstacles, true);
    settle();
    EXPECT_EQ(listener->sites(), std::vector<int32_t>{kMallSite});
    storage->setObstacles(kMallSite, {mall.begin(), mall.begin() + 5});
    EXPECT_EQ(countForSite(kMallSite), 5u);
}

TEST_F(ObstacleManagerTest, StartAndStopRegisterWithTheDataManagerAndStopEmptiesTheCache) {
    manager->start();
    manager->start();
    EXPECT_TRUE(log.contains("ObstacleManager initialized"));
    EXPECT_EQ(log.count("ObstacleManager already started, won't start again"), 1u);
    EXPECT_EQ(countForSite(kMallSite), 963u);

    storage->setObstacles(kMallSite, {mall.begin(), mall.begin() + 3});
    manager->stop();
    EXPECT_TRUE(log.contains("ObstacleManager stopped"));
    EXPECT_EQ(countForSite(kMallSite), 3u);
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Obstacles, true);
    settle();
    EXPECT_TRUE(listener->sites().empty());

    manager->start();
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Obstacles, true);
    settle();
    EXPECT_EQ(listener->sites(), std::vector<int32_t>{kMallSite});
}

} // namespace
