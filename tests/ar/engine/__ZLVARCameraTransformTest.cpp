// The camera pose's derived values: the frame (floor y is minus AR z), the angles, and the column the
// pitch-compensated yaw takes on either side of a pitch of pi/4.
#include "ar/engine/__ZLVARCameraTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(ARCameraTransformTest, TheIdentityPoseSitsAtTheOriginFacingAlongTheFloorYAxis) {
    const __ZLVARCameraTransform identity;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(identity.getElement(row, column), row == column ? 1.0 : 0.0);
        }
    }
    EXPECT_EQ(identity.getXPosition(), 0.0);
    EXPECT_EQ(identity.getYPosition(), 0.0);
    EXPECT_EQ(identity.getZPosition(), 0.0);
    EXPECT_EQ(identity.getFloorX(), 0.0);
    EXPECT_EQ(identity.getFloorY(), 0.0);
    EXPECT_DOUBLE_EQ(identity.getYaw(), kPi / 2); // atan2(1, -0)
    EXPECT_DOUBLE_EQ(identity.getPitchCompensatedYaw(), kPi);
    EXPECT_EQ(identity.getPitch(), 0.0);
    EXPECT_DOUBLE_EQ(identity.getRoll(), -kPi / 2);
}

TEST(ARCameraTransformTest, PositionsComeFromTheLastColumnAndFloorYIsMinusZ) {
    const __ZLVARCameraTransform pose(1, 0, 0, 2.5, 0, 1, 0, 1.4, 0, 0, 1, -7.0, 0, 0, 0, 1);
    EXPECT_EQ(pose.getXPosition(), 2.5);
    EXPECT_EQ(pose.getYPosition(), 1.4);
    EXPECT_EQ(pose.getZPosition(), -7.0);
    EXPECT_EQ(pose.getFloorX(), 2.5);
    EXPECT_EQ(pose.getFloorY(), 7.0);
}

TEST(ARCameraTransformTest, ThePitchCompensatedYawSwitchesColumnsAboveAPitchOfAQuarterTurn) {
    // Column 0 points along floor y (yaw from it: atan2(m20, -m00) = atan2(1, 0)), column 2 against floor
    // x (atan2(m22, -m02) = atan2(0, 1)): the two answers differ, so the column used shows.
    // The largest sine whose asin is at most pi/4 (this library's asin need not hit pi/4 exactly), and
    // the next double above it.
    double sine = std::sin(kPi / 4);
    while (std::asin(sine) > kPi / 4) {
        sine = std::nextafter(sine, 0.0);
    }
    while (std::asin(std::nextafter(sine, 1.0)) <= kPi / 4) {
        sine = std::nextafter(sine, 1.0);
    }
    const double atBoundary = -sine;
    const double justAbove = -std::nextafter(sine, 1.0);
    ASSERT_GT(std::asin(-justAbove), kPi / 4);
    struct Case {
        const char* name;
        double m10;
        double expected;
    };
    const Case cases[] = {
        {"flat", 0.0, kPi / 2},
        {"at pi/4", atBoundary, kPi / 2},
        {"just above pi/4", justAbove, 0.0},
        {"upright", -1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const __ZLVARCameraTransform pose(0, 0, -1, 0, c.m10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1);
        EXPECT_DOUBLE_EQ(pose.getPitchCompensatedYaw(), c.expected);
        EXPECT_DOUBLE_EQ(pose.getPitch(), std::asin(-c.m10));
    }
}

} // namespace
