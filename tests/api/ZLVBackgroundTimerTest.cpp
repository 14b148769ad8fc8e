// The background timer on a main loop in test mode: its calls at creation and every interval on the
// loop's clock, and how it stops.
#include "api/ZLVBackgroundTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "TestModeMainLoop.h"
#include "support/LogCapture.h"

namespace {

class ZLVBackgroundTimerTest : public TestModeMainLoop {
protected:
    // A callback that notes the loop's time of each call.
    ZLVBackgroundTimer::Callback note() {
        return [this] { calls.push_back(elapsed()); };
    }

    std::vector<double> calls;
};

TEST_F(ZLVBackgroundTimerTest, RunsAtOnceAndEveryIntervalUntilInvalidated) {
    const auto timer = ZLVBackgroundTimer::scheduledTimerWithInterval(2, note());
    ASSERT_NE(timer, nullptr);
    loop->runUntilIdle();
    loop->advance(1.5);
    EXPECT_EQ(calls, (std::vector<double>{0}));
    loop->advance(0.5);
    loop->advance(2);
    EXPECT_EQ(calls, (std::vector<double>{0, 2, 4}));

    timer->invalidate();
    timer->invalidate(); // harmless
    loop->advance(10);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ZLVBackgroundTimerTest, AFractionOfASecondKeepsItsPace) {
    const auto timer = ZLVBackgroundTimer::scheduledTimerWithInterval(0.25, note());
    ASSERT_NE(timer, nullptr);
    loop->advance(1);
    EXPECT_EQ(calls, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
}

TEST_F(ZLVBackgroundTimerTest, EndsWithItsObjectAndMayStopItselfFromItsCallback) {
    {
        const auto timer = ZLVBackgroundTimer::scheduledTimerWithInterval(1, note());
        loop->advance(1);
    }
    loop->advance(5);
    EXPECT_EQ(calls, (std::vector<double>{0, 1}));

    calls.clear();
    std::shared_ptr<ZLVBackgroundTimer> selfStopping;
    selfStopping = ZLVBackgroundTimer::scheduledTimerWithInterval(1, [&] {
        calls.push_back(elapsed());
        if (calls.size() == 2) {
            selfStopping->invalidate();
        }
    });
    loop->advance(5);
    EXPECT_EQ(calls, (std::vector<double>{6, 7}));
}

TEST_F(ZLVBackgroundTimerTest, AnIntervalThatWouldSpinIsRefused) {
    LogCapture capture;
    const double refused[] = {0, -2, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    for (const double interval : refused) {
        SCOPED_TRACE(interval);
        capture.clear();
        EXPECT_EQ(ZLVBackgroundTimer::scheduledTimerWithInterval(interval, note()), nullptr);
        EXPECT_EQ(capture.count("WARNING] Background timer interval"), 1u);
    }
    loop->advance(3);
    EXPECT_TRUE(calls.empty());
}

TEST(ZLVBackgroundTimerWithoutLoopTest, GivesNoneWithAWarning) {
    ASSERT_EQ(ZLVMainLoop::installed(), nullptr);
    LogCapture capture;
    EXPECT_EQ(ZLVBackgroundTimer::scheduledTimerWithInterval(1, [] {}), nullptr);
    EXPECT_TRUE(capture.contains("No main loop is installed, no background timer"));
}

} // namespace
