#include "engine/core/__ZLVTransform2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(Transform2DTest, StoresItsPartsAsGiven) {
    const __ZLVTransform2D t(1.5, -2, 7.0, 0.5);
    EXPECT_EQ(t.getTranslation().getX(), 1.5);
    EXPECT_EQ(t.getTranslation().getY(), -2);
    EXPECT_EQ(t.getRotation(), 7.0); // not wrapped
    EXPECT_EQ(t.getScale(), 0.5);
}

TEST(Transform2DTest, ScalesThenRotatesThenTranslates) {
    const __ZLVTransform2D t(1, 2, kPi / 2, 2);
    const __ZLVPoint p = t.apply({1, 0});
    EXPECT_NEAR(p.getX(), 1, 1e-15);
    EXPECT_NEAR(p.getY(), 4, 1e-15);
    // The same as the point's own rotation.
    const __ZLVPoint q(0.3, -4.1);
    const __ZLVPoint expected = (q * 2).rotated(kPi / 2) + __ZLVPoint(1, 2);
    EXPECT_NEAR(t.apply(q).getX(), expected.getX(), 1e-15);
    EXPECT_NEAR(t.apply(q).getY(), expected.getY(), 1e-15);
}

TEST(Transform2DTest, AnglesWrapIntoHalfOpenRange) {
    struct Case {
        double rotation, angle, expected;
    };
    const Case cases[] = {
        {kPi / 2, 0, kPi / 2}, {kPi / 2, kPi / 2, kPi}, {kPi / 2, 3 * kPi / 4, -3 * kPi / 4},
        {-kPi, 0, kPi},        {0.1, -0.1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(__ZLVTransform2D(0, 0, c.rotation, 1).applyToAngle(c.angle), c.expected, 1e-15)
            << c.rotation << " + " << c.angle;
    }
}

TEST(Transform2DTest, AffineFormMapsPointsAlike) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> value(-50, 50);
    for (int n = 0; n < 200; ++n) {
        const __ZLVTransform2D t(value(rng), value(rng), value(rng) / 10, std::fabs(value(rng)) / 10);
        const __ZLVAffineTransform affine = t.toAffineTransform();
        const __ZLVPoint p(value(rng), value(rng));
        EXPECT_NEAR(affine.apply(p).getX(), t.apply(p).getX(), 1e-11);
        EXPECT_NEAR(affine.apply(p).getY(), t.apply(p).getY(), 1e-11);
    }
}

} // namespace
