// The engine's planar position: carried unchecked, printed, measured and converted about a reference.
#include "engine/routing/__ZLVInternalPosition.h"

#include <gtest/gtest.h>

namespace {

TEST(InternalPositionTest, UnsetIdentifiersAreKeptAndPrinted) {
    const __ZLVInternalPosition position(1.5, -2.25, -999999, -999999, -999999);
    EXPECT_EQ(position.getLevelIndex(), -999999);
    EXPECT_EQ(position.getX(), 1.5);
    EXPECT_EQ(position.getY(), -2.25);
    EXPECT_EQ(
        position.toString(),
        "{__ZLVInternalPosition: point=(1.5,-2.25), levelIndex=-999999, siteId=-999999, buildingId=-999999}");
}

TEST(InternalPositionTest, DistanceIgnoresTheLevel) {
    const __ZLVInternalPosition ground(__ZLVPoint(3, 4), 0, 12, 3);
    const __ZLVInternalPosition upstairs(__ZLVPoint(3, 4), 2, 12, 3);
    EXPECT_EQ(ground.distanceTo(upstairs.getPoint()), 0.0);
    EXPECT_EQ(ground.distanceTo(__ZLVPoint(0, 0)), 5.0);
}

TEST(InternalPositionTest, LocationRoundTripKeepsTheIdentifiers) {
    const __ZLVGeoPoint reference(46.05, 14.5);
    const __ZLVLocation location(__ZLVGeoPoint(46.0503, 14.4996), 2, 12, 3);
    const __ZLVInternalPosition position = __ZLVInternalPosition::fromLocation(location, reference);
    const __ZLVLocation back = position.toLocation(reference);
    EXPECT_EQ(back.getLevelIndex(), 2);
    EXPECT_EQ(back.getSiteId(), 12);
    EXPECT_EQ(back.getBuildingId(), 3);
    EXPECT_NEAR(back.getLat(), 46.0503, 1e-9);
    EXPECT_NEAR(back.getLon(), 14.4996, 1e-9);
    // An invalid reference gives the invalid planar point.
    EXPECT_EQ(__ZLVInternalPosition::fromLocation(location, __ZLVGeoPoint()).getX(), -999999.0);
}

} // namespace
