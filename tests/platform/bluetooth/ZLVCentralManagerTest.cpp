// The Bluetooth central stand-in: creating a manager is the prompt; the state is the adapter's unless the
// application is refused; every change reaches each manager's delegate on its queue, later.
#include "platform/bluetooth/ZLVCentralManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/mainloop/ZLVMainLoop.h"

namespace {

// Reads state and authorization inside the callback, so a call records what holds when it is
// delivered and not when the change was made. The loop must be set before the first delivery,
// which SetUp does.
struct CentralHeard : ZLVCentralManagerDelegate {
    std::shared_ptr<ZLVMainLoop> loop;
    struct Call {
        int64_t state;
        int64_t authorization;
        bool onMain;
    };
    std::vector<Call> calls;
    void centralManagerDidUpdateState(ZLVCentralManager& central) override {
        calls.push_back({central.state(), central.authorization(), loop->isMainThread()});
    }
};

struct CentralManagerTest : ::testing::Test {
    // The time callback does nothing, since these tests wait for no timer and just let queued work
    // run.
    std::shared_ptr<ZLVMainLoop> loop = ZLVMainLoop::makeForTests([](int64_t) {});
    std::shared_ptr<CentralHeard> heard = std::make_shared<CentralHeard>();

    void SetUp() override {
        // The adapter, the authorization and the counters belong to the process and not to a
        // manager, so they are reset both before and after each test.
        ZLVCentralManager::resetSystem();
        ZLVMainLoop::install(loop);
        heard->loop = loop;
    }
    void TearDown() override {
        // Updates still on their way run while the loop is installed and before the system is
        // reset.
        loop->runUntilIdle();
        ZLVMainLoop::install(nullptr);
        ZLVCentralManager::resetSystem();
    }
};

TEST_F(CentralManagerTest, CreationPromptsOnceAndTheDelegateHearsSoonAfterOnMain) {
    EXPECT_EQ(ZLVCentralManager::classAuthorization(), ZLVCentralManager::notDetermined);
    // Set before the manager is made, because creating it is what asks the question.
    ZLVCentralManager::setPromptAnswer(ZLVCentralManager::denied);
    auto central = ZLVCentralManager::create(heard, nullptr, {.showPowerAlert = false});
    EXPECT_FALSE(central->options().showPowerAlert);
    // Nothing is told during create(), so the caller already holds the manager when its delegate
    // first hears. The null queue stands for the main one, as onMain shows below.
    EXPECT_TRUE(heard->calls.empty());
    loop->runUntilIdle();
    ASSERT_EQ(heard->calls.size(), 1u);
    EXPECT_EQ(heard->calls[0].state, ZLVCentralManager::unauthorized);
    EXPECT_EQ(heard->calls[0].authorization, ZLVCentralManager::denied);
    EXPECT_TRUE(heard->calls[0].onMain);

    // An empty weak pointer makes a manager without a delegate. The question has been answered by
    // now, so two managers lead to a single prompt.
    auto second = ZLVCentralManager::create(std::weak_ptr<ZLVCentralManagerDelegate>(), nullptr, {});
    const auto system = ZLVCentralManager::systemCalls();
    EXPECT_EQ(system.managersCreated, 2u);
    EXPECT_EQ(system.promptsShown, 1u);
    EXPECT_EQ(system.classAuthorizationReads, 1u);
}

TEST_F(CentralManagerTest, AdapterAndAuthorizationChangesReachTheDelegateOncePerChange) {
    // With the authorization settled beforehand, creating the manager shows no prompt, which the
    // count of 0 below confirms.
    ZLVCentralManager::setAuthorization(ZLVCentralManager::allowedAlways);
    auto central = ZLVCentralManager::create(heard, nullptr, {});
    loop->runUntilIdle();
    ZLVCentralManager::setAdapterState(ZLVCentralManager::poweredOff);
    // The same state again is no change, so both calls together lead to one update.
    ZLVCentralManager::setAdapterState(ZLVCentralManager::poweredOff);
    loop->runUntilIdle();
    ZLVCentralManager::setAuthorization(ZLVCentralManager::restricted);
    loop->runUntilIdle();
    ASSERT_EQ(heard->calls.size(), 3u);
    EXPECT_EQ(heard->calls[0].state, ZLVCentralManager::poweredOn);
    EXPECT_EQ(heard->calls[1].state, ZLVCentralManager::poweredOff);
    // The adapter is still powered off here, so a refused authorization takes precedence over the
    // adapter's own state.
    EXPECT_EQ(heard->calls[2].state, ZLVCentralManager::unauthorized);
    EXPECT_EQ(ZLVCentralManager::systemCalls().promptsShown, 0u);

    ZLVCentralManager::setAdapterState(ZLVCentralManager::resetting);
    central.reset(); // the change is on its way
    loop->runUntilIdle();
    // The delegate is still alive and the update was already queued, yet the count stays at 3: a
    // manager that is gone tells nothing.
    EXPECT_EQ(heard->calls.size(), 3u);
}

} // namespace
