/*
 * Exercises how an advertiser registers listeners and delivers notifications: on the queue given
 * at registration, on the process-wide queue when there is none or it has been released, or
 * directly on the calling thread. The tests register recording listeners, advertise a callable,
 * drain the queues involved and then compare the recorded calls by value and thread. Draining has
 * to come first because queued delivery is asynchronous, and a count read too early could miss a
 * call. The pairs returned by addListener and removeListener hold whether the call took effect and
 * how many entries are registered afterwards.
 */
#include "engine/core/__ZLVAdvertiser.h"

#include "engine/core/__ZLVSerialDispatchQueue.h"

#include "AdvertiserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

using Advertiser = __ZLVAdvertiser<TestListener>;
using Result = Advertiser::Result;

// Each call makes a separate queue, and the test that holds the returned pointer decides how long
// the queue lives.
std::shared_ptr<__ZLVDispatchQueue> makeQueue() {
    return std::make_shared<__ZLVSerialDispatchQueue>("ListenerQueue");
}

TEST(AdvertiserTest, NotificationsRunOnTheListenersQueueOrElseOnTheProcessWideQueue) {
    enum class Given { liveQueue, noQueue, releasedQueue };
    struct Case {
        const char* what;
        Given given;
    };
    const Case cases[] = {
        {"live queue", Given::liveQueue},
        {"no queue", Given::noQueue},
        {"queue released since", Given::releasedQueue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Advertiser advertiser;
        auto listener = std::make_shared<RecordingListener>();
        // nullptr converts to the shared_ptr type of the other branch, so queue is a shared_ptr in
        // all three cases.
        auto queue = c.given == Given::noQueue ? nullptr : makeQueue();
        EXPECT_EQ(advertiser.addListener(listener, queue), Result(true, 1));
        if (c.given == Given::releasedQueue) {
            // This drops the test's own reference; the advertiser is expected not to keep the
            // queue alive, so delivery must fall back to the process-wide queue.
            queue.reset();
        }
        advertiser.advertiseToAllListeners([](const std::shared_ptr<TestListener>& l) { l->onValue(7); });
        // The pointer is null both when no queue was given and when it was released, so this one
        // check picks the queue to drain and the thread to expect.
        const auto expectedThread = queue ? settle(*queue) : settleGlobalQueue();
        const auto calls = listener->calls();
        // A fatal assertion is needed here because calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].value, 7);
        EXPECT_EQ(calls[0].thread, expectedThread);
    }
}

TEST(AdvertiserTest, TheCallableMayTakeAPlainPointer) {
    Advertiser advertiser;
    auto listener = std::make_shared<RecordingListener>();
    auto queue = makeQueue();
    advertiser.addListener(listener, queue);
    const TestListener* received = nullptr;
    // The lambda writes to a local variable from the queue's thread, so the queue must be settled
    // before received is read or goes out of scope.
    advertiser.advertiseToAllListeners([&](TestListener* l) {
        received = l;
        l->onValue(3);
    });
    settle(*queue);
    EXPECT_EQ(received, listener.get());
    EXPECT_EQ(listener->calls().size(), 1u);
}

TEST(AdvertiserTest, ASecondRegistrationIsRefusedAndKeepsTheFirstQueue) {
    Advertiser advertiser;
    auto listener = std::make_shared<RecordingListener>();
    auto first = makeQueue();
    auto second = makeQueue();
    EXPECT_EQ(advertiser.addListener(listener, first), Result(true, 1));
    // A refused registration still reports the current count, and neither another queue nor a null
    // one replaces the first.
    EXPECT_EQ(advertiser.addListener(listener, second), Result(false, 1));
    EXPECT_EQ(advertiser.addListener(listener, nullptr), Result(false, 1));
    advertiser.advertiseToAllListeners([](const std::shared_ptr<TestListener>& l) { l->onValue(1); });
    const auto firstThread = settle(*first);
    // The other two queues are drained as well, so that a stray second delivery on either would
    // show up in the call count.
    settle(*second);
    settleGlobalQueue();
    const auto calls = listener->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].thread, firstThread);
}

TEST(AdvertiserTest, RemovalReportsWhetherAnEntryWentAndTheCountLeft) {
    Advertiser advertiser;
    auto a = std::make_shared<RecordingListener>();
    auto b = std::make_shared<RecordingListener>();
    auto stranger = std::make_shared<RecordingListener>();
    advertiser.addListener(a, nullptr);
    advertiser.addListener(b, nullptr);
    // Removing a listener that was never added leaves both entries in place.
    EXPECT_EQ(advertiser.removeListener(stranger), Result(false, 2));
    EXPECT_EQ(advertiser.removeListener(a), Result(true, 1));
    EXPECT_EQ(advertiser.removeListener(a), Result(false, 1));
    advertiser.advertiseToAllListeners([](const std::shared_ptr<TestListener>& l) { l->onValue(2); });
    settleGlobalQueue();
    EXPECT_TRUE(a->calls().empty());
    EXPECT_EQ(b->calls().size(), 1u);
    EXPECT_EQ(advertiser.removeListener(b), Result(true, 0));
}

TEST(AdvertiserTest, AListenerThatIsGoneIsSkippedButItsEntryStillCounts) {
    Advertiser advertiser;
    auto kept = std::make_shared<RecordingListener>();
    auto gone = std::make_shared<RecordingListener>();
    advertiser.addListener(kept, nullptr);
    advertiser.addListener(gone, makeQueue()); // that queue goes too
    std::weak_ptr<RecordingListener> watch = gone;
    gone.reset();
    // The advertiser must not own its listeners; if it did, this one would still be alive and the
    // steps below would not test a gone listener.
    ASSERT_TRUE(watch.expired());
    int calls = 0;
    advertiser.advertiseToAllListeners([&](const std::shared_ptr<TestListener>& l) {
        // Counting inside the callable shows that it is not invoked at all for the gone listener,
        // which the calls recorded by kept could not prove.
        ++calls;
        l->onValue(5);
    });
    settleGlobalQueue();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kept->calls().size(), 1u);
    // The count of 3 is made up of kept, the entry of the gone listener and the one added here, so
    // advertising did not purge the stale entry.
    EXPECT_EQ(advertiser.addListener(std::make_shared<RecordingListener>(), nullptr).second, 3u);
}

TEST(AdvertiserTest, ANewListenerAtTheAddressOfAGoneOneTakesOverItsEntry) {
    // Both listeners live in the same storage, as the allocator may well arrange by itself.
    alignas(RecordingListener) std::byte storage[sizeof(RecordingListener)];
    // The deleter runs just the destructor, because the memory is a local array and must not be
    // freed; only one listener may live in it at a time.
    auto makeInStorage = [&] {
        return std::shared_ptr<RecordingListener>(new (storage) RecordingListener,
                                                  [](RecordingListener* l) { l->~RecordingListener(); });
    };
    Advertiser advertiser;
    auto oldQueue = makeQueue();
    auto first = makeInStorage();
    EXPECT_EQ(advertiser.addListener(first, oldQueue), Result(true, 1));
    // The first listener has to be destroyed before the next one is constructed in the same bytes.
    first.reset();

    auto second = makeInStorage();
    // The address matches the old entry, yet the result is true because that entry's listener is
    // gone; the count stays 1 since the entry is replaced, not added to.
    EXPECT_EQ(advertiser.addListener(second, nullptr), Result(true, 1));
    // The entry now belongs to a living listener, so this is an ordinary duplicate and the null
    // queue stays in force.
    EXPECT_EQ(advertiser.addListener(second, oldQueue), Result(false, 1));
    advertiser.advertiseToAllListeners([](const std::shared_ptr<TestListener>& l) { l->onValue(9); });
    // The old queue is drained too, so a delivery that still used it would be counted.
    settle(*oldQueue);
    const auto globalThread = settleGlobalQueue();
    const auto calls = second->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].thread, globalThread); // with the queue of the new registration
    EXPECT_EQ(advertiser.removeListener(second), Result(true, 0));
}

TEST(AdvertiserTest, ANotificationForAStoppedQueueIsDropped) {
    Advertiser advertiser;
    auto listener = std::make_shared<RecordingListener>();
    auto queue = makeQueue();
    advertiser.addListener(listener, queue);
    // The queue is stopped but still alive, unlike a released one, so there must be no fallback to
    // the process-wide queue.
    queue->stop();
    advertiser.advertiseToAllListeners([](const std::shared_ptr<TestListener>& l) { l->onValue(4); });
    advertiser.advertiseToListener(listener, [](const std::shared_ptr<TestListener>& l) { l->onValue(4); });
    // Draining the process-wide queue gives a wrongly redirected notification the chance to be
    // recorded before the check.
    settleGlobalQueue();
    EXPECT_TRUE(listener->calls().empty()); // the stopped queue's worker has ended: it never runs
}

TEST(AdvertiserTest, AdvertiseToListenerUsesItsQueueAndReachesEvenAnUnregisteredListener) {
    Advertiser advertiser;
    auto registered = std::make_shared<RecordingListener>();
    auto other = std::make_shared<RecordingListener>();
    auto stranger = std::make_shared<RecordingListener>();
    auto queue = makeQueue();
    advertiser.addListener(registered, queue);
    advertiser.addListener(other, queue);
    const auto notify = [](const std::shared_ptr<TestListener>& l) { l->onValue(6); };
    advertiser.advertiseToListener(registered, notify);
    // The stranger has no entry and therefore no queue of its own, so its call runs on the
    // process-wide queue.
    advertiser.advertiseToListener(stranger, notify);
    const auto queueThread = settle(*queue);
    const auto globalThread = settleGlobalQueue();
    ASSERT_EQ(registered->calls().size(), 1u);
    EXPECT_EQ(registered->calls()[0].thread, queueThread);
    // This listener shares the queue with the registered one, so an empty record shows that the
    // call is aimed at the listener and not at the queue.
    EXPECT_TRUE(other->calls().empty());
    ASSERT_EQ(stranger->calls().size(), 1u);
    EXPECT_EQ(stranger->calls()[0].thread, globalThread);
}

TEST(AdvertiserTest, AdvertiseDirectlyCallsListenersWithoutALiveQueueBeforeReturning) {
    Advertiser advertiser;
    auto direct = std::make_shared<RecordingListener>();
    auto orphaned = std::make_shared<RecordingListener>();
    auto queued = std::make_shared<RecordingListener>();
    auto queue = makeQueue();
    advertiser.addListener(direct, nullptr);
    advertiser.addListener(orphaned, makeQueue()); // its queue is released at once
    advertiser.addListener(queued, queue);
    advertiser.advertiseToAllListenersDirectly([](const std::shared_ptr<TestListener>& l) { l->onValue(8); });
    // Nothing is settled before this loop on purpose: these calls must already have been made, on
    // this thread, when the method returns.
    for (const auto& listener : {direct, orphaned}) {
        const auto calls = listener->calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    }
    // A listener with a live queue is still called through it, even by the direct form.
    const auto queueThread = settle(*queue);
    ASSERT_EQ(queued->calls().size(), 1u);
    EXPECT_EQ(queued->calls()[0].thread, queueThread);
}

TEST(AdvertiserTest, AmongConcurrentRegistrationsExactlyOneSeesTheFirstEntry) {
    constexpr size_t kThreads = 8;
    Advertiser advertiser;
    // The vector keeps the listeners alive throughout, so no address is reused and each
    // registration adds a new entry.
    std::vector<std::shared_ptr<TestListener>> listeners;
    for (size_t i = 0; i < kThreads; ++i) {
        listeners.push_back(std::make_shared<RecordingListener>());
    }
    std::vector<size_t> counts(kThreads);
    {
        // Leaving the inner block joins the jthreads, so the counts are complete before they are
        // sorted; each thread writes its own element and needs no lock.
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < kThreads; ++i) {
            threads.emplace_back(
                [&, i] { counts[i] = advertiser.addListener(listeners[i], nullptr).second; });
        }
    }
    std::sort(counts.begin(), counts.end());
    for (size_t i = 0; i < kThreads; ++i) {
        // The sorted counts must be exactly 1 to 8. If adding and counting were not one atomic
        // step, two threads could both see 2, say, and the sequence would have a duplicate and a
        // gap.
        EXPECT_EQ(counts[i], i + 1);
    }
}

} // namespace
