// The notification centre: an observer hears only the name and sender it asked for, one removal ends
// every registration of an observer, delivery happens on the posting thread, and an observer removed
// during a post is not called by it.
#include "platform/notifications/ZLVNotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct NotificationCenterTest : ::testing::Test {
    ZLVNotificationCenter center;
    std::vector<std::string> heard;
    // Two senders, told apart by address only.
    const int monitor = 0;
    const int otherMonitor = 0;

    ZLVNotificationCenter::Handler record(std::string who) {
        return [this, who = std::move(who)](const ZLVNotification& notification) {
            const std::string sender = notification.sender == &monitor        ? "monitor"
                                       : notification.sender == &otherMonitor ? "other"
                                       : notification.sender == nullptr       ? "none"
                                                                              : "?";
            heard.push_back(who + " <- " + notification.name + " from " + sender);
        };
    }
};

TEST_F(NotificationCenterTest, AnObserverHearsOnlyItsNameAndSender) {
    const int bySender = 0;
    const int byName = 0;
    center.addObserver(&bySender, "changed", &monitor, record("by sender"));
    center.addObserver(&byName, "changed", nullptr, record("any sender"));

    center.post("changed", &monitor);
    center.post("changed", &otherMonitor);
    center.post("changed");
    center.post("other name", &monitor);

    EXPECT_EQ(heard, (std::vector<std::string>{
                         "by sender <- changed from monitor",
                         "any sender <- changed from monitor",
                         "any sender <- changed from other",
                         "any sender <- changed from none",
                     }));
    EXPECT_EQ(center.postCount("changed"), 3u);
    EXPECT_EQ(center.postCount("other name"), 1u);
    EXPECT_EQ(center.postCount("never posted"), 0u);
}

TEST_F(NotificationCenterTest, RemovingAnObserverEndsItsRegistrationsForEveryName) {
    const int observer = 0;
    const int stays = 0;
    for (const char* name : {"will enter foreground", "did enter background", "did become active"}) {
        center.addObserver(&observer, name, nullptr, record("removed"));
    }
    center.addObserver(&stays, "did become active", nullptr, record("stays"));
    EXPECT_EQ(center.observerCount("did become active"), 2u);

    center.removeObserver(&observer);
    center.removeObserver(&observer); // unknown now: ignored
    for (const char* name : {"will enter foreground", "did enter background", "did become active"}) {
        center.post(name);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"stays <- did become active from none"}));
    EXPECT_EQ(center.observerCount("will enter foreground"), 0u);
}

TEST_F(NotificationCenterTest, DeliveryRunsOnThePostingThread) {
    const int observer = 0;
    std::thread::id deliveredOn;
    center.addObserver(&observer, "changed", nullptr,
                       [&](const ZLVNotification&) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id poster;
    std::thread([&] {
        poster = std::this_thread::get_id();
        center.post("changed", &monitor);
    }).join();
    EXPECT_EQ(deliveredOn, poster);
    EXPECT_NE(deliveredOn, std::this_thread::get_id());
}

TEST_F(NotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalledByIt) {
    const int first = 0;
    const int second = 0;
    const int late = 0;
    center.addObserver(&first, "changed", nullptr, [&](const ZLVNotification& notification) {
        record("first")(notification);
        center.removeObserver(&second);
        center.addObserver(&late, "changed", nullptr, record("late"));
    });
    center.addObserver(&second, "changed", nullptr, record("second"));

    center.post("changed");
    EXPECT_EQ(heard, (std::vector<std::string>{"first <- changed from none"}));
    heard.clear();
    center.removeObserver(&first);
    center.post("changed");
    EXPECT_EQ(heard, (std::vector<std::string>{"late <- changed from none"}));
}

} // namespace
