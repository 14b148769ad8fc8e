/*
 * Runs small managers built on the two base templates against real worker threads, and checks
 * where their work runs, that stopping is final, and that timer ticks follow start and stop. Jobs
 * go in through dispatchSync, which returns after the job has run, so a synchronous job also
 * serves as a barrier for what was queued before it. The periodic test moves a manual clock by
 * hand instead of sleeping.
 */
#include "engine/core/__ZLVManagerBase.h"
#include "engine/core/__ZLVPeriodicManagerBase.h"

#include "engine/core/__ZLVLogger.h"

#include "AdvertiserTestSupport.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A manager that listens to another component on its own queue, as the engine's managers do.
class EchoManager : public __ZLVManagerBase<EchoManager, TestListener>, public RecordingListener {
public:
    EchoManager() : __ZLVManagerBase("Echo") {}
    // The queue must end here, while the derived part still exists: a job still running during
    // base destruction could reach members already gone.
    ~EchoManager() override { stopQueue(); }

    // shared_from_this needs an owning shared_ptr, so this is a separate call after make_shared
    // and could not be made from the constructor.
    void listenTo(__ZLVAdvertiser<TestListener>& source) {
        source.addListener(std::static_pointer_cast<TestListener>(shared_from_this()), _queue);
    }
    bool runOnQueue(const __ZLVDispatchQueue::Job& job) { return _queue->dispatchSync(job); }
};

TEST(ManagerBaseTest, ItsOwnQueueRunsItsJobsAndTheNotificationsOfWhatItListensTo) {
    TestWatchdog watchdog;
    auto manager = std::make_shared<EchoManager>();
    __ZLVAdvertiser<TestListener> source;
    manager->listenTo(source);
    source.advertiseToAllListeners([](const std::shared_ptr<TestListener>& l) { l->onValue(11); });
    std::thread::id queueThread;
    // The notification was queued first, so once this job returns the recorded call can be read
    // without further waiting.
    ASSERT_TRUE(manager->runOnQueue([&] { queueThread = std::this_thread::get_id(); }));
    const auto calls = manager->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].thread, queueThread);
    EXPECT_NE(queueThread, std::this_thread::get_id());
}

TEST(ManagerBaseTest, StopQueueEndsTheQueueForGood) {
    TestWatchdog watchdog;
    LogCapture log;
    auto manager = std::make_shared<EchoManager>();
    // Stopped from one of its own jobs, so the queue's name shows in the line.
    ASSERT_TRUE(manager->runOnQueue([&] { manager->stopQueue(); }));
    EXPECT_TRUE(log.contains("Queue (EchoQueue) is stopped from the same thread"));
    manager->stopQueue(); // from outside: waits for the worker to end
    bool ran = false;
    // A stopped queue refuses the job and returns false; it does not fall back to running it on
    // the calling thread.
    EXPECT_FALSE(manager->runOnQueue([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

// Resumes its timer in start and pauses it in stop, as the periodic managers do.
class TickingManager : public __ZLVPeriodicManagerBase<TickingManager, TestListener> {
public:
    explicit TickingManager(std::chrono::microseconds period) : __ZLVPeriodicManagerBase("Ticking", period) {}
    ~TickingManager() override { stopQueue(); }

    void start() {
        if (_queue->isTimerPaused()) {
            _queue->resumeTimer();
        }
    }
    void stop() {
        if (!_queue->isTimerPaused()) {
            _queue->pauseTimer();
        }
    }
    // Runs on the worker while the test thread reads the count, hence the atomic.
    void onTimerTick() override { ticks.fetch_add(1); }
    // Runs every tick due by now.
    void settle() {
        ASSERT_TRUE(_queue->dispatchSync([] {}));
    }

    std::atomic<int> ticks{0};
};

TEST(PeriodicManagerBaseTest, TicksOnlyWhileStarted) {
    TestWatchdog watchdog;
    ManualClock clock;
    constexpr int64_t kPeriodMs = 250;
    auto manager = std::make_shared<TickingManager>(std::chrono::milliseconds(kPeriodMs));
    // The manager begins paused, so even ten elapsed periods must leave the count at 0.
    clock.advanceMilliseconds(10 * kPeriodMs);
    manager->settle();
    EXPECT_EQ(manager->ticks.load(), 0);

    manager->start();
    for (int expected = 1; expected <= 3; ++expected) {
        clock.advanceMilliseconds(kPeriodMs);
        manager->settle();
        EXPECT_EQ(manager->ticks.load(), expected);
    }

    manager->stop();
    clock.advanceMilliseconds(10 * kPeriodMs);
    manager->settle();
    EXPECT_EQ(manager->ticks.load(), 3);
}

} // namespace
