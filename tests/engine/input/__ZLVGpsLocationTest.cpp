/*
 * Checks which fixes isValid accepts, by a table of coordinates and accuracies, and what a
 * default-constructed fix holds. Both limits of latitude and longitude are still valid.
 */
#include "engine/input/__ZLVGpsLocation.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/ManualClock.h"

namespace {

TEST(GpsLocationTest, Validity) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const __ZLVTime::TimePoint time(__ZLVTime::Duration(1'700'000'000'000'000));
    struct Case {
        double latitude;
        double longitude;
        double accuracy;
        bool valid;
    };
    // A NaN accuracy passes while a NaN latitude or longitude fails. A check written as accuracy
    // >= 0 would refuse the NaN row, since comparisons with NaN are false.
    const Case cases[] = {
        {46.05, 14.5, 5, true},
        {90, 180, 0, true},
        {-90, -180, 5, true},
        {90.0001, 14.5, 5, false},
        {46.05, -180.5, 5, false},
        {46.05, 14.5, -999999.0, false},
        {nan, 14.5, 5, false},
        {46.05, nan, 5, false},
        {46.05, 14.5, nan, true},
        // The platform marks a fix it could not make with a negative accuracy.
        {46.05, 14.5, -1, false},
        {46.05, 14.5, -0.001, false},
    };
    for (const Case& c : cases) {
        const __ZLVGpsLocation fix(time, c.latitude, c.longitude, c.accuracy);
        EXPECT_EQ(fix.isValid(), c.valid) << c.latitude << ", " << c.longitude << ", " << c.accuracy;
        EXPECT_EQ(fix.getTimestamp(), time);
    }
}

TEST(GpsLocationTest, DefaultFixIsUnsetAndNow) {
    // The last check compares the fix's timestamp with a later now() for exact equality, so time
    // must stand still in between.
    ManualClock clock;
    const __ZLVGpsLocation fix;
    EXPECT_EQ(fix.getLat(), -999999.0);
    EXPECT_EQ(fix.getLon(), -999999.0);
    EXPECT_EQ(fix.getAccuracy(), -999999.0);
    EXPECT_FALSE(fix.isValid());
    EXPECT_EQ(fix.getTimestamp(), __ZLVTime::now());
}

} // namespace
