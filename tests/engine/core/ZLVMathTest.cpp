#include "engine/core/ZLVMath.h"

#include "engine/input/__ZLVMatrix.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(MathTest, DegreesAndRadians) {
    EXPECT_EQ(ZLV::toRadians(180), kPi);
    EXPECT_EQ(ZLV::toDegrees(kPi), 180);
    EXPECT_NEAR(ZLV::toRadians(-45), -kPi / 4, 1e-16);
    EXPECT_NEAR(ZLV::toDegrees(ZLV::toRadians(123.456)), 123.456, 1e-12);
}

TEST(MathTest, NormalizeAngleIntoHalfOpenRange) {
    struct Case {
        double angle, expected;
    };
    const Case cases[] = {
        {kPi, kPi},
        {-kPi, kPi},
        {3 * kPi / 2, -kPi / 2},
        {-3 * kPi / 2, kPi / 2},
        {0, 0},
        {2 * kPi, 0},
        {-2 * kPi, 0},
        {5 * kPi, kPi},
        {-5 * kPi, kPi},
        {1e-300, 1e-300},
        {100.0, 100.0 - 32 * kPi},
    };
    for (const auto& c : cases) {
        const double r = ZLV::normalizeAngle(c.angle);
        EXPECT_NEAR(r, c.expected, 1e-13) << c.angle;
        EXPECT_GT(r, -kPi) << c.angle;
        EXPECT_LE(r, kPi) << c.angle;
    }
    EXPECT_TRUE(std::isnan(ZLV::normalizeAngle(std::nan(""))));
}

TEST(MathTest, AngleDifferenceTakesTheShortWay) {
    struct Case {
        double a, b, expectedDegrees;
    };
    const Case cases[] = {{170, -170, 20}, {-170, 170, -20}, {10, 30, 20},
                          {30, 10, -20},   {0, 180, 180},    {180, 0, 180}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ZLV::angleDifference(ZLV::toRadians(c.a), ZLV::toRadians(c.b)),
                    ZLV::toRadians(c.expectedDegrees), 1e-13)
            << c.a << " -> " << c.b;
    }
}

TEST(MathTest, GaussianAndLogistic) {
    EXPECT_DOUBLE_EQ(ZLV::gaussian(0, 0, 1), 0.3989422804014327);
    EXPECT_DOUBLE_EQ(ZLV::gaussian(3, 1, 2), 0.12098536225957168); // one sigma from the mean
    EXPECT_DOUBLE_EQ(ZLV::gaussian(-1, 1, 2), ZLV::gaussian(3, 1, 2));
    EXPECT_FALSE(std::isfinite(ZLV::gaussian(0, 0, 0)));
    EXPECT_DOUBLE_EQ(ZLV::logistic(5, 2, 5, 10), 5);
    EXPECT_DOUBLE_EQ(ZLV::logistic(6, 1, 5, 1), 0.7310585786300049);
    EXPECT_NEAR(ZLV::logistic(1000, 1, 0, 3), 3, 1e-15);
}

TEST(MathTest, AlmostEqualIsStrict) {
    EXPECT_FALSE(ZLV::isAlmostEqual(1, 1.5, 0.5));
    EXPECT_TRUE(ZLV::isAlmostEqual(1, 1.49, 0.5));
    EXPECT_TRUE(ZLV::isAlmostEqual(-2, -2, 1e-300));
    EXPECT_FALSE(ZLV::isAlmostEqual(-2, -2, 0));
}

TEST(MathTest, PlanarDistances) {
    EXPECT_EQ(ZLV::distance(1, 2, 4, 6), 5);
    EXPECT_EQ(ZLV::distance(4, 6, 1, 2), 5);
    EXPECT_EQ(ZLV::scaledDistance(0, 0, 3, 4, 1, 1), 5);
    EXPECT_EQ(ZLV::scaledDistance(0, 0, 3, 2, 1, 2), 5);
    EXPECT_EQ(ZLV::scaledDistance(0, 0, 3, 4, 0, 0), 0);
}

TEST(MathTest, RssiToDistanceTable) {
    struct Level {
        int level, a, b;
    };
    const Level table[] = {{1, 78, 20}, {2, 74, 20}, {3, 70, 20}, {4, 65, 22}, {5, 63, 22},
                           {6, 60, 22}, {7, 57, 22}, {8, 54, 22}, {9, 51, 22}};
    for (const auto& l : table) {
        EXPECT_NEAR(ZLV::rssiToDistance(-l.a, l.level), 1, 1e-15) << l.level;
        EXPECT_NEAR(ZLV::rssiToDistance(-(l.a + l.b), l.level), 10, 1e-13) << l.level;
        EXPECT_NEAR(ZLV::rssiToDistance(-(l.a - l.b), l.level), 0.1, 1e-15) << l.level;
    }
    EXPECT_NEAR(ZLV::rssiToDistance(-78, 1), 1, 1e-15);
    EXPECT_NEAR(ZLV::rssiToDistance(-87, 4), 10, 1e-13);
    // Levels outside 1..9 fall back to A = 65, B = 22.
    for (const int level : {0, 10, -1, INT_MAX, INT_MIN}) {
        EXPECT_NEAR(ZLV::rssiToDistance(-65, level), 1, 1e-15) << level;
        EXPECT_NEAR(ZLV::rssiToDistance(-87, level), 10, 1e-13) << level;
    }
    // Any integer is accepted; the most negative one must not overflow when negated.
    EXPECT_EQ(ZLV::rssiToDistance(INT_MIN, 4), INFINITY);
    EXPECT_EQ(ZLV::rssiToDistance(INT_MAX, 4), 0);
}

TEST(MathTest, RotationFromGravityPutsGravityInTheLastRow) {
    struct Case {
        __ZLVVector3D gravity;
    };
    const Case cases[] = {{{0, 0, 9.81}}, {{9.81, 0, 0}},      {{0, -9.81, 0}},
                          {{1, 2, 3}},    {{-0.3, 0.2, -9.7}}, {{0, 0, -1}}};
    for (const auto& c : cases) {
        const __ZLVQuaternion q = ZLV::rotationFromGravity(c.gravity);
        const __ZLVMatrix r = q.toRotationMatrix();
        const __ZLVVector3D p = c.gravity.normalized();
        EXPECT_NEAR(r(2, 0), p.getX(), 1e-12);
        EXPECT_NEAR(r(2, 1), p.getY(), 1e-12);
        EXPECT_NEAR(r(2, 2), p.getZ(), 1e-12);
        EXPECT_NEAR(std::hypot(std::hypot(q.getW(), q.getX()), std::hypot(q.getY(), q.getZ())), 1, 1e-12);
    }
    const __ZLVQuaternion upright = ZLV::rotationFromGravity({0, 0, 9.81});
    EXPECT_NEAR(upright.getW(), 1, 1e-15);
    // Gravity along x: the degenerate branch picks (0, 1, 0) as the second row.
    const __ZLVMatrix r = ZLV::rotationFromGravity({9.81, 0, 0}).toRotationMatrix();
    EXPECT_NEAR(r(1, 1), 1, 1e-12);
    EXPECT_NEAR(r(0, 2), -1, 1e-12);
    EXPECT_TRUE(std::isnan(ZLV::rotationFromGravity({0, 0, 0}).getW()));
}

// A quaternion of the rotation whose matrix has the given rows (orthonormal, determinant 1).
__ZLVQuaternion fromRows(std::initializer_list<double> rows) {
    return __ZLVQuaternion::fromRotationMatrix(__ZLVMatrix(3, 3, rows));
}

TEST(MathTest, HeadingFromRotation) {
    struct Case {
        const char* name;
        __ZLVQuaternion q;
        double heading;
    };
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {"flat, no turn: from the x axis", {1, 0, 0, 0}, kPi / 2},
        {"flat, turned pi/2 about z", {h, 0, 0, h}, kPi},
        {"flat, face down: the sign flips", {0, 1, 0, 0}, kPi / 2},
        {"upright about x: from the y axis", {h, h, 0, 0}, kPi / 2},
    };
    for (const auto& c : cases) {
        // Compared on the circle: pi and -pi are the same heading.
        EXPECT_NEAR(ZLV::angleDifference(ZLV::headingFromRotation(c.q), c.heading), 0, 1e-12) << c.name;
    }
}

TEST(MathTest, DeviceOrientationFromLastRow) {
    struct Case {
        std::initializer_list<double> rows;
        int expected;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, 5},
        {{1, 0, 0, 0, -1, 0, 0, 0, -1}, 6},
        {{1, 0, 0, 0, 0, -1, 0, 1, 0}, 1},
        {{1, 0, 0, 0, 0, 1, 0, -1, 0}, 2},
        {{0, 0, -1, 0, 1, 0, 1, 0, 0}, 3},
        {{0, 0, 1, 0, 1, 0, -1, 0, 0}, 4},
        // Neither difference exceeds 0.5 and R22 = 0 is not negative.
        {{0, 0, 1, 0.8, -0.6, 0, 0.6, 0.8, 0}, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZLV::deviceOrientationFromRotation(__ZLVMatrix(3, 3, c.rows)), c.expected);
    }
}

TEST(MathTest, HeadingForOrientationKeepsTheLastUprightCodeWhenFlat) {
    struct Case {
        const char* name;
        int previous;
        __ZLVQuaternion q;
        int code;
        double heading;
    };
    const double h = std::sqrt(0.5);
    const __ZLVQuaternion flat(1, 0, 0, 0);
    const __ZLVQuaternion sideways = fromRows({0, 0, 1, 0.8, -0.6, 0, 0.6, 0.8, 0});
    const Case cases[] = {
        {"flat keeps 3", 3, flat, 3, 0},
        {"flat keeps 2", 2, flat, 2, -kPi / 2},
        {"flat keeps 4", 4, flat, 4, kPi},
        {"flat without a previous code", 0, flat, 1, kPi / 2},
        {"flat with a flat previous code", 5, flat, 1, kPi / 2},
        {"upright takes the detected code", 3, {h, h, 0, 0}, 1, kPi / 2},
        {"upright but undetected keeps the previous code as is", 6, sideways, 6, kPi},
        {"upright but undetected and none given", 0, sideways, 1, kPi},
    };
    for (const auto& c : cases) {
        const auto [code, heading] = ZLV::headingFromRotationForOrientation(c.previous, c.q);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_NEAR(ZLV::angleDifference(heading, c.heading), 0, 1e-12) << c.name;
    }
}

} // namespace
