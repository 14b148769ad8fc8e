// The location stand-in: the authorisation is one process-wide setting; a change reaches every live
// manager's delegate on the main thread, later; a request prompts only where the platform would, and its
// answer arrives later on the main thread.
#include "platform/location/ZLVLocationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/mainloop/ZLVMainLoop.h"

namespace {

struct LocationHeard : ZLVLocationManagerDelegate {
    std::shared_ptr<ZLVMainLoop> loop;
    struct Call {
        const ZLVLocationManager* manager;
        int32_t status;
        bool onMain;
    };
    std::vector<Call> calls;

    void locationManagerDidChangeAuthorizationStatus(ZLVLocationManager& manager, int32_t status) override {
        calls.push_back({&manager, status, loop->isMainThread()});
    }
};

struct LocationManagerTest : ::testing::Test {
    std::shared_ptr<ZLVMainLoop> loop = ZLVMainLoop::makeForTests([](int64_t) {});
    std::shared_ptr<LocationHeard> heard = std::make_shared<LocationHeard>();
    std::shared_ptr<ZLVLocationManager> manager = ZLVLocationManager::create();

    void SetUp() override {
        ZLVLocationManager::resetSystem();
        ZLVMainLoop::install(loop);
        heard->loop = loop;
        manager->setDelegate(heard);
    }
    void TearDown() override {
        loop->runUntilIdle();
        ZLVMainLoop::install(nullptr);
        ZLVLocationManager::resetSystem();
    }
};

TEST_F(LocationManagerTest, ASettingsChangeFromAWorkerReachesEveryDelegateOnMainOncePerChange) {
    auto otherHeard = std::make_shared<LocationHeard>();
    otherHeard->loop = loop;
    auto other = ZLVLocationManager::create();
    other->setDelegate(otherHeard);
    std::thread([] {
        ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::denied);
        ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::denied); // unchanged: nothing
    }).join();
    EXPECT_EQ(ZLVLocationManager::authorizationStatus(), ZLVLocationManager::denied);
    EXPECT_TRUE(heard->calls.empty()); // posted, not yet pumped
    loop->runUntilIdle();
    ASSERT_EQ(heard->calls.size(), 1u);
    EXPECT_EQ(heard->calls[0].manager, manager.get());
    EXPECT_EQ(heard->calls[0].status, ZLVLocationManager::denied);
    EXPECT_TRUE(heard->calls[0].onMain);
    ASSERT_EQ(otherHeard->calls.size(), 1u);
    EXPECT_EQ(otherHeard->calls[0].manager, other.get());
    EXPECT_EQ(manager->calls().authorizationCallbacks, 1u);
}

TEST_F(LocationManagerTest, RequestsPromptWhereThePlatformWouldAndTheAnswerArrivesLaterOnMain) {
    manager->requestWhenInUseAuthorization();
    EXPECT_EQ(ZLVLocationManager::authorizationStatus(), ZLVLocationManager::notDetermined);
    EXPECT_TRUE(heard->calls.empty());
    loop->runUntilIdle();
    ASSERT_EQ(heard->calls.size(), 1u);
    EXPECT_EQ(heard->calls[0].status, ZLVLocationManager::authorizedWhenInUse);
    EXPECT_TRUE(heard->calls[0].onMain);

    manager->requestWhenInUseAuthorization(); // determined: no prompt
    // The one upgrade prompt, refused by keeping "when in use"; a second "always" shows nothing.
    ZLVLocationManager::setRequestAnswer(ZLVLocationManager::RequestKind::always,
                                         ZLVLocationManager::authorizedWhenInUse);
    manager->requestAlwaysAuthorization();
    manager->requestAlwaysAuthorization();
    loop->runUntilIdle();
    EXPECT_EQ(heard->calls.size(), 1u);
    EXPECT_EQ(ZLVLocationManager::systemCalls().promptsShown, 2u);
    const auto calls = manager->calls();
    EXPECT_EQ(calls.whenInUseRequests, 2u);
    EXPECT_EQ(calls.alwaysRequests, 2u);
}

TEST_F(LocationManagerTest, AnOpenPromptAnswersNothingAndAReleasedManagerHearsNothing) {
    ZLVLocationManager::setRequestAnswer(ZLVLocationManager::RequestKind::always, std::nullopt);
    manager->requestAlwaysAuthorization();
    loop->runUntilIdle();
    EXPECT_TRUE(heard->calls.empty());
    EXPECT_EQ(ZLVLocationManager::authorizationStatus(), ZLVLocationManager::notDetermined);

    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedAlways);
    manager.reset(); // the change is on its way
    loop->runUntilIdle();
    EXPECT_TRUE(heard->calls.empty());
}

TEST_F(LocationManagerTest, TheServicesSwitchIsReadNotTold) {
    ZLVLocationManager::setLocationServicesEnabled(false);
    EXPECT_FALSE(ZLVLocationManager::locationServicesEnabled());
    loop->runUntilIdle();
    EXPECT_TRUE(heard->calls.empty());
    EXPECT_EQ(ZLVLocationManager::systemCalls().locationServicesReads, 1u);
}

} // namespace
