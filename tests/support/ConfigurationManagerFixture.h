#pragma once

// The configuration manager over real stored layers: an enciphered cache database in a temporary
// folder, a base configuration file beside it, a site index and a data manager filled by the test; the
// fixture of the configuration manager's tests and of its delegate wrapper's.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"

namespace ConfigurationManagerFixture {

using ConfigurationPointer = std::shared_ptr<__ZLVConfiguration>;

inline constexpr int32_t kUnset = -999999;
inline const std::string kKey("configuration-manager-key-32-byte", 32);

inline std::string documentWith(int32_t layered) {
    return R"({"dataManagerConfiguration":{"dataCacheMaxAgeSeconds":)" + std::to_string(layered) + "}}";
}

inline ConfigurationPointer stored(int32_t layered, int32_t siteId, int32_t buildingId) {
    JsonDocument document(documentWith(layered));
    return std::make_shared<__ZLVConfiguration>(document.root(), siteId, buildingId);
}

inline std::thread::id threadOf(__ZLVDispatchQueue& queue) {
    std::thread::id id;
    queue.dispatchSync([&] { id = std::this_thread::get_id(); });
    return id;
}

// Exposes the manager queue so a test can wait until the jobs posted there have run.
class TestableConfigurationManager : public __ZLVConfigurationManager {
public:
    using __ZLVConfigurationManager::__ZLVConfigurationManager;
    void drainQueue() {
        _queue->dispatchSync([] {});
    }
    std::thread::id queueThread() { return threadOf(*_queue); }
};

class RecordingListener : public __ZLVConfigurationManagerListener {
public:
    void onConfigurationManagerChangedGlobalConfiguration() override {
        ++global;
        record();
    }
    void onConfigurationManagerChangedConfiguration() override {
        ++configuration;
        record();
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex);
        return calledOn;
    }

    std::atomic<int> global{0};
    std::atomic<int> configuration{0};

private:
    void record() {
        std::lock_guard lock(mutex);
        calledOn.push_back(std::this_thread::get_id());
    }
    mutable std::mutex mutex;
    std::vector<std::thread::id> calledOn;
};

class ConfigurationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage.sqlite3"), kKey);
        ASSERT_TRUE(storage->isInitialized());
        siteBuildingManager->addSite(10, {100, 101, 102});
        siteBuildingManager->addSite(20, {200});
        writeBase(R"({"dataManagerConfiguration":{"dataCacheMaxAgeSeconds":1},
                      "pathManagerConfiguration":{"closestPathCalculationLimit":9}})");
    }

    void writeBase(const std::string& text) { ASSERT_TRUE(__ZLVFileHelper::createFile(basePath, text)); }

    void storeLayers() {
        storage->setGlobalConfiguration(stored(2, kUnset, kUnset));
        storage->setSiteConfiguration(10, stored(3, 10, kUnset));
        storage->setBuildingConfiguration(10, 100, stored(4, 10, 100));
    }

    // As the engine root does it: construction without a file, the data manager, then the base
    // file and a cache reset.
    std::shared_ptr<TestableConfigurationManager> makeManager() {
        auto made = std::make_shared<TestableConfigurationManager>(storage, siteBuildingManager, "");
        made->setDataManager(dataManager);
        made->setBaseConfigurationFile(basePath, true);
        made->resetCache();
        made->addListener(listener, listenerQueue);
        return made;
    }

    // Waits until what the manager advertised so far has reached the listener; gives (global,
    // configuration) notifications since the last call.
    std::pair<int, int> advertised() {
        manager->drainQueue();
        listenerQueue->dispatchSync([] {});
        return {listener->global.exchange(0), listener->configuration.exchange(0)};
    }

    TempFolder folder;
    const std::string basePath = folder.file("baseconfiguration.json");
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<FakeSiteBuildingManager> siteBuildingManager =
        std::make_shared<FakeSiteBuildingManager>();
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("Listener");
    std::shared_ptr<TestableConfigurationManager> manager;
};

} // namespace ConfigurationManagerFixture
