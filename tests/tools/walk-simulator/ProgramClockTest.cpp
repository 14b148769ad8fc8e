// The clock and main loop a program runs on: at virtual pace the installed clock moves in equal steps,
// each followed by the keep-up, never faster than the speed limit, and the main loop's timers keep its
// time; at real pace the system clock stays and the main loop runs all the same.
#include "tools/walk-simulator/ProgramClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/__ZLVClock.h"
#include "platform/mainloop/ZLVMainLoop.h"

namespace {

using walk_simulator::ProgramClock;

// Monotonic seconds of the installed clock at each call, until `wanted` calls were made.
class ProgramClockMoments {
public:
    explicit ProgramClockMoments(size_t wanted) : _wanted(wanted) {}
    void record(double seconds) {
        std::lock_guard lock(_mutex);
        if (_moments.size() < _wanted) {
            _moments.push_back(seconds);
        }
        _changed.notify_all();
    }
    // Waits (60 s at most) for the wanted calls.
    std::vector<double> wait() {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, std::chrono::seconds(60), [&] { return _moments.size() >= _wanted; });
        return _moments;
    }

private:
    const size_t _wanted;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<double> _moments;
};

TEST(ProgramClockTest, AtVirtualPaceTheClockMovesInEqualStepsWithinTheSpeedLimit) {
    const double realWall =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto realStart = std::chrono::steady_clock::now();
    ProgramClock clock(ProgramClock::Pace::Virtual);
    EXPECT_NEAR(clock.wallSeconds(), realWall, 5.0) << "the virtual wall time starts at the real one";

    const auto moves = std::make_shared<ProgramClockMoments>(100);
    clock.setKeepUp([moves, &clock] { moves->record(clock.monotonicSeconds()); });
    const auto moments = moves->wait();
    clock.setKeepUp({});
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    ASSERT_EQ(moments.size(), 100u);
    for (size_t i = 1; i < moments.size(); ++i) {
        EXPECT_NEAR(moments[i] - moments[i - 1], ProgramClock::kVirtualStepSeconds, 1e-9) << "move " << i;
    }
    EXPECT_LE(moments.back() - moments.front(), ProgramClock::kMaximumSpeed * realSeconds);

    // The main loop runs on the program's clock: a delayed task runs once its virtual delay is over,
    // also after a pause.
    const auto loop = ZLVMainLoop::installed();
    ASSERT_TRUE(loop);
    // Compared in the clock's own whole microseconds: in seconds, 3.22 + 1.0 comes out above 4.22.
    const auto ran = std::make_shared<ProgramClockMoments>(1);
    clock.pause();
    const int64_t posted = __ZLVClock::current().steadyMicroseconds();
    loop->postAfter(1.0,
                    [ran] { ran->record(static_cast<double>(__ZLVClock::current().steadyMicroseconds())); });
    clock.resume();
    const auto run = ran->wait();
    ASSERT_EQ(run.size(), 1u);
    EXPECT_GE(static_cast<int64_t>(run.front()), posted + 1'000'000);
}

TEST(ProgramClockTest, AtRealPaceTheSystemClockStaysAndTheMainLoopRuns) {
    const __ZLVClock* const system = &__ZLVClock::current();
    ProgramClock clock(ProgramClock::Pace::Real);
    EXPECT_EQ(&__ZLVClock::current(), system);
    const double steady =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(clock.monotonicSeconds(), steady, 1.0);

    bool keptUp = false;
    clock.setKeepUp([&keptUp] { keptUp = true; });
    clock.pause();
    clock.resume();
    const auto loop = ZLVMainLoop::installed();
    ASSERT_TRUE(loop);
    bool ran = false;
    EXPECT_TRUE(loop->runSync([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(keptUp);
    EXPECT_EQ(clock.missedMoves(), 0u);
}

TEST(ProgramClockTest, TheEndUninstallsTheClockAndTheMainLoop) {
    const __ZLVClock* const system = &__ZLVClock::current();
    for (const auto pace : {ProgramClock::Pace::Virtual, ProgramClock::Pace::Real}) {
        {
            ProgramClock clock(pace);
            EXPECT_TRUE(ZLVMainLoop::installed());
        }
        EXPECT_EQ(&__ZLVClock::current(), system);
        EXPECT_FALSE(ZLVMainLoop::installed());
    }
}

} // namespace
