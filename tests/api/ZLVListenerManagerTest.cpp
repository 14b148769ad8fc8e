// The weak listener set: members held weakly and at most once, every operation carried out on the main
// thread, in call order.
#include "api/ZLVListenerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "TestModeMainLoop.h"

namespace {

// The fields have no lock: callbacks write them on the main thread, and the tests read them there.
struct Heard {
    virtual ~Heard() = default;
    int calls = 0;
    std::vector<bool> onMain;
};

class ZLVListenerManagerTest : public TestModeMainLoop {
protected:
    std::shared_ptr<ZLVListenerManager<Heard>> set = ZLVListenerManager<Heard>::create();
    void notify() {
        // Called on the main thread this runs the callback before returning. Called on a worker it
        // only queues the work until the loop runs.
        set->notifyListeners([this](Heard& heard) {
            ++heard.calls;
            heard.onMain.push_back(loop->isMainThread());
        });
    }
};

TEST_F(ZLVListenerManagerTest, AListenerAddedTwiceIsNotifiedOnceAndARemovedOneNotAtAll) {
    auto first = std::make_shared<Heard>();
    auto second = std::make_shared<Heard>();
    set->addListener(first);
    set->addListener(first);
    set->addListener(second);
    notify();
    EXPECT_EQ(first->calls, 1);
    set->removeListener(second);
    set->removeListener(std::make_shared<Heard>()); // not a member
    notify();
    EXPECT_EQ(first->calls, 2);
    EXPECT_EQ(second->calls, 1);
}

TEST_F(ZLVListenerManagerTest, AReleasedListenerIsNotNotifiedAndTheSetGoesOn) {
    auto kept = std::make_shared<Heard>();
    auto released = std::make_shared<Heard>();
    std::weak_ptr<Heard> watch = released;
    // The listener that will be released goes in first, so the notification has to get past its
    // expired entry to reach the other one.
    set->addListener(released);
    set->addListener(kept);
    released.reset();
    EXPECT_TRUE(watch.expired()); // the set does not keep it alive
    notify();
    EXPECT_EQ(kept->calls, 1);
}

TEST_F(ZLVListenerManagerTest, WorkFromAWorkerRunsOnMainInCallOrder) {
    auto heard = std::make_shared<Heard>();
    std::thread([&] {
        set->addListener(heard);
        notify();
        set->removeListener(heard);
        notify();
    }).join();
    EXPECT_EQ(heard->calls, 0); // nothing ran on the worker
    loop->runUntilIdle();
    // Four operations were queued: add, notify, remove, notify. Only the first notification falls
    // between the add and the removal, so one call shows that the order was kept.
    EXPECT_EQ(heard->calls, 1);
    EXPECT_EQ(heard->onMain, std::vector<bool>{true});
}

TEST_F(ZLVListenerManagerTest, AnAddQueuedFromAWorkerMissesANotificationMadeOnMainBeforeIt) {
    auto heard = std::make_shared<Heard>();
    std::thread([&] { set->addListener(heard); }).join();
    notify(); // on main: runs at once, before the queued add
    EXPECT_EQ(heard->calls, 0);
    // This carries out the queued add, so the next notification finds the listener in the set.
    loop->runUntilIdle();
    notify();
    EXPECT_EQ(heard->calls, 1);
}

TEST_F(ZLVListenerManagerTest, WorkQueuedForASetThatEndedDoesNothing) {
    auto heard = std::make_shared<Heard>();
    set->addListener(heard);
    std::thread([&] { notify(); }).join();
    // The set ends while its notification is still queued. The listener is still alive, so the
    // count of 0 comes from the end of the set and not from an expired member.
    set.reset();
    loop->runUntilIdle();
    EXPECT_EQ(heard->calls, 0);
}

} // namespace
