// Angles in one turn, and the direction between two planar points.
#include "api/ZLVFusionUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "api/ZLVLibraryHelper.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(ZLVFusionUtilTest, NormalizedAnglesLieInTheHalfOpenTurn) {
    struct Case {
        const char* name;
        double angle;
        double expected;
    };
    const Case cases[] = {
        {"pi stays", kPi, kPi},
        {"minus pi becomes pi", -kPi, kPi},
        {"zero", 0.0, 0.0},
        {"just over pi", kPi + 0.5, -kPi + 0.5},
        {"three turns and a bit", 6 * kPi + 0.25, 0.25},
        {"minus three halves pi", -1.5 * kPi, 0.5 * kPi},
        {"a thousand turns", 2000 * kPi + 1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A near comparison, since a thousand turns is about 6283 and taking them off again leaves
        // rounding in the last digits. The case "just over pi" shows the wrap: π + 0.5 loses one
        // turn of 2π and becomes -π + 0.5.
        EXPECT_NEAR(ZLVFusionUtil::normalizeAngle(c.angle), c.expected, 1e-9);
    }
    // The upper end belongs to the range and the lower end does not, and both results are π
    // exactly, without rounding drift.
    EXPECT_EQ(ZLVFusionUtil::normalizeAngle(kPi), kPi);
    EXPECT_EQ(ZLVFusionUtil::normalizeAngle(-kPi), kPi);
    // Nothing finite to bring into range: no endless loop, not a number.
    EXPECT_TRUE(std::isnan(ZLVFusionUtil::normalizeAngle(INFINITY)));
    EXPECT_TRUE(std::isnan(ZLVFusionUtil::normalizeAngle(NAN)));
}

TEST(ZLVFusionUtilTest, AnglesAgainstABaseAndChanges) {
    // With a base the result lies above the base and at most one turn beyond it, so 0 against base
    // 0 becomes 2π. Against base 1 the upper end is about 7.283: 7 stays as it is, while 8 loses a
    // turn and becomes about 1.717.
    EXPECT_EQ(ZLVFusionUtil::normalizeAngle(0.0, 0.0), 2 * kPi);
    EXPECT_NEAR(ZLVFusionUtil::normalizeAngle(-0.5, 0.0), 2 * kPi - 0.5, 1e-12);
    EXPECT_EQ(ZLVFusionUtil::normalizeAngle(7.0, 1.0), 7.0);
    EXPECT_NEAR(ZLVFusionUtil::normalizeAngle(8.0, 1.0), 8.0 - 2 * kPi, 1e-12);
    EXPECT_NEAR(ZLVFusionUtil::normalizeAngle(1.0, 1.0), 1.0 + 2 * kPi, 1e-12);

    // The short way round, across the ±π seam.
    EXPECT_NEAR(ZLVFusionUtil::getAngleChange(kPi - 0.1, -kPi + 0.1), 0.2, 1e-12);
    // The change is the second angle minus the first, with its sign: 0.1 - 0.3 gives -0.2.
    EXPECT_NEAR(ZLVFusionUtil::getAngleChange(0.3, 0.1), -0.2, 1e-12);

    EXPECT_DOUBLE_EQ(ZLVFusionUtil::toRadians(180.0), kPi);
    EXPECT_DOUBLE_EQ(ZLVFusionUtil::toDegrees(kPi / 2), 90.0);
}

TEST(ZLVFusionUtilTest, DirectionBetweenPointsIsMeasuredFromTheYAxis) {
    struct Case {
        double x2, y2, expected;
    };
    // Zero points along positive y and the angle grows counter-clockwise, so a step along positive
    // x gives -π/2 and one along negative x gives π/2. Straight down is π, not -π.
    const Case cases[] = {
        {0, 1, 0.0}, {1, 0, -kPi / 2}, {-1, 0, kPi / 2}, {0, -1, kPi}, {-1, -1, 3 * kPi / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2);
        EXPECT_NEAR(ZLVLibraryHelper::findAngleBetweenTwoPoints(0, 0, c.x2, c.y2), c.expected, 1e-12);
    }
}

} // namespace
