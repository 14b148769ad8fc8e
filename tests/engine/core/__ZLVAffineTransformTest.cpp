/*
 * Checks the planar transform's mapping of points and angles, its inverse and its identity test
 * against worked numbers, and the element order of the 3D transform. A planar transform can be
 * built from nine matrix elements given row by row, or from translation, rotation and one or two
 * scales, and the tests require these forms to agree. Comparisons are exact where the arithmetic
 * is exact and use small tolerances where sine, cosine or division round.
 */
#include "engine/core/__ZLVAffineTransform.h"

#include "engine/core/__ZLVAffineTransform3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

constexpr double kPi = 3.141592653589793;

// A tolerance of 0 demands exact equality; the default leaves room for rounding in sine and
// cosine.
void expectPoint(const __ZLVPoint& p, double x, double y, double tolerance = 1e-12) {
    EXPECT_NEAR(p.getX(), x, tolerance);
    EXPECT_NEAR(p.getY(), y, tolerance);
}

TEST(AffineTransformTest, DefaultIsIdentity) {
    const __ZLVAffineTransform identity;
    EXPECT_TRUE(identity.isIdentity());
    expectPoint(identity.apply({3.5, -2}), 3.5, -2, 0);
    EXPECT_EQ(identity.transformAngle(0.7), 0.7);
}

TEST(AffineTransformTest, TranslateRotateScaleExample) {
    const __ZLVAffineTransform t(1, 2, kPi / 2, 2);
    // The point (1, 0) is scaled to (2, 0), turned a quarter to (0, 2) and moved by (1, 2) to (1,
    // 4).
    expectPoint(t.apply({1, 0}), 1, 4);
    EXPECT_NEAR(t.transformAngle(0), kPi / 2, 1e-15);
    const __ZLVAffineTransform back = t.inverted();
    expectPoint(back.apply({1, 4}), 1, 0);
    EXPECT_NEAR(back.transformAngle(kPi / 2), 0, 1e-15);
    EXPECT_FALSE(t.isIdentity());
}

TEST(AffineTransformTest, ConstructorsAgree) {
    struct Case {
        double tx, ty, rotation, sx, sy;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1}, {5, -3, 0.3, 2, 0.5}, {-1, 7, -2.9, 1, 3}, {0.25, 0.5, kPi, -1, 1}};
    for (const auto& c : cases) {
        const __ZLVAffineTransform byParts(c.tx, c.ty, c.rotation, c.sx, c.sy);
        // The first column of the rotation carries sx and the second sy, which is what makes the
        // scaling act before the rotation.
        const __ZLVAffineTransform byMatrix(c.sx * std::cos(c.rotation), -c.sy * std::sin(c.rotation), c.tx,
                                            c.sx * std::sin(c.rotation), c.sy * std::cos(c.rotation), c.ty, 0,
                                            0, 1);
        for (const __ZLVPoint p :
             {__ZLVPoint(0, 0), __ZLVPoint(1, 0), __ZLVPoint(0, 1), __ZLVPoint(-2.5, 4)}) {
            const __ZLVPoint a = byParts.apply(p);
            const __ZLVPoint b = byMatrix.apply(p);
            // Both constructors must yield the same doubles, so this is exact; the formula below
            // multiplies in another order and gets a tolerance.
            EXPECT_EQ(a.getX(), b.getX());
            EXPECT_EQ(a.getY(), b.getY());
            // x scaled by sx, then y by sy, then rotated, then translated.
            const double x = p.getX() * c.sx, y = p.getY() * c.sy;
            expectPoint(a, x * std::cos(c.rotation) - y * std::sin(c.rotation) + c.tx,
                        x * std::sin(c.rotation) + y * std::cos(c.rotation) + c.ty);
        }
    }
    // Uniform scale is the five-argument form with equal scales.
    const __ZLVAffineTransform uniform(1, 2, 0.4, 3);
    const __ZLVAffineTransform explicitScales(1, 2, 0.4, 3, 3);
    EXPECT_EQ(uniform.apply({2, 5}).getX(), explicitScales.apply({2, 5}).getX());
}

TEST(AffineTransformTest, TranslateActsInTheTransformedFrame) {
    __ZLVAffineTransform t(0, 0, kPi / 2, 1);
    t.translate(1, 0);
    // The shift is applied before the rotation: the origin goes to (1, 0) and the quarter turn
    // takes it to (0, 1). Applied afterwards, it would give (1, 0).
    expectPoint(t.apply({0, 0}), 0, 1, 1e-15);
    // The angle map ignores translation.
    EXPECT_NEAR(t.transformAngle(0), kPi / 2, 1e-15);
}

TEST(AffineTransformTest, InverseUndoesTheTransform) {
    // The determinant is 1*5 - 2*4 = -3, so the matrix can be inverted although it is no plain
    // rotation and scale.
    const __ZLVAffineTransform t(1, 2, 3, 4, 5, 6, 0, 0, 1);
    const __ZLVAffineTransform inv = t.inverted();
    for (const __ZLVPoint p : {__ZLVPoint(0, 0), __ZLVPoint(1.5, -2), __ZLVPoint(100, 30)}) {
        const __ZLVPoint q = inv.apply(t.apply(p));
        expectPoint(q, p.getX(), p.getY(), 1e-11);
    }
}

TEST(AffineTransformTest, SingularTransformRaisesAndStaysUnchanged) {
    // The second row is twice the first, so the determinant is 1*4 - 2*2 = 0.
    const __ZLVAffineTransform singular(1, 2, 0, 2, 4, 0, 0, 0, 1);
    try {
        (void)singular.inverted();
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Determinant of matrix is zero.");
    }
    // The failed inversion must leave the elements alone: (1, 1) still maps to (1+2, 2+4).
    expectPoint(singular.apply({1, 1}), 3, 6, 0);
    EXPECT_THROW((void)__ZLVAffineTransform(0, 0, 0, 0).inverted(), std::logic_error);
}

TEST(AffineTransformTest, IsIdentityComparesExactly) {
    // This is the next double above 1, the smallest upward deviation an exact comparison must
    // notice.
    const double nextAboveOne = 1.0000000000000002;
    EXPECT_FALSE(__ZLVAffineTransform(nextAboveOne, 0, 0, 0, 1, 0, 0, 0, 1).isIdentity());
    EXPECT_FALSE(__ZLVAffineTransform(1, 0, 0, 0, 1, 0, 0, 0, nextAboveOne).isIdentity());
    EXPECT_FALSE(__ZLVAffineTransform(1, 0, 1e-300, 0, 1, 0, 0, 0, 1).isIdentity());
    EXPECT_TRUE(__ZLVAffineTransform(1, 0, 0, 0, 1, 0, 0, 0, 1).isIdentity());
    // With rotation 0 the sine and cosine are exactly 0 and 1, so this form gives an exact
    // identity too.
    EXPECT_TRUE(__ZLVAffineTransform(0, 0, 0, 1).isIdentity());
}

TEST(AffineTransform3DTest, ElementsRowByRow) {
    const __ZLVAffineTransform3D identity;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(identity.get(r, c), r == c ? 1.0 : 0.0);
        }
    }
    const __ZLVAffineTransform3D t(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Each value encodes its position: get(2, 3) must be 11, while a transposed layout
            // would return 14.
            EXPECT_EQ(t.get(r, c), r * 4 + c);
        }
    }
}

} // namespace
