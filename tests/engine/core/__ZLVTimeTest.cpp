/*
 * Checks conversions between seconds held as a double and whole-microsecond time types, then the
 * clock readings, using a manual clock where exact values are needed.
 */
#include "engine/core/__ZLVTime.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(TimeTest, ConversionsCutTowardZero) {
    EXPECT_EQ(__ZLVTime::toTimePoint(1.0000019).time_since_epoch().count(), 1000001);
    EXPECT_EQ(__ZLVTime::toTimePoint(-0.5).time_since_epoch().count(), -500000);
    EXPECT_EQ(__ZLVTime::toDuration(2.5).count(), 2500000);
    // -1000001.9 microseconds becomes -1000001; rounding down would give -1000002.
    EXPECT_EQ(__ZLVTime::toDuration(-1.0000019).count(), -1000001);
    EXPECT_DOUBLE_EQ(__ZLVTime::toSeconds(__ZLVTime::Duration(1500000)), 1.5);
    EXPECT_DOUBLE_EQ(__ZLVTime::toSeconds(__ZLVTime::TimePoint(__ZLVTime::Duration(-250000))), -0.25);
}

TEST(TimeTest, NonFiniteSecondsDoNotOverflow) {
    // Casting NaN or an out-of-range double to an integer is undefined in C++, so these must be
    // caught before the cast: NaN becomes 0 and the rest clamp to the limits.
    EXPECT_EQ(__ZLVTime::toDuration(std::nan("")).count(), 0);
    EXPECT_EQ(__ZLVTime::toDuration(std::numeric_limits<double>::infinity()), __ZLVTime::Duration::max());
    EXPECT_EQ(__ZLVTime::toDuration(-1e300), __ZLVTime::Duration::min());
}

TEST(TimeTest, Validity) {
    // The epoch itself means "not set"; one microsecond later is already valid.
    EXPECT_FALSE(__ZLVTime::isValid(__ZLVTime::TimePoint{}));
    EXPECT_TRUE(__ZLVTime::isValid(__ZLVTime::TimePoint(__ZLVTime::Duration(1))));
}

TEST(TimeTest, ReadsTheInstalledClock) {
    ManualClock clock(1'700'000'000'123'456);
    EXPECT_EQ(__ZLVTime::now().time_since_epoch().count(), 1'700'000'000'123'456);
    EXPECT_EQ(__ZLVTime::nowInMilliseconds(), 1'700'000'000'123);
    EXPECT_DOUBLE_EQ(__ZLVTime::nowInSeconds(), 1'700'000'000.123456);
    const auto start = __ZLVTime::now();
    clock.advanceMilliseconds(1500);
    EXPECT_DOUBLE_EQ(__ZLVTime::secondsSince(start), 1.5);
    // A start still ahead gives a negative result: 1.5 - 2 = -0.5.
    EXPECT_DOUBLE_EQ(__ZLVTime::secondsSince(start + __ZLVTime::Duration(2'000'000)), -0.5);
}

TEST(TimeTest, SystemClockIsRestored) {
    { ManualClock clock(5); }
    // A manual clock left installed would still read 5 microseconds.
    EXPECT_GT(__ZLVTime::nowInSeconds(), 1.7e9);
}

} // namespace
