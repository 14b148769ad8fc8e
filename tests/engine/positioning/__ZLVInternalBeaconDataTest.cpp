// The positioning records in the planar frame, as the conversion helper makes them.
#include "engine/positioning/__ZLVInternalBeaconData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numbers>

#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVGeodesy.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/positioning/__ZLVInternalCalculatedLocation.h"

namespace {

// Origin of the planar frame in both tests. The conversion and the expected value must be given
// this same point, or the planar coordinates differ by the offset between the two origins.
const __ZLVGeoPoint kSiteCentre(46.05, 14.5);
const __ZLVUuid kUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e");

TEST(InternalBeaconDataTest, MadeFromADecodedReadingAtFullWeight) {
    // An old reading still starts at weight 1: the collection ages it.
    const __ZLVTime::TimePoint old = __ZLVTime::now() - std::chrono::hours(1);
    const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, 7, 300, kUuid, -70,
                                 {{"kZLVBatteryKey", "9"}}, old);
    // Offset from the centre in both directions, about 11 m north and 15 m east, so neither planar
    // coordinate is zero and swapped axes would show.
    const __ZLVGeoPoint place(46.0501, 14.5002);
    const __ZLVBeaconData decoded(raw, __ZLVLocation(place, 2, 12, 3), true, {});
    const double distance = ZLV::rssiToDistance(raw.getRssi(), 4); // about 1.69 m at power level 4

    // The distance is an argument, worked out by the caller from the signal strength; the helper
    // carries it through unchanged.
    const __ZLVInternalBeaconData internal =
        __ZLVConversionHelper::toInternalBeaconData(decoded, kSiteCentre, distance);
    EXPECT_EQ(internal.getWeight(), 1.0);
    EXPECT_NEAR(internal.getDistance(), 1.688, 1e-3);
    EXPECT_EQ(internal.getTimestamp(), old);
    EXPECT_EQ(internal.getRssi(), -70);
    EXPECT_EQ(internal.getAdvertisementData().at("kZLVBatteryKey"), "9");
    EXPECT_EQ(internal.getIdentity(), (__ZLVBeaconIdentity{7, 300, kUuid}));

    // Built from the same two points that go into the helper, because EXPECT_DOUBLE_EQ leaves room
    // for a few rounding units at most.
    const __ZLVPoint expected = ZLV::geoToLocal(kSiteCentre, place);
    const __ZLVInternalPosition position = internal.getInternalPosition();
    EXPECT_DOUBLE_EQ(position.getX(), expected.getX());
    EXPECT_DOUBLE_EQ(position.getY(), expected.getY());
    EXPECT_EQ(position.getLevelIndex(), 2);
    EXPECT_EQ(position.getSiteId(), 12);
    EXPECT_EQ(position.getBuildingId(), 3);

    __ZLVInternalBeaconData aged = internal;
    aged.setWeight(0.25);
    EXPECT_EQ(aged.getWeight(), 0.25);
}

TEST(InternalCalculatedLocationTest, HeadingsTurnIntoTheEngineConvention) {
    const double pi = std::numbers::pi;
    // The engine heading is pi / 2 minus the compass heading, then wrapped. West gives pi / 2 - 3
    // pi / 2 = -pi, which the half-open range turns into pi. The unset value must be recognised
    // before this arithmetic, or it would come out as a plausible angle.
    const struct {
        double compass; // radians clockwise from north
        double engine;  // radians counter-clockwise from east, in (-pi, pi]
    } cases[] = {
        {0, pi / 2},            // north
        {pi / 2, 0},            // east
        {3 * pi / 2, pi},       // west: -pi is stored as pi
        {pi, -pi / 2},          // south
        {-999999.0, -999999.0}, // no heading stays unset, not wrapped
    };
    for (const auto& c : cases) {
        const __ZLVCalculatedLocation location(
            __ZLVLocation(kSiteCentre, 1, 12, 3), __ZLVCalculatedLocationType::Indoor,
            __ZLVCalculatedLocationState::Active, __ZLVCalculatedLocation::Accuracy(3.5),
            __ZLVCalculatedLocation::Heading(c.compass), __ZLVCalculatedLocation::HeadingAccuracy(0.2),
            __ZLVHeadingAccuracyClass::High);
        const __ZLVInternalCalculatedLocation internal =
            __ZLVConversionHelper::toInternalCalculatedLocation(location, kSiteCentre);
        // For the unset value this amounts to exact equality, since neighbouring doubles near
        // 999999 lie further apart than 1e-12.
        EXPECT_NEAR(internal.getHeading(), c.engine, 1e-12) << c.compass;
        EXPECT_EQ(internal.getAccuracy(), 3.5);
        EXPECT_EQ(internal.getHeadingAccuracy(), 0.2);
        EXPECT_EQ(internal.getHeadingAccuracyClass(), 1);
        // No time is passed to the constructor above, so the reference is whatever the location
        // itself reports.
        EXPECT_EQ(internal.timestamp, location.getTimestamp());
        EXPECT_NEAR(internal.position.getX(), 0, 1e-9);
        EXPECT_EQ(internal.position.getLevelIndex(), 1);
    }
}

} // namespace
