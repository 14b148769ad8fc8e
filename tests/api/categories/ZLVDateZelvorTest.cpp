// Dates from ticks since year 1 and the current time, on a clock the test sets.
#include "api/categories/ZLVDateZelvor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "engine/core/__ZLVClock.h"
#include "support/ManualClock.h"

namespace {

using namespace std::chrono;

// Milliseconds from 0001-01-01 to 1970-01-01: 719162 days (the proleptic Gregorian count every
// calendar library agrees on).
constexpr int64_t kYearOneToEpochMs = 719162LL * 86400 * 1000;

// Each case gives ticks and the instant they must name. The 2024 case works out as 738945 - 719162
// = 19783 days after 1970-01-01, which is 2024-03-01, plus one millisecond. The last two cases
// test the edges of the 64-bit count. Taking the offset from the largest ticks still fits, while
// taking it from the smallest would overflow, so the result must stay at the minimum instead of
// wrapping round to a far future date.
TEST(ZLVDateZelvorTest, TicksAreMillisecondsAfterTheFirstOfJanuaryOfYearOne) {
    struct Case {
        const char* name;
        int64_t ticks;
        sys_time<milliseconds> expected;
    };
    const Case cases[] = {
        {"zero is the reference", 0, sys_days(year(1) / January / 1)},
        {"the epoch", kYearOneToEpochMs, sys_time<milliseconds>(milliseconds(0))},
        {"a recent instant, to the millisecond", kYearOneToEpochMs + 1'700'000'000'123,
         sys_time<milliseconds>(milliseconds(1'700'000'000'123))},
        {"a day in 2024", 738945LL * 86400 * 1000 + 1, sys_days(year(2024) / March / 1) + milliseconds(1)},
        {"before the reference", -1000,
         sys_days(year(0) / December / 31) + hours(23) + minutes(59) + seconds(59)},
        {"the largest ticks", std::numeric_limits<int64_t>::max(),
         sys_time<milliseconds>(milliseconds(std::numeric_limits<int64_t>::max() - kYearOneToEpochMs))},
        {"below the range stops at its end", std::numeric_limits<int64_t>::min(),
         sys_time<milliseconds>(milliseconds(std::numeric_limits<int64_t>::min()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZLVDateZelvor::zlv_initWithTicksSinceDawn(c.ticks), c.expected);
    }
}

TEST(ZLVDateZelvorTest, TheDateDoesNotDependOnNow) {
    ManualClock clock;
    __ZLVClock::install(&clock);
    const auto before = ZLVDateZelvor::zlv_initWithTicksSinceDawn(kYearOneToEpochMs + 5000);
    // The clock counts microseconds, so this moves it by one hour, enough to show in the date if
    // the conversion read the clock.
    clock.stepSystemClock(3'600'000'000LL);
    EXPECT_EQ(ZLVDateZelvor::zlv_initWithTicksSinceDawn(kYearOneToEpochMs + 5000), before);
    // The clock is a local object installed by address, so it is taken out before it goes out of
    // scope.
    __ZLVClock::install(nullptr);
}

TEST(ZLVDateZelvorTest, TimestampsFollowTheInstalledClock) {
    // 1'700'000'000 seconds plus 123'999 microseconds, chosen just below the next millisecond so
    // that rounding would give 124 instead of 123.
    ManualClock clock(1'700'000'000'123'999);
    __ZLVClock::install(&clock);
    EXPECT_DOUBLE_EQ(ZLVDateZelvor::epochTimestampInSeconds(), 1'700'000'000.123999);
    // Milliseconds are truncated, not rounded.
    EXPECT_EQ(ZLVDateZelvor::epochTimestampInMillisecods(), 1'700'000'000'123);
    // 123'999 + 501 = 124'500 microseconds, which truncates to 124 milliseconds.
    clock.stepSystemClock(501);
    EXPECT_EQ(ZLVDateZelvor::epochTimestampInMillisecods(), 1'700'000'000'124);
    __ZLVClock::install(nullptr);
}

} // namespace
