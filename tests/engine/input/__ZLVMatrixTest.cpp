/*
 * Checks a dense double matrix in two ways: small cases against results written out by hand, and
 * seeded random cases against Eigen as the reference. Matrices made here are copied element by
 * element into Eigen, the same operation runs on both sides, and the two results are compared cell
 * by cell within a tolerance chosen per operation. Failing calls are reduced to the text of their
 * exception, so type and message are checked in one string comparison.
 */
#include "engine/input/__ZLVMatrix.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// The caller supplies the shape, and it must not exceed that of m. A smaller shape would copy just
// the top left corner and go unnoticed here.
Eigen::MatrixXd toEigen(const __ZLVMatrix& m, int rows, int columns) {
    Eigen::MatrixXd e(rows, columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            e(r, c) = m(r, c);
        }
    }
    return e;
}

// A failed ASSERT leaves this helper but not the calling test, so a shape mismatch skips the
// element reads, which could otherwise go out of range, while the test itself continues.
void expectMatrix(const __ZLVMatrix& actual, const Eigen::MatrixXd& expected, double tolerance) {
    ASSERT_EQ(actual.rows(), expected.rows());
    // The column count is read as the row count of the transpose, so every comparison also depends
    // on transpose() getting the shape right.
    ASSERT_EQ(actual.transpose().rows(), expected.cols());
    for (int r = 0; r < expected.rows(); ++r) {
        for (int c = 0; c < expected.cols(); ++c) {
            // A tolerance of 0 demands equal values. NaN fails at any tolerance, even against NaN.
            EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << "(" << r << ", " << c << ")";
        }
    }
}

// Entries in [-1, 1] plus n on the diagonal: diagonally dominant, hence well conditioned.
__ZLVMatrix randomMatrix(std::mt19937& rng, int rows, int columns, bool wellConditioned) {
    std::uniform_real_distribution<double> value(-1, 1);
    __ZLVMatrix m(rows, columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The parentheses matter: without them the sum would become part of the condition and
            // the random value would be lost. For 3x3, diagonal entries lie in [2, 4] while the
            // other two in a row add up to at most 2 in magnitude.
            m(r, c) = value(rng) + (wellConditioned && r == c ? rows : 0);
        }
    }
    return m;
}

// Catching by reference also accepts classes derived from Exception, so the message is what
// narrows the match. The two fixed texts make a wrong type and a missing throw show up as
// different failures.
template <typename Exception, typename F> std::string thrownText(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.what();
    } catch (...) {
        return "wrong exception type";
    }
    return "nothing thrown";
}

TEST(MatrixTest, Construction) {
    const __ZLVMatrix empty;
    EXPECT_EQ(empty.rows(), 0);
    const __ZLVMatrix zeros(2, 3);
    const __ZLVMatrix filled(2, 3, 1.5);
    const __ZLVMatrix listed(2, 3, {1, 2, 3, 4, 5, 6});
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(zeros(r, c), 0);
            EXPECT_EQ(filled.get(r, c), 1.5);
            EXPECT_EQ(listed(r, c), r * 3 + c + 1); // row by row
        }
    }
    EXPECT_EQ(thrownText<std::invalid_argument>([] {
                  __ZLVMatrix(2, 2, {1, 2, 3});
              }),
              "Matrix dimensions do not match the given number of elements");
    __ZLVMatrix m(2, 2);
    m.set(1, 0, 7);
    m(0, 1) = 8;
    EXPECT_EQ(m.get(1, 0), 7);
    EXPECT_EQ(m(0, 1), 8);
}

TEST(MatrixTest, IdentityAndDiagonalOfAnyShape) {
    const __ZLVMatrix i = __ZLVMatrix::identity(2, 3);
    // This one is 3x2, the mirrored shape of i, so the loop below reads it with swapped indices
    // and still visits all six cells.
    const __ZLVMatrix d = __ZLVMatrix::diagonal(3, 2, 0.5);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(i(r, c), r == c ? 1 : 0);
            EXPECT_EQ(d(c, r), r == c ? 0.5 : 0);
        }
    }
}

TEST(MatrixTest, ShapeErrors) {
    const __ZLVMatrix a(2, 3), b(2, 2), c(3, 3);
    struct Case {
        const char* name;
        std::string thrown;
        std::string expected;
    };
    // The lambdas run while this array is being filled, so every text is ready before the loop,
    // where c names a case and no longer the matrix. Both singular inputs have dependent rows: 1*4
    // - 2*2 = 0, and in the 3x3 one the last row is twice the first.
    const Case cases[] = {
        {"2x3 * 2x3", thrownText<std::range_error>([&] { (void)(a * a); }),
         "Matrix inner dimensions must agree."},
        {"2x2 + 2x3", thrownText<std::range_error>([&] { (void)(b + a); }), "Matrix dimensions must agree."},
        {"2x2 - 3x3", thrownText<std::range_error>([&] { (void)(b - c); }), "Matrix dimensions must agree."},
        {"det 2x3", thrownText<std::range_error>([&] { (void)a.determinant(); }), "Matrix must be square."},
        {"inverse 2x3", thrownText<std::range_error>([&] { (void)a.inverse(); }), "Matrix must be square."},
        {"inverse singular", thrownText<std::logic_error>([] {
             (void)__ZLVMatrix(2, 2, {1, 2, 2, 4}).inverse();
         }),
         "Determinant of matrix is zero."},
        {"inverse singular 3x3", thrownText<std::logic_error>([] {
             (void)__ZLVMatrix(3, 3, {1, 2, 3, 4, 5, 6, 2, 4, 6}).inverse();
         }),
         "Determinant of matrix is zero."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.thrown, c.expected) << c.name;
    }
}

TEST(MatrixTest, KnownInverses) {
    // The determinant is 4*6 - 7*2 = 10, which gives 6/10, -7/10, -2/10 and 4/10.
    expectMatrix(__ZLVMatrix(2, 2, {4, 7, 2, 6}).inverse(),
                 (Eigen::Matrix2d() << 0.6, -0.7, -0.2, 0.4).finished(), 1e-15);
    expectMatrix(__ZLVMatrix(1, 1, {4}).inverse(), Eigen::MatrixXd::Constant(1, 1, 0.25), 0);
    // A zero pivot forces a row swap; the permutation is its own inverse.
    const __ZLVMatrix p(3, 3, {0, 1, 0, 1, 0, 0, 0, 0, 1});
    expectMatrix(p.inverse(), toEigen(p, 3, 3), 0);
    // Each row and column holds a single nonzero entry off the diagonal, so elimination has to
    // swap rows more than once. The inverse holds 1, 1/2, 1/3 and 1/4, and 1/3 has no exact
    // double, hence the small tolerance.
    const __ZLVMatrix q(4, 4, {0, 0, 1, 0, 0, 0, 0, 2, 3, 0, 0, 0, 0, 4, 0, 0});
    expectMatrix(q.inverse(), toEigen(q, 4, 4).inverse(), 1e-15);
    // A NaN determinant is not zero: the inverse goes ahead and yields NaNs.
    const __ZLVMatrix withNan(3, 3, {1, 0, 0, 0, std::nan(""), 0, 0, 0, 1});
    EXPECT_TRUE(std::isnan(withNan.inverse()(1, 1)));
    // The empty matrix yields 0 here, not the 1 that the usual mathematical convention gives an
    // empty determinant.
    EXPECT_EQ(__ZLVMatrix().determinant(), 0);
}

TEST(MatrixTest, ProductsSumsAndTransposesMatchEigen) {
    std::mt19937 rng(2024);
    for (int n = 0; n < 100; ++n) {
        std::uniform_int_distribution<int> size(1, 6);
        // The three draws happen in the order written, so the fixed seed leads to the same shapes.
        // Sharing inner makes a * b defined, and c repeats the shape of a for the sum and
        // difference.
        const int rows = size(rng), inner = size(rng), columns = size(rng);
        const __ZLVMatrix a = randomMatrix(rng, rows, inner, false);
        const __ZLVMatrix b = randomMatrix(rng, inner, columns, false);
        const __ZLVMatrix c = randomMatrix(rng, rows, inner, false);
        const Eigen::MatrixXd ea = toEigen(a, rows, inner), eb = toEigen(b, inner, columns),
                              ec = toEigen(c, rows, inner);
        // An element of a product adds up to six terms, and Eigen may round them in another order.
        // The operations below round at most once per element and must match exactly.
        expectMatrix(a * b, ea * eb, 1e-14);
        expectMatrix(a + c, ea + ec, 0);
        expectMatrix(a - c, ea - ec, 0);
        expectMatrix(a * 2.5, ea * 2.5, 0);
        expectMatrix(a.transpose(), ea.transpose(), 0);
    }
}

TEST(MatrixTest, DeterminantsAndInversesMatchEigen) {
    std::mt19937 rng(99);
    for (int size = 1; size <= 7; ++size) {
        for (int n = 0; n < 20; ++n) {
            const __ZLVMatrix a = randomMatrix(rng, size, size, true);
            const Eigen::MatrixXd ea = toEigen(a, size, size);
            const double det = ea.determinant();
            // The bound scales with the determinant, which grows quickly with size: near 7^7 =
            // 823543 it allows a difference of about 8e-7.
            EXPECT_NEAR(a.determinant(), det, 1e-12 * std::fabs(det)) << size;
            expectMatrix(a.inverse(), ea.inverse(), 1e-13);
        }
    }
}

TEST(MatrixTest, MinorDropsOneRowAndColumn) {
    // minor() returns the remaining submatrix, not its determinant, and counts from 0: minor(1, 2)
    // drops 4 5 6 and the column 3 6 9.
    const __ZLVMatrix m(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    expectMatrix(m.minor(0, 0), (Eigen::Matrix2d() << 5, 6, 8, 9).finished(), 0);
    expectMatrix(m.minor(1, 2), (Eigen::Matrix2d() << 1, 2, 7, 8).finished(), 0);
    expectMatrix(m.minor(2, 1), (Eigen::Matrix2d() << 1, 3, 4, 6).finished(), 0);
}

} // namespace
