// Behaviour shared by every kind of dispatch queue, then what is particular to the concurrent and the
// process-wide queue. The timer queue's schedule has a file of its own.
#include "engine/core/__ZLVConcurrentDispatchQueue.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Job = __ZLVDispatchQueue::Job;

// The end of a log line: "<level name>] <message>".
std::string logged(int level, const std::string& message) {
    return std::string(__ZLVLogger::levelName(level)) + "] " + message;
}

struct QueueKind {
    const char* label;
    unsigned workers;
    // Serial and timer queues run dispatchSync from their own thread in place and log a stop from it.
    bool serial;
    int timeoutLevel;
    const char* timeoutMessage;
    std::shared_ptr<__ZLVDispatchQueue> (*make)(const std::string& name);
};

const QueueKind kKinds[] = {
    {"Serial", 1, true, __ZLVLogger::kWarning, "dispatchSync timed out, underlying thread is stopped",
     [](const std::string& name) -> std::shared_ptr<__ZLVDispatchQueue> {
         return std::make_shared<__ZLVSerialDispatchQueue>(name);
     }},
    {"Concurrent", 3, false, __ZLVLogger::kError, "dispatchSync timed out, underlying threads are stopped",
     [](const std::string& name) -> std::shared_ptr<__ZLVDispatchQueue> {
         return std::make_shared<__ZLVConcurrentDispatchQueue>(name, 3);
     }},
    // Paused, so that its worker waits on the job list alone, like the others.
    {"Timer", 1, true, __ZLVLogger::kWarning, "dispatchSync timed out, underlying thread is stopped",
     [](const std::string& name) -> std::shared_ptr<__ZLVDispatchQueue> {
         return std::make_shared<__ZLVTimerDispatchQueue>(name, std::chrono::milliseconds(100), false, [] {});
     }},
};

class DispatchQueueKindTest : public ::testing::TestWithParam<QueueKind> {
protected:
    const QueueKind& kind() const { return GetParam(); }

    // Occupies every worker with a job that waits for `release`, then stops the queue from inside (so that
    // no worker takes another job).
    void occupyWorkersUntilTheyStopTheQueue() {
        std::latch entered(kind().workers);
        for (unsigned i = 0; i < kind().workers; ++i) {
            queue->dispatch([this, &entered, target = queue.get()] {
                entered.count_down();
                go.wait();
                target->stop();
                stopCallsReturned.fetch_add(1);
            });
        }
        entered.wait();
    }

    // First, so that it also bounds the queue's destruction: no fault may hang the test.
    TestWatchdog watchdog;
    ManualClock clock;
    LogCapture log;
    std::shared_ptr<__ZLVDispatchQueue> queue = kind().make("TestQueue");
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    std::atomic<unsigned> stopCallsReturned{0};
};

TEST_P(DispatchQueueKindTest, JobsRunOnTheQueuesOwnThreads) {
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 20; ++i) {
        queue->dispatch([&] {
            std::lock_guard lock(mutex);
            threads.push_back(std::this_thread::get_id());
        });
    }
    ASSERT_TRUE(queue->dispatchSync([] {}));
    queue->stop(); // the concurrent queue's workers may still be in the last jobs
    ASSERT_EQ(threads.size(), 20u);
    for (const auto& id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST_P(DispatchQueueKindTest, AFailingJobIsLoggedAndTheQueueGoesOn) {
    struct Case {
        Job job;
        std::string line;
    };
    const Case cases[] = {
        {[] { throw std::runtime_error("boom"); },
         logged(__ZLVLogger::kError, "An exception occurred: boom")},
        {[] { throw 42; }, logged(__ZLVLogger::kError, "An unknown exception occurred")},
        {Job(), logged(__ZLVLogger::kError, "An exception occurred: bad_function_call")},
    };
    for (const auto& c : cases) {
        queue->dispatch(c.job);
    }
    EXPECT_TRUE(queue->dispatchSync([] {}));
    queue->stop(); // every job above was taken before the last one, and is finished when stop returns
    for (const auto& c : cases) {
        EXPECT_EQ(log.count(c.line), 1u) << c.line;
    }
}

TEST_P(DispatchQueueKindTest, DispatchSyncOfAFailingJobReleasesTheCallerWithFalse) {
    EXPECT_FALSE(queue->dispatchSync([] { throw std::runtime_error("bad job"); }));
    EXPECT_FALSE(queue->dispatchSync([] { throw 1; }));
    EXPECT_FALSE(queue->dispatchSync(Job()));
    EXPECT_TRUE(log.contains("An exception occurred: bad job"));
    EXPECT_TRUE(log.contains("An unknown exception occurred"));
    EXPECT_TRUE(queue->dispatchSync([] {}));
}

TEST_P(DispatchQueueKindTest, AStoppedQueueRunsNothingAndSaysNothing) {
    queue->stop();
    queue->stop();
    bool ran = false;
    EXPECT_FALSE(queue->dispatchSync([&] { ran = true; }));
    // A new thread may be given the ended worker's thread id; it is no worker of the queue all the same.
    std::thread([&] { EXPECT_FALSE(queue->dispatchSync([&] { ran = true; })); }).join();
    queue->dispatch([&] { ran = true; });
    queue->dispatch(Job([&] { ran = true; }));
    queue.reset();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.lines().empty());
}

TEST_P(DispatchQueueKindTest, StopFromTheQueuesOwnThreadReturnsAndQueuedJobsNeverRun) {
    occupyWorkersUntilTheyStopTheQueue();
    std::atomic<bool> queuedJobRan{false};
    queue->dispatch([&] { queuedJobRan = true; });
    release.set_value();
    queue->stop(); // joins the workers: each ends once its job in hand returns
    EXPECT_EQ(stopCallsReturned.load(), kind().workers);
    EXPECT_FALSE(queuedJobRan.load());
    const auto stopMessage =
        logged(__ZLVLogger::kError,
               "Queue (TestQueue) is stopped from the same thread. Join will cause a deadlock!");
    EXPECT_EQ(log.count(stopMessage), kind().serial ? 1u : 0u);
}

TEST_P(DispatchQueueKindTest, DispatchSyncWaitingOnAQueueThatStopsReturnsFalse) {
    occupyWorkersUntilTheyStopTheQueue();
    std::atomic<bool> ran{false};
    auto waiter = std::async(std::launch::async,
                             [&, target = queue.get()] { return target->dispatchSync([&] { ran = true; }); });
    ASSERT_TRUE(clock.awaitWaitCalls(1)); // the caller waits in its first one-second slice
    release.set_value();
    queue->stop();                                               // every worker has ended when it returns
    clock.advance(__ZLVDispatchWorkers::kSyncSliceMicroseconds); // the slice ends
    EXPECT_FALSE(waiter.get());
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(log.count(logged(kind().timeoutLevel, kind().timeoutMessage)), 1u);
}

TEST_P(DispatchQueueKindTest, DispatchSyncFromTheQueuesOwnJobDoesNotDeadlock) {
    std::vector<std::string> steps;
    std::thread::id outerThread;
    std::thread::id innerThread;
    EXPECT_TRUE(queue->dispatchSync([&] {
        outerThread = std::this_thread::get_id();
        steps.push_back("outer starts");
        EXPECT_TRUE(queue->dispatchSync([&] {
            innerThread = std::this_thread::get_id();
            steps.push_back("inner");
        }));
        steps.push_back("outer ends");
    }));
    EXPECT_EQ(steps, (std::vector<std::string>{"outer starts", "inner", "outer ends"}));
    // The serial kinds run the inner job in place; the concurrent queue hands it to another worker.
    EXPECT_EQ(innerThread == outerThread, kind().serial);
}

TEST_P(DispatchQueueKindTest, AQueueReleasedByItsOwnLastJobEndsCleanly) {
    // The last reference to the queue goes with a job on that very queue, as when a manager is let go
    // inside one of its own notifications.
    struct LastReference {
        std::shared_ptr<__ZLVDispatchQueue> queue;
        std::promise<void> gone;
        ~LastReference() {
            queue.reset();
            gone.set_value();
        }
    };
    auto holder = std::make_shared<LastReference>();
    holder->queue = queue;
    auto gone = holder->gone.get_future();
    // The job waits until it holds the last reference.
    queue->dispatch([holder = std::move(holder), go = go] { go.wait(); });
    queue.reset();
    release.set_value();
    gone.wait();
    EXPECT_EQ(log.count("Queue (TestQueue) is stopped from the same thread"), kind().serial ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DispatchQueueKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SerialDispatchQueueTest, RunsJobsOneAtATimeInQueueOrder) {
    TestWatchdog watchdog;
    __ZLVSerialDispatchQueue queue("Serial");
    std::vector<int> order;
    std::atomic<int> running{0};
    bool overlapped = false;
    for (int i = 0; i < 100; ++i) {
        queue.dispatch([&, i] {
            overlapped |= running.fetch_add(1) != 0;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    ASSERT_TRUE(queue.dispatchSync([] {}));
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[i], i);
    }
}

TEST(ConcurrentDispatchQueueTest, RunsAsManyJobsAtOnceAsItHasThreads) {
    TestWatchdog watchdog;
    constexpr unsigned kThreads = 4;
    __ZLVConcurrentDispatchQueue queue("Pool", kThreads);
    // Each job waits until all have started: this only ends when kThreads jobs run at the same time.
    std::latch allRunning(kThreads);
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    for (unsigned i = 0; i < kThreads; ++i) {
        queue.dispatch([&] {
            allRunning.arrive_and_wait();
            std::lock_guard lock(mutex);
            threads.push_back(std::this_thread::get_id());
        });
    }
    allRunning.wait();
    queue.stop();
    std::sort(threads.begin(), threads.end());
    EXPECT_EQ(std::unique(threads.begin(), threads.end()) - threads.begin(), kThreads);
}

TEST(ConcurrentDispatchQueueTest, OneThreadWorksButLogsThatASerialQueueFitsBetter) {
    TestWatchdog watchdog;
    LogCapture log;
    __ZLVConcurrentDispatchQueue queue("Single", 1);
    EXPECT_EQ(log.count(logged(__ZLVLogger::kError, "Creating ConcurrentDispatchQueue with single thread, "
                                                    "better to use SerialDispatchQueue!")),
              1u);
    std::vector<int> order;
    for (int i = 0; i < 10; ++i) {
        queue.dispatch([&order, i] { order.push_back(i); });
    }
    EXPECT_TRUE(queue.dispatchSync([] {}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(GlobalDispatchQueueTest, IsOneSerialQueueCreatedOnFirstUse) {
    TestWatchdog watchdog;
    __ZLVSerialDispatchQueue& queue = __ZLVGlobalDispatchQueue::instance();
    EXPECT_EQ(&queue, &__ZLVGlobalDispatchQueue::instance());

    std::thread::id queueThread;
    ASSERT_TRUE(queue.dispatchSync([&] { queueThread = std::this_thread::get_id(); }));
    std::thread::id dispatchedThread;
    __ZLVGlobalDispatchQueue::dispatch([&] { dispatchedThread = std::this_thread::get_id(); });
    ASSERT_TRUE(queue.dispatchSync([] {}));
    EXPECT_EQ(dispatchedThread, queueThread);
    EXPECT_NE(queueThread, std::this_thread::get_id());
}

} // namespace
