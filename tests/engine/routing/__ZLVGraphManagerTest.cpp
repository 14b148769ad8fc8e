// The graph manager over a real enciphered cache database holding the sample mall, with a data manager
// that records the updates asked of it and announces content steps on demand.
#include "engine/routing/__ZLVGraphManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVObstacleManager.h"
#include "support/GraphManagerFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace {

using namespace GraphManagerFixture;
using Loaded = std::vector<std::pair<int32_t, bool>>;

class ObstacleChangeRecorder : public RoutingContentFixtures::ChangeRecorder<__ZLVObstacleManagerListener> {
public:
    void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__ZLVSite> site) override { record(site); }
};

// A graph of `siteId` with the first `count` nodes of the mall graph.
std::shared_ptr<__ZLVSiteGraph> partOf(const __ZLVSiteGraph& graph, size_t count, int32_t siteId) {
    auto part = std::make_shared<__ZLVSiteGraph>(siteId);
    for (const auto& [fid, node] : graph.getNodes()) {
        if (part->getNodes().size() == count) {
            break;
        }
        part->addNode(node);
    }
    return part;
}

TEST_F(GraphManagerTest, EveryReadIsAFreshCopyOfTheStoredMallGraphAndAsksForASiteUpdate) {
    ASSERT_EQ(mall->getNodes().size(), 2121u);
    const auto first = manager->getGraphForSite(kMallSite);
    const auto second = manager->getGraphForSite(kMallSite);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(*first, *mall);
    EXPECT_EQ(first->getSiteId(), kMallSite);
    // The nodes themselves are shared, not copied.
    const auto firstNodes = first->getNodes();
    const auto& [fid, node] = *firstNodes.begin();
    EXPECT_EQ(second->getNodes().at(fid), node);

    // A caller's additions stay in its own graph.
    first->addNode(std::make_shared<__ZLVGraphNode>());
    EXPECT_EQ(manager->getGraphForSite(kMallSite)->getNodes().size(), 2121u);

    // Each read asked for the site's content under the cache-age rule; reads of an unset site ask
    // nothing.
    EXPECT_FALSE(manager->getGraphForSite(ZLV::kUnset));
    EXPECT_EQ(dataManager->sitesLoaded(), (Loaded{{1, true}, {1, true}, {1, true}}));
}

TEST_F(GraphManagerTest, AMissingOrInvalidGraphIsAbsentAndTriedAgainOnTheNextRead) {
    struct Case {
        const char* name;
        int32_t site;
        std::shared_ptr<__ZLVSiteGraph> stored; // empty: nothing stored
    };
    const std::vector<Case> cases = {
        {"nothing stored", 2, nullptr},
        {"stored without a site", 3, partOf(*mall, 5, ZLV::kUnset)},
        {"stored without nodes", 4, std::make_shared<__ZLVSiteGraph>(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) {
            storage->setGraph(c.site, c.stored);
        }
        log.clear();
        EXPECT_FALSE(manager->getGraphForSite(c.site));
        EXPECT_TRUE(log.contains("Graph for site " + std::to_string(c.site) + " not found in storage"));
        EXPECT_EQ(dataManager->sitesLoaded().back(), std::make_pair(c.site, true));
        EXPECT_FALSE(manager->hasContentForSite(c.site));

        // Nothing was cached for it: a valid graph stored now is found.
        storage->setGraph(c.site, partOf(*mall, 5, c.site));
        EXPECT_TRUE(manager->hasContentForSite(c.site));
        EXPECT_EQ(nodeCount(c.site), 5u);
    }
}

TEST_F(GraphManagerTest, HasContentCachesTheGraphWithoutAskingForAnUpdate) {
    EXPECT_TRUE(manager->hasContentForSite(kMallSite));
    EXPECT_TRUE(dataManager->sitesLoaded().empty());

    // Later reads come from the cache: a changed database is not read again.
    storage->setGraph(kMallSite, partOf(*mall, 5, kMallSite));
    EXPECT_EQ(nodeCount(kMallSite), 2121u);
    EXPECT_TRUE(manager->hasContentForSite(kMallSite));

    // Until the cache is reset, wholly or for the site.
    manager->resetCache(kMallSite);
    EXPECT_EQ(nodeCount(kMallSite), 5u);
    storage->setGraph(kMallSite, mall);
    manager->resetCache();
    EXPECT_EQ(nodeCount(kMallSite), 2121u);
}

TEST_F(GraphManagerTest, AGraphStepReloadsBeforeTheListenersAreToldOnce) {
    manager->start();
    EXPECT_EQ(nodeCount(kMallSite), 2121u);
    storage->setGraph(kMallSite, partOf(*mall, 7, kMallSite));
    // The listener reads the site's graph while it handles the change, as the path manager does.
    std::vector<size_t> seen;
    listener->setHandler([&](const std::shared_ptr<__ZLVSite>& site) {
        seen.push_back(nodeCount(site->getInternalIdentifier()));
    });
    const size_t asked = dataManager->sitesLoaded().size();

    log.clear();
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Graph, true);
    settle();
    EXPECT_EQ(listener->sites(), std::vector<int32_t>{kMallSite});
    EXPECT_EQ(seen, std::vector<size_t>{7});
    EXPECT_TRUE(log.contains("Graph data updated for site 1, reloading from storage"));
    // The read inside the handler started no further update of the site.
    EXPECT_EQ(dataManager->sitesLoaded().size(), asked);

    // The graph was reloaded at the event: storage written afterwards is not seen.
    storage->setGraph(kMallSite, mall);
    EXPECT_EQ(nodeCount(kMallSite), 7u);
    // Outside the handler, reads ask again.
    EXPECT_EQ(dataManager->sitesLoaded().size(), asked + 1);
}

TEST_F(GraphManagerTest, LoadingLazilyTheGraphStepOnlyDropsTheEntry) {
    manager->start();
    manager->setShouldLoadContentLazily(true);
    EXPECT_TRUE(manager->getShouldLoadContentLazily());
    EXPECT_EQ(nodeCount(kMallSite), 2121u);
    storage->setGraph(kMallSite, partOf(*mall, 7, kMallSite));

    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Graph, true);
    settle();
    EXPECT_EQ(listener->sites(), std::vector<int32_t>{kMallSite});
    // Nothing was loaded at the event: the first read after it sees the database as it is then.
    storage->setGraph(kMallSite, partOf(*mall, 9, kMallSite));
    EXPECT_EQ(nodeCount(kMallSite), 9u);
}

TEST_F(GraphManagerTest, AGraphStepIsAnnouncedEvenWhenItLeftNoValidGraph) {
    manager->start();
    EXPECT_EQ(nodeCount(kMallSite), 2121u);
    storage->setGraph(kMallSite, std::make_shared<__ZLVSiteGraph>(kMallSite));
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Graph, true);
    settle();
    EXPECT_EQ(listener->sites(), std::vector<int32_t>{kMallSite});
    EXPECT_FALSE(manager->getGraphForSite(kMallSite));
}

TEST_F(GraphManagerTest, OtherStepsChangeNothingAndTellNobody) {
    manager->start();
    EXPECT_EQ(nodeCount(kMallSite), 2121u);
    storage->setGraph(kMallSite, partOf(*mall, 7, kMallSite));
    const std::vector<std::pair<__ZLVDataType, bool>> steps = {
        {__ZLVDataType::Graph, false},
        {__ZLVDataType::Obstacles, true},
        {__ZLVDataType::Poi, true},
        {__ZLVDataType::Sites, true},
    };
    for (const auto& [type, successful] : steps) {
        dataManager->announceEndProcessing(kMallSite, type, successful);
    }
    settle();
    EXPECT_TRUE(listener->sites().empty());
    EXPECT_EQ(nodeCount(kMallSite), 2121u);
}

TEST_F(GraphManagerTest, OnlyTheChangedSiteIsSparedItsUpdate) {
    // Both routing managers on one data manager, each with a listener that reads both sites' content.
    auto obstacles = std::make_shared<__ZLVObstacleManager>(storage, dataManager);
    auto obstacleListener = std::make_shared<ObstacleChangeRecorder>();
    obstacles->addListener(obstacleListener, listenerQueue);
    manager->start();
    obstacles->start();
    const auto readBoth = [&](const std::shared_ptr<__ZLVSite>&) {
        manager->getGraphForSite(kMallSite);
        obstacles->getObstaclesForSite(kMallSite);
        manager->getGraphForSite(2);
        obstacles->getObstaclesForBuilding(2, 10);
    };
    listener->setHandler(readBoth);
    obstacleListener->setHandler(readBoth);

    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Graph, true);
    settle();
    obstacles->getQueue()->dispatchSync([] {});
    listenerQueue->dispatchSync([] {});
    EXPECT_EQ(listener->sites(), std::vector<int32_t>{kMallSite});
    // A Graph step is not an obstacle change.
    EXPECT_TRUE(obstacleListener->sites().empty());
    // Only the other site's reads asked for an update.
    EXPECT_EQ(dataManager->sitesLoaded(), (Loaded{{2, true}, {2, true}}));

    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Obstacles, true);
    settle();
    obstacles->getQueue()->dispatchSync([] {});
    listenerQueue->dispatchSync([] {});
    EXPECT_EQ(obstacleListener->sites(), std::vector<int32_t>{kMallSite});
    EXPECT_EQ(listener->sites(), std::vector<int32_t>{kMallSite});
    EXPECT_EQ(dataManager->sitesLoaded(), (Loaded{{2, true}, {2, true}, {2, true}, {2, true}}));
}

TEST_F(GraphManagerTest, StartAndStopRegisterWithTheDataManagerAndStopEmptiesTheCache) {
    // Not started: requests work, events do not arrive.
    EXPECT_EQ(nodeCount(kMallSite), 2121u);
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Graph, true);
    settle();
    EXPECT_TRUE(listener->sites().empty());

    manager->start();
    EXPECT_TRUE(log.contains("GraphManager initialized"));
    manager->start();
    EXPECT_EQ(log.count("GraphManager already started, won't start again"), 1u);
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Graph, true);
    settle();
    EXPECT_EQ(listener->sites().size(), 1u);

    storage->setGraph(kMallSite, partOf(*mall, 7, kMallSite));
    manager->stop();
    EXPECT_TRUE(log.contains("GraphManager stopped"));
    log.clear();
    manager->stop();
    EXPECT_FALSE(log.contains("GraphManager stopped"));
    EXPECT_EQ(nodeCount(kMallSite), 7u);
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Graph, true);
    settle();
    EXPECT_EQ(listener->sites().size(), 1u);

    // Registered again after a new start (once, however often it was started before).
    manager->start();
    dataManager->announceEndProcessing(kMallSite, __ZLVDataType::Graph, true);
    settle();
    EXPECT_EQ(listener->sites().size(), 2u);
}

TEST_F(GraphManagerTest, AStoppedQueueAnswersEmptyAndAsksNothing) {
    manager->stopQueue();
    EXPECT_FALSE(manager->getGraphForSite(kMallSite));
    EXPECT_FALSE(manager->hasContentForSite(kMallSite));
    EXPECT_TRUE(dataManager->sitesLoaded().empty());
}

TEST_F(GraphManagerTest, ReadsWorkWithoutADataManager) {
    auto orphan = std::make_shared<__ZLVGraphManager>(storage, std::weak_ptr<__ZLVDataManager>());
    orphan->start();
    EXPECT_TRUE(log.contains("GraphManager initialized"));
    EXPECT_TRUE(orphan->hasContentForSite(kMallSite));
    EXPECT_EQ(orphan->getGraphForSite(kMallSite)->getNodes().size(), 2121u);
    orphan->stop();
    EXPECT_TRUE(log.contains("GraphManager stopped"));
}

} // namespace
