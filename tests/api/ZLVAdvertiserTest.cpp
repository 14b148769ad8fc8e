// The public listener set on a main loop in test mode: each live listener told once per notification,
// released listeners neither told nor kept, listeners that change the set from inside a notification.
#include "api/ZLVAdvertiser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestModeMainLoop.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "support/LogCapture.h"

namespace {

// Records what it hears in a plain vector without a lock, so a test may read it only once the
// tasks that write to it have finished.
class Listener {
public:
    void heard(const std::string& what) { said.push_back(what); }
    std::vector<std::string> said;
};

// TearDown pumps the loop while the advertiser is still alive but after the test body's locals are
// gone. A task that captures locals by reference must therefore run before the body ends.
class ZLVAdvertiserTest : public TestModeMainLoop {
protected:
    ZLVAdvertiser<Listener> advertiser;
};

TEST_F(ZLVAdvertiserTest, EachLiveListenerIsToldOnceOnTheGlobalQueue) {
    auto first = std::make_shared<Listener>();
    auto second = std::make_shared<Listener>();
    advertiser.addListener(first);
    // The second add of the same listener must leave one entry: three adds give a count of two,
    // and first hears the text once.
    advertiser.addListener(first);
    advertiser.addListener(second);
    EXPECT_EQ(advertiser.listenerCount(), 2u);

    advertiser.notifyAllListeners([](Listener& listener) { listener.heard("floor changed"); });
    // Posted, not called: the tasks wait for the global queue.
    EXPECT_TRUE(first->said.empty());
    loop->runUntilIdle();
    EXPECT_EQ(first->said, std::vector<std::string>{"floor changed"});
    EXPECT_EQ(second->said, std::vector<std::string>{"floor changed"});

    advertiser.removeListener(first);
    advertiser.removeListener(first); // not there any more: ignored
    advertiser.removeListener(nullptr);
    advertiser.notifyAllListeners([](Listener& listener) { listener.heard("again"); });
    loop->runUntilIdle();
    // The first listener stays at the one text from before its removal, while the second reaches
    // two. The repeated and null removals must not disturb the second's entry.
    EXPECT_EQ(first->said.size(), 1u);
    EXPECT_EQ(second->said.size(), 2u);
    EXPECT_EQ(advertiser.listenerCount(), 1u);
}

TEST_F(ZLVAdvertiserTest, AReleasedListenerIsNeitherToldNorKept) {
    auto kept = std::make_shared<Listener>();
    auto released = std::make_shared<Listener>();
    std::weak_ptr<Listener> gone = released;
    advertiser.addListener(kept);
    advertiser.addListener(released);
    released.reset();
    // Expiry here shows that the advertiser holds no owning reference. The rest of the test is
    // meaningless otherwise, hence the assertion that stops it.
    ASSERT_TRUE(gone.expired());

    advertiser.notifyAllListeners([](Listener& listener) { listener.heard("told"); });
    loop->runUntilIdle();
    EXPECT_EQ(kept->said.size(), 1u);

    // The next add drops the released listener's entry.
    auto later = std::make_shared<Listener>();
    advertiser.addListener(later);
    // Two are kept and later; three would mean that the released listener's entry had survived the
    // add.
    EXPECT_EQ(advertiser.listenerCount(), 2u);

    // So does a remove.
    later.reset();
    // One call has to clear two entries, the listener named and the one that has just expired, to
    // bring the count to zero.
    advertiser.removeListener(kept);
    EXPECT_EQ(advertiser.listenerCount(), 0u);
}

TEST_F(ZLVAdvertiserTest, AListenerReleasedAfterTheNotificationWasPostedIsNotCalled) {
    auto listener = std::make_shared<Listener>();
    std::weak_ptr<Listener> watched = listener;
    advertiser.addListener(listener);
    int told = 0;
    advertiser.notifyAllListeners([&told](Listener&) { ++told; });
    // The release falls between posting and pumping. Expiry straight afterwards proves that the
    // queued task does not own the listener either, so when it runs it finds nobody to call and
    // told stays at zero.
    listener.reset();
    EXPECT_TRUE(watched.expired());
    loop->runUntilIdle();
    EXPECT_EQ(told, 0);
}

TEST_F(ZLVAdvertiserTest, AListenerMayRemoveItselfAndAddOthersDuringANotification) {
    auto quitter = std::make_shared<Listener>();
    auto newcomer = std::make_shared<Listener>();
    advertiser.addListener(quitter);
    // Posts and pumps in one step, so the tasks that use the test's locals by reference have
    // finished when notify returns.
    const auto notify = [&](const std::string& what) {
        advertiser.notifyAllListeners([&, what](Listener& listener) {
            listener.heard(what);
            // Changes the set while a notification is being delivered. The newcomer takes the
            // quitter's place but must not hear the text already under way.
            if (&listener == quitter.get()) {
                advertiser.removeListener(quitter);
                advertiser.addListener(newcomer);
            }
        });
        loop->runUntilIdle();
    };
    // In the first round only the quitter is in the set; it hears "first" and swaps itself for the
    // newcomer. In the second round only the newcomer is left, so each ends with exactly one text.
    notify("first");
    notify("second");
    EXPECT_EQ(quitter->said, std::vector<std::string>{"first"});
    EXPECT_EQ(newcomer->said, std::vector<std::string>{"second"});
}

TEST_F(ZLVAdvertiserTest, AnAbsentNotificationIsLoggedOnceAndTellsNobody) {
    LogCapture capture;
    auto first = std::make_shared<Listener>();
    auto second = std::make_shared<Listener>();
    advertiser.addListener(first);
    advertiser.addListener(second);
    advertiser.notifyAllListeners(nullptr);
    loop->runUntilIdle();
    // Two listeners but one log line: the absent function is reported per notification, not per
    // listener.
    EXPECT_EQ(capture.count("\u203C\uFE0FERROR] Cannot notify nil to listeners"), 1u);
    EXPECT_TRUE(first->said.empty());
    EXPECT_TRUE(second->said.empty());
}

// On a program-mode loop the tasks run concurrently on the engine's concurrent queue while other threads
// notify and listeners leave the set from inside their notification.
TEST(ZLVAdvertiserProgramModeTest, ConcurrentNotificationsWhileListenersLeave) {
    constexpr int kListeners = 40;
    constexpr int kNotifiers = 3;
    class Counting {
    public:
        // Atomic because tasks from different notifications may tell the same listener at the same
        // time, while the test's thread reads the count.
        std::atomic<int> told{0};
    };
    // Shared with the tasks, which may still run after the test's last look.
    struct Shared {
        ZLVAdvertiser<Counting> advertiser;
        std::vector<std::shared_ptr<Counting>> listeners;
    };
    auto loop = ZLVMainLoop::makeForProgram();
    loop->start();
    ZLVMainLoop::install(loop);
    auto shared = std::make_shared<Shared>();
    // The vector is filled before any notifier starts and is not changed afterwards, so the tasks
    // can read it concurrently without a lock.
    for (int i = 0; i < kListeners; ++i) {
        shared->listeners.push_back(std::make_shared<Counting>());
        shared->advertiser.addListener(shared->listeners.back());
    }
    std::vector<std::thread> notifiers;
    for (int n = 0; n < kNotifiers; ++n) {
        notifiers.emplace_back([shared] {
            shared->advertiser.notifyAllListeners([shared](Counting& listener) {
                ++listener.told;
                // The callback gets a reference but removeListener takes the shared pointer, so
                // the owner is looked up by address.
                for (const auto& candidate : shared->listeners) {
                    if (candidate.get() == &listener) {
                        shared->advertiser.removeListener(candidate);
                    }
                }
            });
        });
    }
    // Joining waits only until the notifications are posted; the tasks themselves may still be
    // running, which is why the loop below polls.
    for (auto& notifier : notifiers) {
        notifier.join();
    }
    // The first notification to post reaches every listener, and each leaves when first told (yielding
    // until then, never sleeping).
    const auto everyoneTold = [&] {
        for (const auto& listener : shared->listeners) {
            if (listener->told.load() == 0) {
                return false;
            }
        }
        return true;
    };
    // The deadline turns a lost notification into failed expectations below instead of a test that
    // hangs.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both conditions are needed: a listener counts itself as told before it removes itself, so
    // all can be told while the last removal is still pending.
    while (!(everyoneTold() && shared->advertiser.listenerCount() == 0) &&
           std::chrono::steady_clock::now() < bound) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(everyoneTold());
    EXPECT_EQ(shared->advertiser.listenerCount(), 0u);
    for (const auto& listener : shared->listeners) {
        // A listener may be picked up by several notifications before it leaves, but by each at
        // most once, so with three notifiers its count lies between one and three.
        EXPECT_LE(listener->told.load(), kNotifiers);
    }
    // The loop is uninstalled before it stops, so later code does not find a stopped loop
    // installed.
    ZLVMainLoop::install(nullptr);
    loop->stop();
}

TEST(ZLVAdvertiserWithoutLoopTest, ListenersAreToldOnTheEnginesGlobalQueue) {
    // A loop left installed by another test would defeat the case tested here, so the test stops
    // at once if there is one.
    ASSERT_EQ(ZLVMainLoop::installed(), nullptr);
    ZLVAdvertiser<Listener> advertiser;
    auto listener = std::make_shared<Listener>();
    advertiser.addListener(listener);
    advertiser.notifyAllListeners([](Listener& l) { l.heard("told"); });
    // The empty job is there only to be waited for: the check below relies on the notification
    // posted earlier having been delivered when this returns.
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    EXPECT_EQ(listener->said, std::vector<std::string>{"told"});
}

} // namespace
