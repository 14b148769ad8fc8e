/*
 * Checks the smallest enclosing circle against hand-worked cases and against an exhaustive search
 * over pairs and triples of points. The search accepts a candidate only if holdsAll confirms that
 * it covers the whole set, and the same check is applied to the circle under test. Most
 * comparisons are repeated with several seeded generators, since the answer must not depend on the
 * random order used inside. The remaining tests cover large coordinates, an unchanged input and
 * simultaneous calls from several threads.
 */
#include "engine/model/ZLVSmallestEnclosingCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

using Points = std::vector<__ZLVPoint>;

bool holdsAll(double x, double y, double r, const Points& points) {
    for (const auto& p : points) {
        // The relative part of the slack scales with the circle; the absolute part is what remains
        // when r is 0, as for copies of one point.
        if (std::hypot(p.getX() - x, p.getY() - y) > r * (1 + 1e-9) + 1e-12) {
            return false;
        }
    }
    return true;
}

// Brute force: the smallest circle is the diameter circle of two points or the circumcircle of
// three; try them all.
ZLV::EnclosingCircle bruteForce(const Points& points) {
    ZLV::EnclosingCircle best;
    const auto consider = [&](double x, double y, double r) {
        // A negative radius means that no circle has been accepted yet. The cheap radius
        // comparison comes first, so the walk over all points runs only for candidates that would
        // improve the result.
        if ((best.radius < 0 || r < best.radius) && holdsAll(x, y, r, points)) {
            best = {x, y, r};
        }
    };
    const size_t n = points.size();
    // A single point forms no pair, so the loops below would never offer a circle for it.
    if (n == 1) {
        return {points[0].getX(), points[0].getY(), 0};
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const __ZLVPoint c = (points[i] + points[j]) * 0.5;
            consider(c.getX(), c.getY(), c.distanceTo(points[i]));
            for (size_t k = j + 1; k < n; ++k) {
                const double ax = points[i].getX(), ay = points[i].getY();
                const double bx = points[j].getX(), by = points[j].getY();
                const double cx = points[k].getX(), cy = points[k].getY();
                // Zero when the three points are collinear or two coincide, which leaves no
                // circumcircle; the pairs already cover those sets. For (0, 0), (4, 0), (2, 3), d
                // = 24, x = 48 / 24 = 2 and y = (52 - 32) / 24 = 5/6, giving a radius of 13/6.
                const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
                if (d == 0) {
                    continue;
                }
                const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
                const double x = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
                const double y = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
                consider(x, y, std::hypot(x - ax, y - ay));
            }
        }
    }
    return best;
}

void expectCircle(const ZLV::EnclosingCircle& c, double x, double y, double r, double tolerance) {
    EXPECT_NEAR(c.x, x, tolerance);
    EXPECT_NEAR(c.y, y, tolerance);
    EXPECT_NEAR(c.radius, r, tolerance);
}

TEST(SmallestEnclosingCircleTest, WorkedExamples) {
    struct Case {
        const char* name;
        Points points;
        double x, y, r;
    };
    const Case cases[] = {
        {"empty: the invalid circle", {}, 0, 0, -1},
        {"one point", {{3, 4}}, 3, 4, 0},
        {"two points: their diameter circle", {{0, 0}, {6, 8}}, 3, 4, 5},
        {"obtuse triangle: diameter of the longest side", {{0, 0}, {10, 0}, {5, 1}}, 5, 0, 5},
        {"acute triangle: circumcircle", {{0, 0}, {4, 0}, {2, 3}}, 2, 5.0 / 6, 13.0 / 6},
        {"corners of a 10 m square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 5, 5, 7.0710678118654755},
        {"copies of one point", Points(50, __ZLVPoint(-2, 7)), -2, 7, 0},
        {"collinear points: the two outermost",
         {{3, 3}, {1, 1}, {4, 4}, {-2, -2}, {0, 0}},
         1,
         1,
         std::sqrt(18.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each seed can lead to another processing order, and all of them must reach the same
        // circle. The overload without a generator is checked once afterwards.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::minstd_rand generator(seed);
            expectCircle(ZLV::smallestEnclosingCircle(c.points, generator), c.x, c.y, c.r, 1e-12);
        }
        expectCircle(ZLV::smallestEnclosingCircle(c.points), c.x, c.y, c.r, 1e-12);
    }
}

TEST(SmallestEnclosingCircleTest, MatchesBruteForceWhateverTheOrder) {
    std::mt19937 rng(17);
    for (int trial = 0; trial < 300; ++trial) {
        std::uniform_int_distribution<int> count(1, 25);
        std::uniform_real_distribution<double> coordinate(-100, 100);
        Points points(count(rng));
        for (auto& p : points) {
            // Some sets on a coarse grid, so that ties and collinear triples occur.
            p = trial % 3 == 0
                    ? __ZLVPoint(std::round(coordinate(rng) / 25), std::round(coordinate(rng) / 25))
                    : __ZLVPoint(coordinate(rng), coordinate(rng));
        }
        const ZLV::EnclosingCircle expected = bruteForce(points);
        for (unsigned seed = 1; seed <= 5; ++seed) {
            // trial stays below 7919, so no two combinations of seed and trial share a generator
            // seed.
            std::minstd_rand generator(seed * 7919 + trial);
            const ZLV::EnclosingCircle c = ZLV::smallestEnclosingCircle(points, generator);
            // The allowance grows with the radius: 1e-9 near zero, 1e-7 at a radius of 99.
            ASSERT_NEAR(c.radius, expected.radius, 1e-9 * (1 + expected.radius)) << "trial " << trial;
            ASSERT_NEAR(c.x, expected.x, 1e-7) << "trial " << trial;
            ASSERT_NEAR(c.y, expected.y, 1e-7) << "trial " << trial;
            ASSERT_TRUE(holdsAll(c.x, c.y, c.radius, points)) << "trial " << trial;
        }
    }
}

TEST(SmallestEnclosingCircleTest, FarFromTheOriginStaysAccurate) {
    // Products of large coordinates would lose the radius without shifting the origin.
    const double far = 1e7;
    // The acute triangle from the worked examples, moved by 1e7 on both axes. Neighbouring doubles
    // are about 2e-9 apart there, so the tolerance of 1e-8 leaves only a few steps of rounding.
    const Points points{{far, far}, {far + 4, far}, {far + 2, far + 3}};
    expectCircle(ZLV::smallestEnclosingCircle(points), far + 2, far + 5.0 / 6, 13.0 / 6, 1e-8);
}

TEST(SmallestEnclosingCircleTest, LeavesTheInputAlone) {
    const Points points{{5, 0}, {0, 5}, {-5, 0}, {0, -5}, {1, 1}};
    // Vector equality compares element by element, so even a mere reordering of the input would
    // show.
    const Points copy = points;
    ZLV::smallestEnclosingCircle(points);
    EXPECT_EQ(points, copy);
}

TEST(SmallestEnclosingCircleTest, ConcurrentCallsShareNoGenerator) {
    // Several engine queues ask for circles at once; each thread draws from its own generator.
    Points points;
    for (int i = 0; i < 200; ++i) {
        points.emplace_back(std::cos(i * 0.1) * 30 + i * 0.01, std::sin(i * 0.1) * 30);
    }
    const ZLV::EnclosingCircle expected = ZLV::smallestEnclosingCircle(points);
    std::vector<std::thread> threads;
    // Each thread writes only its own int, so the counters need no lock. A std::vector<bool> would
    // not allow this, because its elements can share a byte.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const ZLV::EnclosingCircle c = ZLV::smallestEnclosingCircle(points);
                // Compared with a tolerance because another processing order may round
                // differently.
                if (std::fabs(c.radius - expected.radius) > 1e-9) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (auto& thread : threads) {
        // Joining before the counters are read makes every thread's writes visible here.
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

} // namespace
