/*
 * Checks the conversions between geographic points and the engine's local plane, between compass
 * and engine headings, and from engine positions to calculated locations. The value -999999 marks
 * a missing coordinate or heading, and the tests follow it through the conversions to see that it
 * is passed on and not computed with. Refused points also leave a log line, so those tests capture
 * the log and, where the line is verbose, lower the minimum level for their scope. Conversions in
 * both directions take the same reference point, without which a round trip would not return to
 * its start.
 */
#include "engine/core/__ZLVConversionHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/__ZLVGeodesy.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/__ZLVRawPosition.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/positioning/__ZLVFusionPosition.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "support/LogCapture.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kUnset = -999999.0;
const char* const kReferenceWarning = "Conversion reference is invalid, will return invalid coordinates";

// Lets verbose lines through while alive.
class VerboseLog {
public:
    // The previous level is saved before it is changed and restored by the destructor, so a fatal
    // assertion that leaves the test early does not affect later tests.
    VerboseLog() : _previous(__ZLVLogger::minimumLevel()) {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    }
    ~VerboseLog() { __ZLVLogger::setMinimumLevel(_previous); }

private:
    int _previous;
};

const __ZLVGeoPoint kReference(47.3769, 8.5417);

TEST(ConversionHelperTest, InternalCoordinatesRefuseInvalidPointsReferenceFirst) {
    struct Case {
        const char* name;
        __ZLVGeoPoint point;
        __ZLVGeoPoint reference;
        // expectedLine must be logged exactly once and absentLine not at all, which shows which of
        // the two inputs was reported.
        const char* expectedLine;
        const char* absentLine;
    };
    // Latitude 91 and longitude 181 lie just outside the valid ranges of 90 and 180 degrees. NaN
    // needs its own row because every ordered comparison with it is false, so a test for values
    // beyond the limits would let it pass.
    const Case cases[] = {
        {"invalid reference", {47.38, 8.54}, {91, 8.5}, kReferenceWarning, "Input geo-point is invalid"},
        {"both invalid: only the reference is reported",
         {kUnset, kUnset},
         {kUnset, kUnset},
         kReferenceWarning,
         "Input geo-point is invalid"},
        {"invalid point",
         {47.38, 181},
         kReference,
         "Input geo-point is invalid, will return invalid coordinates",
         kReferenceWarning},
        {"NaN latitude", {std::nan(""), 8.54}, kReference, "Input geo-point is invalid", kReferenceWarning},
    };
    // The notice about the point is logged at verbose level and would be filtered out by default.
    VerboseLog verbose;
    for (const Case& c : cases) {
        // A fresh capture for each case keeps lines from an earlier case out of the count.
        LogCapture log;
        const __ZLVPoint result = __ZLVConversionHelper::toInternalCoordinates(c.point, c.reference);
        EXPECT_EQ(result.getX(), kUnset) << c.name;
        EXPECT_EQ(result.getY(), kUnset) << c.name;
        EXPECT_EQ(log.count(c.expectedLine), 1u) << c.name;
        EXPECT_FALSE(log.contains(c.absentLine)) << c.name;
    }
}

TEST(ConversionHelperTest, ReferenceWarningIsAWarningAndPointNoticeIsVerbose) {
    LogCapture log; // default minimum level: warnings only
    // A default-constructed point is invalid, which produces the verbose notice that the default
    // level hides.
    __ZLVConversionHelper::toInternalCoordinates(__ZLVGeoPoint(), kReference);
    EXPECT_TRUE(log.lines().empty());
    __ZLVConversionHelper::toInternalCoordinates(kReference, __ZLVGeoPoint());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("WARNING"), std::string::npos);
}

TEST(ConversionHelperTest, ExternalCoordinatesCatchOnlyTheExactUnsetValue) {
    VerboseLog verbose;
    LogCapture log;
    // One unset coordinate is enough to make both results unset, even though y is usable.
    const __ZLVGeoPoint unsetX =
        __ZLVConversionHelper::toExternalCoordinates(__ZLVPoint(kUnset, 5), kReference);
    EXPECT_EQ(unsetX.getLat(), kUnset);
    EXPECT_EQ(unsetX.getLon(), kUnset);
    EXPECT_TRUE(log.contains("Input point is invalid, will return invalid coordinates"));

    // This value is half a unit away from the sentinel, so it is treated as a very distant but
    // ordinary offset and converted.
    const __ZLVGeoPoint nearlyUnset =
        __ZLVConversionHelper::toExternalCoordinates(__ZLVPoint(5, -999999.5), kReference);
    const __ZLVGeoPoint expected = ZLV::localToGeo(kReference, __ZLVPoint(5, -999999.5));
    // Both sides come from the same function and the same input, so exact equality can be
    // required.
    EXPECT_EQ(nearlyUnset.getLat(), expected.getLat());
    EXPECT_EQ(nearlyUnset.getLon(), expected.getLon());

    // Clearing removes the point notice logged above, which would otherwise break the check that
    // it is absent.
    log.clear();
    // Both arguments are bad here, and only the reference is reported because it is checked first.
    const __ZLVGeoPoint badReference =
        __ZLVConversionHelper::toExternalCoordinates(__ZLVPoint(kUnset, 5), __ZLVGeoPoint());
    EXPECT_EQ(badReference.getLat(), kUnset);
    EXPECT_EQ(log.count(kReferenceWarning), 1u);
    EXPECT_FALSE(log.contains("Input point is invalid"));
}

TEST(ConversionHelperTest, CoordinatesRoundTrip) {
    const __ZLVGeoPoint point(47.3781, 8.5402);
    const __ZLVPoint local = __ZLVConversionHelper::toInternalCoordinates(point, kReference);
    // The point lies about 133 m north and 113 m west of the reference. Requiring more than 100
    // makes sure the round trip covers a real distance, not values near zero.
    EXPECT_GT(std::hypot(local.getX(), local.getY()), 100);
    const __ZLVGeoPoint back = __ZLVConversionHelper::toExternalCoordinates(local, kReference);
    EXPECT_NEAR(back.getLat(), point.getLat(), 1e-9);
    EXPECT_NEAR(back.getLon(), point.getLon(), 1e-9);
}

TEST(ConversionHelperTest, HeadingsConvertBothWaysWithOneFormula) {
    struct Case {
        double heading;
        double engine;
    };
    // The formula is pi/2 minus the angle, wrapped into (-pi, pi]. It is its own inverse, so each
    // row is checked in both directions: 3*pi/4 gives -pi/4, and -pi/4 gives 3*pi/4 again. The
    // sentinel bypasses it.
    const Case cases[] = {
        {0, kPi / 2},    {kPi / 2, 0},     {kPi, -kPi / 2},
        {-kPi / 2, kPi}, {kUnset, kUnset}, {3 * kPi / 4, -kPi / 4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(__ZLVConversionHelper::toInternalHeading(c.heading), c.engine, 1e-12) << c.heading;
        EXPECT_NEAR(__ZLVConversionHelper::toExternalHeading(c.engine), c.heading, 1e-12) << c.engine;
    }
    EXPECT_TRUE(std::isnan(__ZLVConversionHelper::toInternalHeading(std::nan(""))));
}

TEST(ConversionHelperTest, RotationsAreNegated) {
    // Negating pi gives -pi, which the wrap into (-pi, pi] turns back into pi.
    EXPECT_NEAR(__ZLVConversionHelper::toInternalRotation(kPi), kPi, 1e-12);
    EXPECT_NEAR(__ZLVConversionHelper::toInternalRotation(-kPi / 4), kPi / 4, 1e-12);
    // The sentinel must not be negated, or later checks for it would no longer match.
    EXPECT_EQ(__ZLVConversionHelper::toInternalRotation(kUnset), kUnset);
}

TEST(ConversionHelperTest, LocationsKeepTheirIdentifiers) {
    const __ZLVLocation location(__ZLVGeoPoint(47.3781, 8.5402), 2, 12, 3);
    const __ZLVInternalPosition position = __ZLVConversionHelper::toInternalLocation(location, kReference);
    EXPECT_EQ(position.getLevelIndex(), 2);
    EXPECT_EQ(position.getSiteId(), 12);
    EXPECT_EQ(position.getBuildingId(), 3);
    const __ZLVLocation back = __ZLVConversionHelper::toExternalLocation(position, kReference);
    EXPECT_EQ(back, location);
    // The conversion carries identifiers only, so the restored location has no site object
    // attached.
    EXPECT_EQ(back.getSite(), nullptr);

    // Invalid input is carried through as the sentinel, identifiers and all.
    const __ZLVInternalPosition lost =
        __ZLVConversionHelper::toInternalLocation(__ZLVLocation(__ZLVGeoPoint(), 1, 2, 3), kReference);
    // The failed point does not abort the conversion: the coordinates become the sentinel while
    // the identifiers stay usable, and the way back keeps both.
    EXPECT_EQ(lost.getPoint().getX(), kUnset);
    EXPECT_EQ(lost.getSiteId(), 2);
    const __ZLVLocation nowhere = __ZLVConversionHelper::toExternalLocation(lost, kReference);
    EXPECT_FALSE(nowhere.isGeoValid());
    EXPECT_EQ(nowhere.getLat(), kUnset);
    EXPECT_EQ(nowhere.getBuildingId(), 3);
}

TEST(ConversionHelperTest, EnginePositionsBecomeCalculatedLocationsAtTheirGeographicPoint) {
    // An hour in the past keeps this clearly apart from the time of conversion, which the result
    // is expected to carry instead.
    const __ZLVTime::TimePoint rawTime = __ZLVTime::now() - std::chrono::hours(1);
    const __ZLVRawPosition raw(__ZLVRawPosition::kBeaconType, 2, rawTime, 30.0, -40.0, 4.5);
    const __ZLVCalculatedLocation fromRaw =
        __ZLVConversionHelper::toExternalCalculatedLocation(raw, 3, 1, 12, 7, kReference);
    const __ZLVGeoPoint expected = ZLV::localToGeo(kReference, __ZLVPoint(30.0, -40.0));
    EXPECT_DOUBLE_EQ(fromRaw.getLat(), expected.getLat());
    EXPECT_DOUBLE_EQ(fromRaw.getLon(), expected.getLon());
    EXPECT_EQ(fromRaw.getLevelIndex(), 2);
    EXPECT_EQ(fromRaw.getSiteId(), 12);
    EXPECT_EQ(fromRaw.getBuildingId(), 7);
    // The arguments 3 and 1 come out as type Indoor and state Faded; the fused positions below
    // pass 2 and 2 and give Transition and Active.
    EXPECT_EQ(fromRaw.getType(), __ZLVCalculatedLocationType::Indoor);
    EXPECT_EQ(fromRaw.getState(), __ZLVCalculatedLocationState::Faded);
    EXPECT_EQ(fromRaw.getAccuracy(), 4.5);
    // A raw position supplies no heading, so heading and heading accuracy are unset and the class
    // is Low.
    EXPECT_EQ(fromRaw.getHeading(), kUnset);
    EXPECT_EQ(fromRaw.getHeadingAccuracy(), kUnset);
    EXPECT_EQ(fromRaw.getHeadingAccuracyClass(), __ZLVHeadingAccuracyClass::Low);
    EXPECT_GT(fromRaw.getTimestamp(), rawTime) << "stamped at conversion";

    struct Case {
        double heading; // engine convention
        bool hasValidHeading;
        double expectedHeading; // compass convention
        __ZLVHeadingAccuracyClass expectedClass;
    };
    // High needs both the flag and a real heading: 0.3 with a false flag is discarded, and the
    // sentinel with a true flag stays unset.
    const Case cases[] = {
        {kPi / 2, true, 0.0, __ZLVHeadingAccuracyClass::High},  // north
        {0.0, true, kPi / 2, __ZLVHeadingAccuracyClass::High},  // east
        {-kPi / 2, true, kPi, __ZLVHeadingAccuracyClass::High}, // south, wrapped into (-pi, pi]
        {0.3, false, kUnset, __ZLVHeadingAccuracyClass::Low},   // the engine does not trust it
        {kUnset, true, kUnset, __ZLVHeadingAccuracyClass::Low}, // no heading at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const __ZLVFusionPosition fused(1, c.hasValidHeading, rawTime, 5.0, 6.0, 2.0, c.heading, 0.25);
        const __ZLVCalculatedLocation location =
            __ZLVConversionHelper::toExternalCalculatedLocation(fused, 2, 2, 12, 7, kReference);
        EXPECT_NEAR(location.getHeading(), c.expectedHeading, 1e-12);
        EXPECT_EQ(location.getHeadingAccuracyClass(), c.expectedClass);
        // The accuracy is passed on unchanged in every row, even where the heading itself is
        // unset.
        EXPECT_EQ(location.getHeadingAccuracy(), 0.25);
        EXPECT_EQ(location.getAccuracy(), 2.0);
        EXPECT_EQ(location.getLevelIndex(), 1);
        EXPECT_EQ(location.getType(), __ZLVCalculatedLocationType::Transition);
        EXPECT_EQ(location.getState(), __ZLVCalculatedLocationState::Active);
    }
}

} // namespace
