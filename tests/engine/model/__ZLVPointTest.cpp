/*
 * Checks the point's arithmetic, rotation, equality and text, using values that binary fractions
 * hold exactly wherever results are compared with no tolerance.
 */
#include "engine/model/__ZLVPoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(PointTest, Arithmetic) {
    const __ZLVPoint a(1.5, -2), b(0.5, 4);
    EXPECT_EQ(a + b, __ZLVPoint(2, 2));
    EXPECT_EQ(a - b, __ZLVPoint(1, -6));
    EXPECT_EQ(-a, __ZLVPoint(-1.5, 2));
    EXPECT_EQ(a * 2, __ZLVPoint(3, -4));
    EXPECT_EQ(a / 2, __ZLVPoint(0.75, -1));
    // Dividing by zero follows floating-point rules and gives infinity, with no exception.
    EXPECT_TRUE(std::isinf((a / 0).getX()));
    EXPECT_EQ(__ZLVPoint(0, 0).distanceTo({3, 4}), 5);
    EXPECT_EQ(__ZLVPoint(3, 4).distanceTo({0, 0}), 5);
}

TEST(PointTest, RotatesCounterClockwise) {
    const __ZLVPoint r = __ZLVPoint(1, 0).rotated(kPi / 2);
    // The cosine of kPi / 2 is about 6e-17 and not 0, hence the tolerance.
    EXPECT_NEAR(r.getX(), 0, 1e-16);
    EXPECT_NEAR(r.getY(), 1, 1e-16);
    const __ZLVPoint back = __ZLVPoint(2, 3).rotated(0.7).rotated(-0.7);
    EXPECT_NEAR(back.getX(), 2, 1e-15);
    EXPECT_NEAR(back.getY(), 3, 1e-15);
}

TEST(PointTest, EqualityIsExact) {
    // The sum is 0.30000000000000004, so an equality with any tolerance would fail here.
    EXPECT_FALSE(__ZLVPoint(0.1 + 0.2, 0) == __ZLVPoint(0.3, 0));
    EXPECT_TRUE(__ZLVPoint(0.5, -0.0) == __ZLVPoint(0.5, 0.0));
    const double nan = std::nan("");
    EXPECT_FALSE(__ZLVPoint(nan, 0) == __ZLVPoint(nan, 0));
}

TEST(PointTest, TextHasSixSignificantDigits) {
    struct Case {
        __ZLVPoint p;
        const char* text;
    };
    // 100000 has just six digits and stays plain, while 1234567 needs seven and turns to an
    // exponent.
    const Case cases[] = {
        {{1.5, -2}, "(1.5,-2)"},
        {{1234567, 0.1}, "(1.23457e+06,0.1)"},
        {{0, -0.000012345678}, "(0,-1.23457e-05)"},
        {{1.0 / 3, 100000}, "(0.333333,100000)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.p.toString(), c.text);
    }
}

} // namespace
