// The timer queue's schedule, driven by a manual clock. A due tick runs before any queued job, so
// "advance the clock, then dispatchSync an empty job" returns only after every tick due by then.
#include "engine/core/__ZLVTimerDispatchQueue.h"

#include "engine/core/__ZLVLogger.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

constexpr int64_t kPeriodMs = 100;

class TimerDispatchQueueTest : public ::testing::Test {
protected:
    std::unique_ptr<__ZLVTimerDispatchQueue> makeQueue(bool running, int64_t periodMs = kPeriodMs) {
        return std::make_unique<__ZLVTimerDispatchQueue>("TimerQueue", milliseconds(periodMs), running,
                                                         [this] {
                                                             std::lock_guard lock(mutex_);
                                                             ticks_.push_back(msSinceStart());
                                                         });
    }

    // Advances the clock, then waits until the worker has run every tick due by then.
    void advanceAndSettle(__ZLVTimerDispatchQueue& queue, int64_t ms) {
        clock.advanceMilliseconds(ms);
        ASSERT_TRUE(queue.dispatchSync([] {}));
    }

    // Monotonic milliseconds since the test began.
    int64_t msSinceStart() const { return (clock.steadyMicroseconds() - start_) / 1000; }

    std::vector<int64_t> ticks() {
        std::lock_guard lock(mutex_);
        return ticks_;
    }

    // First, so that it also bounds the queues' destruction: no fault may hang the test.
    TestWatchdog watchdog;
    ManualClock clock;
    LogCapture log;

private:
    const int64_t start_ = clock.steadyMicroseconds();
    std::mutex mutex_;
    std::vector<int64_t> ticks_;
};

TEST_F(TimerDispatchQueueTest, TheFirstTickComesOnePeriodAfterConstruction) {
    auto queue = makeQueue(true);
    advanceAndSettle(*queue, kPeriodMs - 1);
    EXPECT_TRUE(ticks().empty());
    advanceAndSettle(*queue, 1);
    EXPECT_EQ(ticks(), (std::vector<int64_t>{100}));
    advanceAndSettle(*queue, kPeriodMs);
    EXPECT_EQ(ticks(), (std::vector<int64_t>{100, 200}));
}

TEST_F(TimerDispatchQueueTest, ALongJobDelaysTheNextTickAndMissedTicksAreNotMadeUp) {
    auto queue = makeQueue(true);
    advanceAndSettle(*queue, 100); // the tick at T = 100
    clock.advanceMilliseconds(1);
    // A job that runs from T + 1 to T + 351.
    queue->dispatch([this] { clock.advanceMilliseconds(350); });
    ASSERT_TRUE(queue->dispatchSync([] {}));
    EXPECT_EQ(ticks(), (std::vector<int64_t>{100, 451})); // one tick right after the job
    advanceAndSettle(*queue, 48);                         // T + 399
    EXPECT_EQ(ticks(), (std::vector<int64_t>{100, 451}));
    advanceAndSettle(*queue, 1); // T + 400: back on the schedule, T + 200 and T + 300 not made up
    EXPECT_EQ(ticks(), (std::vector<int64_t>{100, 451, 500}));

    // A jump of several periods at once also gives one tick, then the schedule goes on by whole periods.
    advanceAndSettle(*queue, 1050); // 1550
    advanceAndSettle(*queue, 49);   // 1599
    EXPECT_EQ(ticks(), (std::vector<int64_t>{100, 451, 500, 1550}));
    advanceAndSettle(*queue, 1); // 1600
    EXPECT_EQ(ticks(), (std::vector<int64_t>{100, 451, 500, 1550, 1600}));
}

TEST_F(TimerDispatchQueueTest, APausedTimerNeverTicksUntilResumedAndStillRunsJobs) {
    auto queue = makeQueue(false);
    EXPECT_TRUE(queue->isTimerPaused());
    bool jobRan = false;
    queue->dispatch([&] { jobRan = true; });
    advanceAndSettle(*queue, 10 * kPeriodMs);
    EXPECT_TRUE(jobRan);
    EXPECT_TRUE(ticks().empty());

    queue->resumeTimer(); // at 1000: the first tick comes one period later
    EXPECT_FALSE(queue->isTimerPaused());
    advanceAndSettle(*queue, kPeriodMs - 1);
    EXPECT_TRUE(ticks().empty());
    advanceAndSettle(*queue, 1);
    EXPECT_EQ(ticks(), (std::vector<int64_t>{1100}));

    queue->pauseTimer();
    EXPECT_TRUE(queue->isTimerPaused());
    advanceAndSettle(*queue, 5 * kPeriodMs);
    EXPECT_EQ(ticks(), (std::vector<int64_t>{1100}));
    jobRan = false;
    EXPECT_TRUE(queue->dispatchSync([&] { jobRan = true; }));
    EXPECT_TRUE(jobRan);

    queue->resumeTimer(); // at 1600
    advanceAndSettle(*queue, kPeriodMs);
    EXPECT_EQ(ticks(), (std::vector<int64_t>{1100, 1700}));
}

TEST_F(TimerDispatchQueueTest, ResumeTimerWaitsForItsJobAndChangesNothingOnAStoppedQueue) {
    auto queue = makeQueue(false);
    // From a job of the same queue it resumes at once.
    bool pausedAfterResume = true;
    ASSERT_TRUE(queue->dispatchSync([&] {
        queue->resumeTimer();
        pausedAfterResume = queue->isTimerPaused();
    }));
    EXPECT_FALSE(pausedAfterResume);

    auto stopped = makeQueue(false);
    stopped->stop();
    stopped->resumeTimer();
    EXPECT_TRUE(stopped->isTimerPaused());
}

TEST_F(TimerDispatchQueueTest, SetTimerPeriodRestartsTheCountdownFromWhenItApplies) {
    auto queue = makeQueue(true);
    advanceAndSettle(*queue, 50);
    queue->setTimerPeriod(milliseconds(300));
    advanceAndSettle(*queue, 0); // applied at 50
    advanceAndSettle(*queue, 299);
    EXPECT_TRUE(ticks().empty());
    advanceAndSettle(*queue, 1);
    EXPECT_EQ(ticks(), (std::vector<int64_t>{350}));
    advanceAndSettle(*queue, 300);
    EXPECT_EQ(ticks(), (std::vector<int64_t>{350, 650}));
}

TEST_F(TimerDispatchQueueTest, SteppingTheWallClockNeitherStopsNorBunchesTicks) {
    auto queue = makeQueue(true);
    clock.stepSystemClock(-3'600'000'000LL); // an hour back
    advanceAndSettle(*queue, kPeriodMs);
    clock.stepSystemClock(7'200'000'000LL); // two hours forward
    advanceAndSettle(*queue, kPeriodMs);
    EXPECT_EQ(ticks(), (std::vector<int64_t>{100, 200}));
}

TEST_F(TimerDispatchQueueTest, AFailingTickIsLoggedAndTheScheduleGoesOn) {
    __ZLVTimerDispatchQueue queue("Failing", milliseconds(kPeriodMs), true,
                                  [] { throw std::runtime_error("tick failed"); });
    const std::string line =
        std::string(__ZLVLogger::levelName(__ZLVLogger::kError)) + "] An exception occurred: tick failed";
    advanceAndSettle(queue, kPeriodMs);
    EXPECT_EQ(log.count(line), 1u);
    advanceAndSettle(queue, kPeriodMs / 2); // not retried before the next period
    EXPECT_EQ(log.count(line), 1u);
    advanceAndSettle(queue, kPeriodMs / 2);
    EXPECT_EQ(log.count(line), 2u);
}

TEST_F(TimerDispatchQueueTest, APeriodOfZeroOrLessNeverFallsDue) {
    for (const int64_t periodMs : {0, -100}) {
        SCOPED_TRACE(periodMs);
        auto queue = makeQueue(true, periodMs);
        advanceAndSettle(*queue, 1000);
        EXPECT_TRUE(ticks().empty());
    }
    auto queue = makeQueue(true); // at 2000
    queue->setTimerPeriod(milliseconds(0));
    advanceAndSettle(*queue, 0);
    advanceAndSettle(*queue, 1000);
    EXPECT_TRUE(ticks().empty());
    queue->setTimerPeriod(milliseconds(kPeriodMs));
    advanceAndSettle(*queue, 0); // applied at 3000
    advanceAndSettle(*queue, kPeriodMs);
    EXPECT_EQ(ticks(), (std::vector<int64_t>{3100}));
}

} // namespace
