#pragma once

// A graph manager over a real enciphered cache database holding the sample mall, with a data manager
// that records the updates asked of it and announces content steps on demand: the fixture of the graph
// manager's tests and of its delegate wrapper's.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/routing/__ZLVGraphManager.h"
#include "support/LogCapture.h"
#include "support/RecordingDataManager.h"
#include "support/RoutingContentFixtures.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace GraphManagerFixture {

using RoutingContentFixtures::kMallSite;

class GraphChangeRecorder : public RoutingContentFixtures::ChangeRecorder<__ZLVGraphManagerListener> {
public:
    void onGraphManagerChangedGraphForSite(std::shared_ptr<__ZLVSite> site) override { record(site); }
};

class GraphManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
        storage->setGraph(kMallSite, mall);
        manager->addListener(listener, listenerQueue);
    }
    void TearDown() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }

    // Runs what the manager queue holds, then what it posted to the listener's queue.
    void settle() {
        manager->getQueue()->dispatchSync([] {});
        listenerQueue->dispatchSync([] {});
    }
    size_t nodeCount(int32_t siteId) {
        const auto graph = manager->getGraphForSite(siteId);
        return graph ? graph->getNodes().size() : 0;
    }

    TestWatchdog watchdog;
    TempFolder folder;
    LogCapture log;
    std::shared_ptr<__ZLVDataStorage> storage =
        RoutingContentFixtures::openStorage(folder.file("zelvor-data-storage-graphs.sqlite3"));
    std::shared_ptr<__ZLVSiteGraph> mall =
        std::make_shared<__ZLVSiteGraph>(RoutingContentFixtures::mallGraph());
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<__ZLVGraphManager> manager = std::make_shared<__ZLVGraphManager>(storage, dataManager);
    std::shared_ptr<GraphChangeRecorder> listener = std::make_shared<GraphChangeRecorder>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("GraphListenerQueue");
};

} // namespace GraphManagerFixture
