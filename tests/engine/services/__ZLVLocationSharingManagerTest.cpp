// The location sharing manager against the loopback backend: the poll of a foreground tick, the
// listeners told of non-empty replies only, and the timer following the application state.
#include "engine/services/__ZLVLocationSharingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/ReportBackend.h"
#include "support/TempFolder.h"

namespace {

// The application state as the test sets it, announced to the listeners as the real manager does.
class SettableAppStateManager : public __ZLVAppStateManager {
public:
    explicit SettableAppStateManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager)
        : __ZLVAppStateManager(std::move(configurationManager)) {}
    __ZLVAppState getAppState() const override { return _state.load(); }
    void announce(__ZLVAppState state) {
        _state = state;
        advertiseToAllListeners([state](__ZLVAppStateManagerListener* listener) {
            listener->onAppStateManagerChangedState(state, __ZLVPerformanceMode{});
        });
    }

private:
    std::atomic<__ZLVAppState> _state{__ZLVAppState::Foreground};
};

class LoopbackLocationSharingManager : public __ZLVLocationSharingManager {
public:
    LoopbackLocationSharingManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                   std::shared_ptr<__ZLVAppStateManager> appStateManager,
                                   const __ZLVNonVersionedRequests* requests)
        : __ZLVLocationSharingManager(nullptr, nullptr, std::move(configurationManager),
                                      std::move(appStateManager), {}),
          _requests(requests) {}
    // One timer tick, on the manager queue as the timer runs it.
    void tick() {
        getQueue()->dispatchSync([this] { onTimerTick(); });
    }

protected:
    const __ZLVNonVersionedRequests* getNonVersionedRequests() const override { return _requests; }

private:
    const __ZLVNonVersionedRequests* _requests;
};

// Records the size of every list it is told of.
class RecordingSharingListener : public __ZLVLocationSharingManagerListener {
public:
    void onLocationSharingManagerUpdatedOnlineLocations(
        const std::vector<__ZLVOnlineLocation>& locations) override {
        std::lock_guard lock(_mutex);
        _calls.push_back(locations.size());
        _changed.notify_all();
    }
    std::vector<size_t> calls() {
        std::lock_guard lock(_mutex);
        return _calls;
    }
    // The calls once there is at least one; a test failure after 10 s without any.
    std::vector<size_t> awaitCalls() {
        std::unique_lock lock(_mutex);
        EXPECT_TRUE(_changed.wait_for(lock, std::chrono::seconds(10), [this] { return !_calls.empty(); }))
            << "the listener was never told";
        return _calls;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<size_t> _calls;
};

std::string sharingReply(int count) {
    std::string body = R"({"body": [)";
    for (int index = 0; index < count; ++index) {
        body += std::string(index ? "," : "") + R"({"deviceIdentifier": "peer-)" + std::to_string(index) +
                R"(", "userName": "Peer", "lat": 46.05, "lon": 14.5, "timestamp": 1700000000})";
    }
    return body + "]}";
}

class LocationSharingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("location-sharing-key-32-bytes!!!", 32));
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        ASSERT_TRUE(overrides->getLocationSharingConfiguration()->setBoolean("isSeeOtherPeopleOnlineEnabled",
                                                                             true, false));
        configurationManager->updateRuntimeConfiguration(overrides);
        appState = std::make_shared<SettableAppStateManager>(configurationManager);
        manager = std::make_shared<LoopbackLocationSharingManager>(configurationManager, appState,
                                                                   reports.requests());
        manager->addListener(listener, listenerQueue);
    }
    void TearDown() override { manager->stop(); }

    TempFolder folder;
    ReportBackend reports;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<SettableAppStateManager> appState;
    std::shared_ptr<LoopbackLocationSharingManager> manager;
    std::shared_ptr<RecordingSharingListener> listener = std::make_shared<RecordingSharingListener>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("SharingListener");
};

TEST_F(LocationSharingManagerTest, FirstForegroundTickPollsAndThreeLocationsNotifyOnce) {
    reports.backend().respond("GET", "/api/v8/location-sharing/positions", 200, sharingReply(3));
    manager->start();
    EXPECT_FALSE(manager->getQueue()->isTimerPaused());
    manager->tick();
    const auto requests = reports.await(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].query, "lastNSeconds=3600");

    EXPECT_EQ(listener->awaitCalls(), std::vector<size_t>{3});
}

// Seeing other people is a privacy switch: switched off, a foreground tick asks the backend for nothing.
TEST_F(LocationSharingManagerTest, SwitchedOffAForegroundTickPollsNothing) {
    reports.backend().respond("GET", "/api/v8/location-sharing/positions", 200, sharingReply(0));
    const auto configure = [this](bool seeOthers, double maxAgeSeconds) {
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        const auto section = overrides->getLocationSharingConfiguration();
        ASSERT_TRUE(section->setBoolean("isSeeOtherPeopleOnlineEnabled", seeOthers, true));
        ASSERT_TRUE(section->setFloat("maxAgeOnlineLocationsInSeconds", maxAgeSeconds, true));
        configurationManager->updateRuntimeConfiguration(overrides);
    };
    configure(false, 100);
    manager->start();
    manager->tick();
    // Switched on again, with another age so that its poll tells itself apart: the backend serves one
    // request at a time in the order handed over, so a poll of the tick before would come first.
    configure(true, 200);
    manager->tick();
    const auto requests = reports.await(1);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].query, "lastNSeconds=200");
}

TEST_F(LocationSharingManagerTest, AnEmptyReplyNotifiesNobody) {
    // The first reply is empty, later ones hold two locations; polls may follow each other closely.
    // Shared with the handler, which the server may still call after the test body has ended.
    auto answered = std::make_shared<std::atomic<int>>(0);
    reports.backend().route("GET", "/api/v8/location-sharing/positions",
                            [answered](const httplib::Request&, httplib::Response& response) {
                                const int count = (*answered)++ == 0 ? 0 : 2;
                                response.set_content(sharingReply(count), "application/json");
                            });
    auto overrides = std::make_shared<__ZLVConfiguration>(true);
    const auto section = overrides->getLocationSharingConfiguration();
    ASSERT_TRUE(section->setBoolean("isSeeOtherPeopleOnlineEnabled", true, false));
    ASSERT_TRUE(section->setFloat("onlineLocationPollFrequencyInSeconds", 0.001, false));
    configurationManager->updateRuntimeConfiguration(overrides);
    manager->start();
    manager->tick();
    // Notifications keep the order of the replies: an empty one would come first.
    const auto calls = listener->awaitCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), 2u);
}

TEST_F(LocationSharingManagerTest, ConfiguredNumbersOutOfRangeAreRefusedOrClamped) {
    reports.backend().respond("GET", "/api/v8/location-sharing/positions", 200, sharingReply(0));
    LogCapture log;
    auto overrides = std::make_shared<__ZLVConfiguration>(true);
    const auto section = overrides->getLocationSharingConfiguration();
    ASSERT_TRUE(section->setBoolean("isSeeOtherPeopleOnlineEnabled", true, false));
    ASSERT_TRUE(section->setFloat("onlineLocationPollFrequencyInSeconds", -1, false));
    ASSERT_TRUE(section->setFloat("maxAgeOnlineLocationsInSeconds", 1e30, false));
    configurationManager->updateRuntimeConfiguration(overrides);
    manager->start();
    EXPECT_TRUE(log.contains("Refusing timer period onlineLocationPollFrequencyInSeconds"));
    manager->tick();
    const auto requests = reports.await(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "lastNSeconds=9223372036854775807");
}

TEST_F(LocationSharingManagerTest, BackgroundPausesTheTimerAndForegroundResumesIt) {
    manager->start();
    EXPECT_FALSE(manager->getQueue()->isTimerPaused());
    appState->announce(__ZLVAppState::Background);
    manager->getQueue()->dispatchSync([] {});
    EXPECT_TRUE(manager->getQueue()->isTimerPaused());
    // A tick outside the foreground sends nothing.
    manager->tick();
    appState->announce(__ZLVAppState::Foreground);
    manager->getQueue()->dispatchSync([] {});
    EXPECT_FALSE(manager->getQueue()->isTimerPaused());
    manager->stop();
    EXPECT_TRUE(manager->getQueue()->isTimerPaused());
    EXPECT_FALSE(reports.backend().waitForRequests(1, std::chrono::milliseconds(200)));
}

} // namespace
