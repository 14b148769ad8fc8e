#include "engine/model/__ZLVPolygon.h"

#include "PlanarReference.h"
#include "support/LogCapture.h"
#include "support/PlanarFloorPlan.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(PoleOfInaccessibilityTest, WorkIsBounded) {
    const Ring shop{{0, 0}, {20, 0}, {20, 15}, {0, 15}};
    struct Case {
        const char* name;
        __ZLVPolygon polygon;
        double precision;
        bool stopsEarly;
    };
    const Case cases[] = {
        // An unset vertex turns a shop into a spike a million metres long.
        {"vertex at the unset coordinate",
         __ZLVPolygon(Ring{{0, 0}, {20, 0}, {-999999.0, -999999.0}, {20, 15}, {0, 15}}), 1.0, true},
        // A million cells of one width each would cover it; the first grid is kept coarse.
        {"sliver a kilometre long and a millimetre wide",
         __ZLVPolygon(Ring{{0, 0}, {1000, 0}, {1000, 0.001}, {0, 0.001}}), 1e-4, true},
        // Ends by itself once the cells shrink to nothing.
        {"precision 0", __ZLVPolygon(Ring{{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}), 0.0, false},
        {"negative precision", __ZLVPolygon(shop), -1.0, true},
        {"NaN precision", __ZLVPolygon(shop), std::nan(""), true},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        const __ZLVPoint pole = ZLV::poleOfInaccessibility(c.polygon, c.precision);
        EXPECT_TRUE(isInside(pole, c.polygon)) << c.name << " " << pole.toString();
        EXPECT_EQ(capture.contains("Pole of inaccessibility search stopped after"), c.stopsEarly) << c.name;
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
