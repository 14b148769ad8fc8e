#include "engine/model/__ZLVPolygon.h"

#include "PlanarReference.h"
#include "support/LogCapture.h"
#include "support/PlanarFloorPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Ring = std::vector<__ZLVPoint>;

// Independent of the search: even-odd inside test and distance to the nearest wall of any ring.
bool isInside(const __ZLVPoint& q, const __ZLVPolygon& polygon) {
    return PlanarReference::isInside(PlanarReference::wallsOf({polygon}), q);
}

double boundaryDistance(const __ZLVPoint& q, const __ZLVPolygon& polygon) {
    return PlanarReference::distance(PlanarReference::wallsOf({polygon}), q);
}

TEST(PolygonTest, RingsAreClosedAndOriented) {
    struct Case {
        const char* name;
        Ring outer;
        std::vector<Ring> inners;
        Ring expectedOuter;
        std::vector<Ring> expectedInners;
    };
    const Ring ccw{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const Case cases[] = {
        {"counter-clockwise outer is closed", ccw, {}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {}},
        {"clockwise outer is closed, then reversed",
         {{0, 0}, {0, 4}, {4, 4}, {4, 0}},
         {},
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
         {}},
        {"closed outer gets no extra point",
         {{0, 0}, {4, 0}, {4, 4}, {0, 0}},
         {},
         {{0, 0}, {4, 0}, {4, 4}, {0, 0}},
         {}},
        {"counter-clockwise hole is reversed, then closed",
         ccw,
         {{{1, 1}, {2, 1}, {2, 2}}},
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
         {{{2, 2}, {2, 1}, {1, 1}, {2, 2}}}},
        {"clockwise hole keeps its order",
         ccw,
         {{{1, 1}, {2, 2}, {2, 1}}},
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
         {{{1, 1}, {2, 2}, {2, 1}, {1, 1}}}},
        {"zero-area hole is reversed too",
         ccw,
         {{{1, 1}, {2, 2}, {3, 3}}},
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
         {{{3, 3}, {2, 2}, {1, 1}, {3, 3}}}},
    };
    for (const auto& c : cases) {
        const __ZLVPolygon polygon(c.outer, c.inners);
        EXPECT_EQ(polygon.getOuter(), c.expectedOuter) << c.name;
        EXPECT_EQ(polygon.getInners(), c.expectedInners) << c.name;
    }
}

TEST(PolygonTest, ShortRingsAreReported) {
    LogCapture capture;
    const __ZLVPolygon shortOuter(Ring{{0, 0}, {1, 1}}, {Ring{{2, 2}}});
    EXPECT_EQ(shortOuter.getOuter(), (Ring{{0, 0}, {1, 1}})); // neither closed nor oriented
    EXPECT_EQ(shortOuter.getInners(), (std::vector<Ring>{{{2, 2}}}));
    EXPECT_EQ(capture.count("Outer contour shouldn't have less than 3 corners!"), 1u);
    EXPECT_EQ(capture.count("Inner contour shouldn't have less than 3 corners!"), 1u);
    EXPECT_TRUE(capture.contains("WARNING"));

    __ZLVPolygon polygon(Ring{{0, 0}, {4, 0}, {4, 4}});
    polygon.addInner({{1, 1}, {2, 1}});
    EXPECT_TRUE(polygon.getInners().empty());
    EXPECT_EQ(capture.count("An inner contour shouldn't have less than 3 corners!"), 1u);
    // addInner orients before it closes, as the constructor does for holes.
    polygon.addInner({{1, 1}, {2, 1}, {2, 2}});
    EXPECT_EQ(polygon.getInners(), (std::vector<Ring>{{{2, 2}, {2, 1}, {1, 1}, {2, 2}}}));
}

TEST(PoleOfInaccessibilityTest, WorkedExamples) {
    struct Case {
        const char* name;
        __ZLVPolygon polygon;
        __ZLVPoint expected;
    };
    const Case cases[] = {
        {"square", __ZLVPolygon(Ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {5, 5}},
        // Three initial cells of size 3 leave x 9..10 uncovered; none beats the centroid guess.
        {"10 by 3 rectangle", __ZLVPolygon(Ring{{0, 0}, {10, 0}, {10, 3}, {0, 3}}), {5, 1.5}},
        {"flat ring: the envelope's minimum corner", __ZLVPolygon(Ring{{3, 2}, {1, 2}, {7, 2}}), {1, 2}},
        {"single point", __ZLVPolygon(Ring{{4, 5}}), {4, 5}},
    };
    for (const auto& c : cases) {
        const __ZLVPoint pole = ZLV::poleOfInaccessibility(c.polygon, 1.0);
        EXPECT_NEAR(pole.getX(), c.expected.getX(), 1e-12) << c.name;
        EXPECT_NEAR(pole.getY(), c.expected.getY(), 1e-12) << c.name;
    }
}

TEST(PoleOfInaccessibilityTest, LandsInsideShapesWhoseCentroidIsOutside) {
    struct Case {
        const char* name;
        __ZLVPolygon polygon;
        double bestDistance; // the true maximum: in the inner corner, as far from the reflex vertex as from
                             // both sides
    };
    const double kSqrt2 = std::sqrt(2.0);
    const Case cases[] = {
        {"L of two legs 10 long and 1 wide",
         __ZLVPolygon(Ring{{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}), 2 - kSqrt2},
        {"U", __ZLVPolygon(Ring{{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}}),
         3 * (2 - kSqrt2)},
        {"square with a square hole in the middle",
         __ZLVPolygon(Ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {Ring{{3, 3}, {7, 3}, {7, 7}, {3, 7}}}),
         3 * (2 - kSqrt2)},
        // The block lies beyond the last whole cell of the first grid (11.5 m wide, cells of 3 m).
        {"bar ending in a block",
         __ZLVPolygon(
             Ring{{0, 1.4}, {8.5, 1.4}, {8.5, 0}, {11.5, 0}, {11.5, 3}, {8.5, 3}, {8.5, 1.6}, {0, 1.6}}),
         1.5},
    };
    for (const double precision : {1.0, 0.1, 0.01}) {
        for (const auto& c : cases) {
            const __ZLVPoint pole = ZLV::poleOfInaccessibility(c.polygon, precision);
            EXPECT_TRUE(isInside(pole, c.polygon)) << c.name << " " << pole.toString();
            const double d = boundaryDistance(pole, c.polygon);
            EXPECT_LE(d, c.bestDistance + 1e-12) << c.name;
            EXPECT_GE(d, c.bestDistance - precision) << c.name << " at precision " << precision;
        }
    }
}

// Distances that Shapely's polylabel reaches on the same outlines (tests/fixtures/polylabel).
std::map<std::tuple<std::string, int, double>, double> shapelyDistances() {
    std::ifstream in(std::string(ZELVOR_FIXTURES_DIR) + "/polylabel/site1_distances.csv");
    std::map<std::tuple<std::string, int, double>, double> distances;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string level, unit, precision, distance;
        std::getline(fields, level, ',');
        std::getline(fields, unit, ',');
        std::getline(fields, precision, ',');
        std::getline(fields, distance, ',');
        distances[{level, std::stoi(unit), std::stod(precision)}] = std::stod(distance);
    }
    return distances;
}

TEST(PoleOfInaccessibilityTest, RealOutlinesReachShapelysDistance) {
    const auto expected = shapelyDistances();
    ASSERT_GT(expected.size(), 2000u);
    size_t compared = 0;
    for (const auto& level : PlanarFloorPlan::levels()) {
        const auto units = PlanarFloorPlan::loadUnits(level);
        for (int index = 0; index < static_cast<int>(units.size()); ++index) {
            const auto& rings = units[index].rings;
            const __ZLVPolygon polygon(rings[0], std::vector<Ring>(rings.begin() + 1, rings.end()));
            for (const double precision : {1.0, 0.1}) {
                const auto it = expected.find({level, index, precision});
                ASSERT_NE(it, expected.end()) << level << " " << index;
                const __ZLVPoint pole = ZLV::poleOfInaccessibility(polygon, precision);
                EXPECT_TRUE(isInside(pole, polygon))
                    << level << " unit " << index << " " << units[index].name;
                const double d = boundaryDistance(pole, polygon);
                EXPECT_NEAR(d, it->second, precision)
                    << level << " unit " << index << " " << units[index].name << " precision " << precision;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, expected.size());
}

// The outline of the floor plans with the most vertices (53), its middle vertex moved `north` metres
// away, as the fuzzer found such a vertex in an obstacle document.
__ZLVPolygon realOutlineWithAFarVertex(double north) {
    static const Ring most = [] {
        Ring found;
        for (const auto& level : PlanarFloorPlan::levels()) {
            for (const auto& unit : PlanarFloorPlan::loadUnits(level)) {
                if (unit.rings[0].size() > found.size()) {
                    found = unit.rings[0];
                }
            }
        }
        return found;
    }();
    Ring ring = most;
    __ZLVPoint& moved = ring[ring.size() / 2];
    moved = __ZLVPoint(moved.getX(), moved.getY() + north);
    return __ZLVPolygon(ring);
}

// A circle of `vertices` vertices and 20 m radius about the origin, one vertex moved 1,000 km east.
__ZLVPolygon circleWithAFarVertex(int vertices) {
    Ring ring;
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * M_PI * i / vertices;
        ring.emplace_back(20 * std::cos(angle), 20 * std::sin(angle));
    }
    ring[0] = __ZLVPoint(1e6, 0);
    return __ZLVPolygon(ring);
}

TEST(PoleOfInaccessibilityTest, WorkIsBounded) {
    const Ring shop{{0, 0}, {20, 0}, {20, 15}, {0, 15}};
    struct Case {
        const char* name;
        __ZLVPolygon polygon;
        double precision;
        bool stopsEarly; // at the bound on cells, with a warning; otherwise it ends by itself
    };
    const Case cases[] = {
        // An unset vertex turns a shop into a spike a million metres long: a precision of a
        // two-thousandth of that (500 m) ends it after some 8,000 cells.
        {"vertex at the unset coordinate",
         __ZLVPolygon(Ring{{0, 0}, {20, 0}, {-999999.0, -999999.0}, {20, 15}, {0, 15}}), 1.0, false},
        {"vertex 1,000 km off a real outline", realOutlineWithAFarVertex(1e6), 1.0, false},
        // A million cells of one width each would cover it; the first grid is kept coarse, and the
        // precision is no finer than 0.5 m, a two-thousandth of its length.
        {"sliver a kilometre long and a millimetre wide",
         __ZLVPolygon(Ring{{0, 0}, {1000, 0}, {1000, 0.001}, {0, 0.001}}), 1e-4, false},
        // Ends by itself once the cells shrink to the same floor.
        {"precision 0", __ZLVPolygon(Ring{{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}), 0.0, false},
        {"negative precision", __ZLVPolygon(shop), -1.0, false},
        {"NaN precision", __ZLVPolygon(shop), std::nan(""), false},
        // Every cell measures 40,000 edges: the search may make only 64 cells.
        {"far vertex on a circle of 40,000 vertices", circleWithAFarVertex(40000), 1.0, true},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        const __ZLVPoint pole = ZLV::poleOfInaccessibility(c.polygon, c.precision);
        EXPECT_TRUE(isInside(pole, c.polygon)) << c.name << " " << pole.toString();
        EXPECT_EQ(capture.contains("Pole of inaccessibility search stopped after"), c.stopsEarly) << c.name;
    }
}

// Processor time of the calling thread, which other work on a loaded machine hardly stretches.
double threadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TEST(PoleOfInaccessibilityTest, AFarVertexCostsAFractionOfASecond) {
    // At a fixed precision of 1 m the search went on to 200,000 cells (0.4 s and 0.7 s of a sanitizer
    // build); with the precision following the extent it needs some 2,400 cells (about 0.01 s).
    for (const double north : {1e6, 1e7}) {
        const __ZLVPolygon polygon = realOutlineWithAFarVertex(north);
        const double start = threadProcessorSeconds();
        const __ZLVPoint pole = ZLV::poleOfInaccessibility(polygon, 1.0);
        const double seconds = threadProcessorSeconds() - start;
        EXPECT_TRUE(isInside(pole, polygon)) << north;
        EXPECT_LT(seconds, 0.3) << north << " m north";
    }
}

TEST(PoleOfInaccessibilityTest, NonFiniteCoordinatesGiveTheUnsetPoint) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const Ring square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const __ZLVPolygon cases[] = {
        __ZLVPolygon(Ring{{0, 0}, {10, 0}, {nan, 5}, {0, 10}}),
        __ZLVPolygon(Ring{{0, 0}, {inf, 0}, {10, 10}, {0, 10}}),
        __ZLVPolygon(square, {Ring{{1, 1}, {2, 1}, {2, -inf}}}),
    };
    for (const auto& polygon : cases) {
        LogCapture capture;
        const __ZLVPoint pole = ZLV::poleOfInaccessibility(polygon, 1.0);
        EXPECT_EQ(pole, __ZLVPoint(-999999.0, -999999.0));
        EXPECT_TRUE(capture.contains("non-finite coordinate"));
    }
}

} // namespace
