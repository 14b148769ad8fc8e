/*
 * Checks quaternion and 3-D vector arithmetic against hand-worked values, and the conversions to
 * and from rotation matrices against Eigen on random unit quaternions. Components are given in the
 * order w, x, y, z throughout. The random tests use fixed seeds, so a failure comes back with the
 * same inputs on the next run.
 */
#include "engine/core/__ZLVQuaternion.h"

#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVMatrix.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double kPi = 3.141592653589793;

// Compares component by component with no allowance for sign, so q and -q count as different here;
// a test that accepts both must align the signs first. A tolerance of 0 asks for exact equality.
void expectQuaternion(const __ZLVQuaternion& q, double w, double x, double y, double z,
                      double tolerance = 1e-12) {
    EXPECT_NEAR(q.getW(), w, tolerance);
    EXPECT_NEAR(q.getX(), x, tolerance);
    EXPECT_NEAR(q.getY(), y, tolerance);
    EXPECT_NEAR(q.getZ(), z, tolerance);
}

// Four independent normal draws point in a direction spread evenly over the 4-D sphere, so
// normalising them gives evenly spread rotations. Uniform draws from a cube would favour its
// corners.
__ZLVQuaternion randomUnitQuaternion(std::mt19937& rng) {
    std::normal_distribution<double> normal;
    return __ZLVQuaternion(normal(rng), normal(rng), normal(rng), normal(rng)).normalized();
}

TEST(VectorTest, Arithmetic) {
    const __ZLVVector3D v(3, 0, 4);
    // The length is sqrt(9 + 0 + 16) = 5, which gives 3/5 and 4/5.
    const __ZLVVector3D n = v.normalized();
    EXPECT_DOUBLE_EQ(n.getX(), 0.6);
    EXPECT_DOUBLE_EQ(n.getY(), 0.0);
    EXPECT_DOUBLE_EQ(n.getZ(), 0.8);
    const __ZLVVector3D sum = v + __ZLVVector3D(1, 2, 3);
    EXPECT_EQ(sum.getX(), 4);
    EXPECT_EQ(sum.getY(), 2);
    EXPECT_EQ(sum.getZ(), 7);
    const __ZLVVector3D half = v / 2;
    EXPECT_EQ(half.getX(), 1.5);
    EXPECT_EQ(half.getZ(), 2);
    // Degenerate input is not an error: it yields non-finite components.
    EXPECT_FALSE(std::isfinite(__ZLVVector3D(0, 0, 0).normalized().getX()));
    EXPECT_FALSE(std::isfinite((v / 0.0).getX()));
}

TEST(QuaternionTest, DefaultIsIdentityAndConstructionKeepsValues) {
    expectQuaternion(__ZLVQuaternion(), 1, 0, 0, 0, 0);
    expectQuaternion(__ZLVQuaternion(2, 0, 0, 0), 2, 0, 0, 0, 0); // not normalised
    expectQuaternion(__ZLVQuaternion(2, 0, 0, 0).normalized(), 1, 0, 0, 0, 0);
    // The norm is 0, so the division gives NaN; there is no fall-back to the identity.
    const __ZLVQuaternion zero = __ZLVQuaternion(0, 0, 0, 0).normalized();
    EXPECT_TRUE(std::isnan(zero.getW()));
}

TEST(QuaternionTest, HamiltonProductOfBasisElements) {
    const __ZLVQuaternion one(1, 0, 0, 0), i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    struct Case {
        __ZLVQuaternion a, b, product;
    };
    // The product does not commute: i*j is k but j*i is -k, so swapped operands or a wrong sign
    // fail. The last row mixes all terms; its w is 1*5 - 2*6 - 3*7 - 4*8 = -60.
    const Case cases[] = {
        {i, j, k},
        {j, k, i},
        {k, i, j},
        {j, i, {0, 0, 0, -1}},
        {i, i, {-1, 0, 0, 0}},
        {one, k, k},
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {-60, 12, 30, 24}},
    };
    for (const auto& c : cases) {
        const __ZLVQuaternion p = c.a * c.b;
        expectQuaternion(p, c.product.getW(), c.product.getX(), c.product.getY(), c.product.getZ(), 0);
    }
}

TEST(QuaternionTest, RotatesVectors) {
    // A unit quaternion holds half the rotation angle, so 45 degrees here turns a vector by 90.
    const double s = std::sin(kPi / 4);
    const double c = std::cos(kPi / 4);
    // 90 degrees about z: x axis to y axis.
    const __ZLVVector3D r = __ZLVQuaternion(c, 0, 0, s).rotateVector({1, 0, 0});
    EXPECT_NEAR(r.getX(), 0, 1e-15);
    EXPECT_NEAR(r.getY(), 1, 1e-15);
    EXPECT_NEAR(r.getZ(), 0, 1e-15);
    // The conjugate is used, not the inverse: a quaternion of norm 2 scales by 4.
    const __ZLVQuaternion scaled = __ZLVQuaternion(2, 0, 0, 0).rotate({0, 1, 2, 3});
    expectQuaternion(scaled, 0, 4, 8, 12, 0);
}

TEST(QuaternionTest, RotationMatrixMatchesEigen) {
    std::mt19937 rng(7);
    for (int n = 0; n < 200; ++n) {
        const __ZLVQuaternion q = randomUnitQuaternion(rng);
        // Eigen's constructor takes w first although it stores x, y, z, w, so the components are
        // passed in the same order as ours.
        const Eigen::Matrix3d expected =
            Eigen::Quaterniond(q.getW(), q.getX(), q.getY(), q.getZ()).toRotationMatrix();
        const __ZLVMatrix m = q.toRotationMatrix();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(m(r, c), expected(r, c), 1e-14);
            }
        }
        // The matrix rotates as rotateVector does.
        const __ZLVVector3D v(0.3, -1.2, 2.5);
        const __ZLVVector3D rotated = q.rotateVector(v);
        // Each row is multiplied with v as a column vector. A transposed matrix would turn the
        // other way and fail here.
        EXPECT_NEAR(rotated.getX(), m(0, 0) * 0.3 + m(0, 1) * -1.2 + m(0, 2) * 2.5, 1e-13);
        EXPECT_NEAR(rotated.getY(), m(1, 0) * 0.3 + m(1, 1) * -1.2 + m(1, 2) * 2.5, 1e-13);
        EXPECT_NEAR(rotated.getZ(), m(2, 0) * 0.3 + m(2, 1) * -1.2 + m(2, 2) * 2.5, 1e-13);
    }
}

// For a unit quaternion w*w = (1 + trace) / 4, so at a half turn, with trace -1, w is 0 and cannot
// serve as a divisor. Those rows need a formula built on x, y or z, one row for each axis. The
// quarter turn has trace 1 and w = sqrt(0.5).
TEST(QuaternionTest, FromRotationMatrixBranches) {
    struct Case {
        const char* name;
        __ZLVMatrix m;
        __ZLVQuaternion expected;
    };
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {"identity, trace 3", __ZLVMatrix::identity(3, 3), {1, 0, 0, 0}},
        {"pi about x, trace -1, m00 largest", __ZLVMatrix(3, 3, {1, 0, 0, 0, -1, 0, 0, 0, -1}), {0, 1, 0, 0}},
        {"pi about y, m11 largest", __ZLVMatrix(3, 3, {-1, 0, 0, 0, 1, 0, 0, 0, -1}), {0, 0, 1, 0}},
        {"pi about z, last branch", __ZLVMatrix(3, 3, {-1, 0, 0, 0, -1, 0, 0, 0, 1}), {0, 0, 0, 1}},
        {"pi/2 about z", __ZLVQuaternion(h, 0, 0, h).toRotationMatrix(), {h, 0, 0, h}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const __ZLVQuaternion q = __ZLVQuaternion::fromRotationMatrix(c.m);
        // The sign is fixed too: a result of -q would be the same rotation but would fail these
        // rows.
        expectQuaternion(q, c.expected.getW(), c.expected.getX(), c.expected.getY(), c.expected.getZ(),
                         1e-15);
    }
}

TEST(QuaternionTest, RoundTripThroughTheMatrixMatchesEigenUpToSign) {
    std::mt19937 rng(11);
    for (int n = 0; n < 500; ++n) {
        const __ZLVQuaternion q = randomUnitQuaternion(rng);
        const __ZLVQuaternion back = __ZLVQuaternion::fromRotationMatrix(q.toRotationMatrix());
        Eigen::Matrix3d m;
        const __ZLVMatrix ours = q.toRotationMatrix();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                m(r, c) = ours(r, c);
            }
        }
        // Eigen starts from our matrix, so this comparison tests the matrix-to-quaternion step by
        // itself.
        const Eigen::Quaterniond eigen(m);
        // q and -q are the same rotation.
        const double sign = (back.getW() * eigen.w() + back.getX() * eigen.x() + back.getY() * eigen.y() +
                             back.getZ() * eigen.z()) < 0
                                ? -1.0
                                : 1.0;
        // A negative dot product means the two lie on opposite sides of the sphere, so the
        // expected value is negated before comparing.
        expectQuaternion(back, sign * eigen.w(), sign * eigen.x(), sign * eigen.y(), sign * eigen.z(), 1e-12);
        // Comparing with the original q as well catches an error in toRotationMatrix, which both
        // conversions from the matrix would otherwise share.
        const double qSign = (back.getW() * q.getW() + back.getX() * q.getX() + back.getY() * q.getY() +
                              back.getZ() * q.getZ()) < 0
                                 ? -1.0
                                 : 1.0;
        expectQuaternion(back, qSign * q.getW(), qSign * q.getX(), qSign * q.getY(), qSign * q.getZ(), 1e-12);
    }
}

// Halfway between the first pair is (0.5, 0, 0, 0.5), whose norm is about 0.71, so a caller who
// needs a rotation must normalise the result. The ends t = 0 and t = 1 return the inputs exactly.
// The last case is 1 + (3 - 1) * 0.02 = 1.04, with a small tolerance because 0.02 has no exact
// binary form.
TEST(QuaternionTest, LerpIsComponentwiseAndNotNormalised) {
    expectQuaternion(__ZLVQuaternion::lerp({1, 0, 0, 0}, {0, 0, 0, 1}, 0.5), 0.5, 0, 0, 0.5, 0);
    expectQuaternion(__ZLVQuaternion::lerp({1, 2, 3, 4}, {5, 6, 7, 8}, 0), 1, 2, 3, 4, 0);
    expectQuaternion(__ZLVQuaternion::lerp({1, 2, 3, 4}, {5, 6, 7, 8}, 1), 5, 6, 7, 8, 0);
    expectQuaternion(__ZLVQuaternion::lerp({1, 0, 0, 0}, {3, 0, 0, 0}, 0.02), 1.04, 0, 0, 0, 1e-15);
}

} // namespace
