// Reachability: the status is a setting (Wi-Fi until set), every monitor reads it, and a change reaches
// the observers of a started monitor on the main thread, with that monitor as the sender, once per change.
#include "platform/network/ZLVReachability.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/notifications/ZLVNotificationCenter.h"
#include "support/LogCapture.h"

namespace {

struct ReachabilityTest : ::testing::Test {
    // The loop's clock is not moved here: nothing waits for time.
    std::shared_ptr<ZLVMainLoop> loop = ZLVMainLoop::makeForTests([](int64_t) {});
    ZLVNotificationCenter center;
    ZLVReachability monitor{loop, &center};
    // Each notification: the sender, whether it came on the main thread, and the status then.
    struct Heard {
        const void* sender;
        bool onMain;
        ZLVReachability::Status status;
    };
    std::vector<Heard> heard;

    void SetUp() override {
        center.addObserver(
            this, ZLVReachability::kChangedNotification, &monitor,
            [this](const ZLVNotification& notification) {
                heard.push_back({notification.sender, loop->isMainThread(), monitor.currentStatus()});
            });
    }
    void TearDown() override { ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi); }
};

TEST_F(ReachabilityTest, TheStatusIsWiFiUntilSetAndEveryMonitorReadsIt) {
    EXPECT_EQ(monitor.currentStatus(), ZLVReachability::reachableViaWiFi);
    ZLVReachability::setStatus(ZLVReachability::reachableViaMobile);
    EXPECT_EQ(ZLVReachability(loop, &center).currentStatus(), ZLVReachability::reachableViaMobile);
    EXPECT_EQ(monitor.currentStatus(), ZLVReachability::reachableViaMobile);
    EXPECT_EQ(monitor.calls().statusReads, 2u);
}

TEST_F(ReachabilityTest, AChangeIsPostedOnTheMainThreadWithTheMonitorAsSender) {
    monitor.startNotifier();
    std::thread([] { ZLVReachability::setStatus(ZLVReachability::notReachable); }).join();
    EXPECT_TRUE(heard.empty()) << "posted, not run inside the change";
    loop->runUntilIdle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].sender, &monitor);
    EXPECT_TRUE(heard[0].onMain);
    EXPECT_EQ(heard[0].status, ZLVReachability::notReachable);

    // The same status again is no change; Wi-Fi to mobile is one.
    ZLVReachability::setStatus(ZLVReachability::notReachable);
    ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);
    ZLVReachability::setStatus(ZLVReachability::reachableViaMobile);
    loop->runUntilIdle();
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(monitor.calls().notificationsPosted, 3u);
    EXPECT_EQ(center.postCount(ZLVReachability::kChangedNotification), 3u);
}

TEST_F(ReachabilityTest, NothingIsPostedWhileTheNotifierIsStoppedOrForAMonitorThatEnded) {
    ZLVReachability::setStatus(ZLVReachability::notReachable); // never started
    monitor.startNotifier();
    monitor.startNotifier(); // once is enough: one notification per change
    ZLVReachability::setStatus(ZLVReachability::reachableViaMobile);
    monitor.stopNotifier(); // stopped before the loop delivered it
    ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);
    loop->runUntilIdle();
    EXPECT_TRUE(heard.empty());

    auto ending = std::make_unique<ZLVReachability>(loop, &center);
    int heardFromEnded = 0;
    center.addObserver(&heardFromEnded, ZLVReachability::kChangedNotification, ending.get(),
                       [&](const ZLVNotification&) { ++heardFromEnded; });
    ending->startNotifier();
    ZLVReachability::setStatus(ZLVReachability::notReachable);
    ending.reset();
    loop->runUntilIdle();
    EXPECT_EQ(heardFromEnded, 0);
    EXPECT_EQ(monitor.calls().notifierStarts, 2u);
}

TEST_F(ReachabilityTest, AStatusThatCannotBeDeterminedIsNotReachable) {
    LogCapture log;
    monitor.startNotifier();
    ZLVReachability::setStatus(7);
    EXPECT_EQ(ZLVReachability::status(), ZLVReachability::notReachable);
    EXPECT_TRUE(log.contains("Unknown reachability status 7, taken as not reachable"));
    ZLVReachability::setStatus(-1); // still not reachable: no change
    loop->runUntilIdle();
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
