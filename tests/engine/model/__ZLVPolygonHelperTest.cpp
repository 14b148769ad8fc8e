/*
 * Checks the helper that combines, subtracts and grows polygons in a local plane in metres, first
 * on small squares with areas worked out by hand, then on the floor plans from the fixtures.
 * Obstacles arrive in geographic coordinates and are converted about a reference point, merged
 * level by level and turned into polygons or a BSP tree. Outer rings come back counter-clockwise
 * and holes clockwise, and the area helpers here count on that. The floor plan tests compare the
 * tree with a slower point test over the merged rings.
 */
#include "engine/model/__ZLVPolygonHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "engine/model/__ZLVObstacle.h"
#include "support/GeoFloorPlan.h"
#include "support/LogCapture.h"

namespace {

using Ring = std::vector<__ZLVPoint>;

// Counter-clockwise and without a repeated closing point, whereas the rings that come back from
// the helper are closed.
Ring square(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Holes run clockwise and have a negative area, so adding them subtracts them: a 10 by 10 square
// with a 6 by 6 hole gives 100 - 36 = 64. A hole running the other way would be added instead.
double area(const __ZLVPolygon& polygon) {
    double total = __ZLVPolygonHelper::getSignedArea(polygon.getOuter());
    for (const Ring& inner : polygon.getInners()) {
        total += __ZLVPolygonHelper::getSignedArea(inner);
    }
    return total;
}

double area(const __ZLVMultiPolygon& polygons) {
    double total = 0;
    for (const __ZLVPolygon& polygon : polygons) {
        total += area(polygon);
    }
    return total;
}

// (min x, min y, max x, max y) of a ring.
std::vector<double> extent(const Ring& ring) {
    // Starts from the first point, so the ring must not be empty.
    std::vector<double> box = {ring[0].getX(), ring[0].getY(), ring[0].getX(), ring[0].getY()};
    for (const __ZLVPoint& p : ring) {
        box[0] = std::min(box[0], p.getX());
        box[1] = std::min(box[1], p.getY());
        box[2] = std::max(box[2], p.getX());
        box[3] = std::max(box[3], p.getY());
    }
    return box;
}

const __ZLVGeoPoint kReference(46.0, 14.5);

// An obstacle feature whose polygon is the ring given in metres about kReference.
__ZLVObstacle obstacle(const Ring& local) {
    nlohmann::json coordinates = nlohmann::json::array();
    for (const __ZLVPoint& q : local) {
        const __ZLVGeoPoint p = __ZLVConversionHelper::toExternalCoordinates(q, kReference);
        // Longitude goes first, as GeoJSON wants it.
        coordinates.push_back({p.getLon(), p.getLat()});
    }
    // The extra braces around the coordinates make the list of rings that a polygon needs, here
    // holding the outer ring alone. A random fid keeps the obstacles apart.
    const nlohmann::json feature = {
        {"type", "Feature"},
        {"geometry", {{"type", "Polygon"}, {"coordinates", {coordinates}}}},
        {"properties", {{"fid", __ZLVUuid::random().toString()}, {"typeCode", "wall"}}}};
    const JsonDocument document(feature.dump());
    return __ZLVObstacle(document.root());
}

TEST(PolygonHelperTest, SignedAreaAndOrientation) {
    struct Case {
        const char* name;
        Ring ring;
        double area;
        bool counterClockwise;
    };
    // The sign gives the direction: positive is counter-clockwise, and an area of zero, as for
    // empty or flat rings, counts as counter-clockwise too. The triangle is 4 * 3 / 2 = 6 wherever
    // it stands, and the L is a 10 by 1 bar plus a 1 by 9 one, 19.
    const Case cases[] = {
        {"unit square counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, true},
        {"unit square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1, false},
        {"closing point adds nothing", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, true},
        {"triangle away from the origin", {{10, 10}, {14, 10}, {10, 13}}, 6, true},
        {"L shape", {{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}, 19, true},
        {"two points", {{0, 0}, {5, 5}}, 0, true},
        {"empty", {}, 0, true},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(__ZLVPolygonHelper::getSignedArea(c.ring), c.area) << c.name;
        EXPECT_EQ(__ZLVPolygonHelper::isCounterClockwise(c.ring), c.counterClockwise) << c.name;
        Ring reversed(c.ring.rbegin(), c.ring.rend());
        // For the flat rings the expected value is -0.0, which compares equal to 0.
        EXPECT_DOUBLE_EQ(__ZLVPolygonHelper::getSignedArea(reversed), -c.area) << c.name;
    }
}

TEST(PolygonHelperTest, CoordinatesGoToTheMillimetreGridTowardZero) {
    // Both signs are cut toward zero, so a square centred on the origin stays centred. Rounding
    // down would move the lower side to -1.235.
    const double v = 1.23456789;
    const __ZLVMultiPolygon result = __ZLVPolygonHelper::getUnion({__ZLVPolygon(square(-v, -v, v, v))});
    ASSERT_EQ(result.size(), 1u);
    // 1.23456789 m reaches the library as 123400 units (1.234 m), -1.23456789 m as -123400.
    EXPECT_EQ(extent(result[0].getOuter()), (std::vector<double>{-1.234, -1.234, 1.234, 1.234}));
    // 0.9999 mm is cut to 0 on both sides, which leaves no area and hence no polygon.
    const double w = 0.0009999;
    EXPECT_TRUE(__ZLVPolygonHelper::getUnion({__ZLVPolygon(square(-w, -w, w, w))}).empty())
        << "a square smaller than the grid step on each side of zero collapses";
}

TEST(PolygonHelperTest, UnionIntersectionAndDifference) {
    struct Case {
        const char* name;
        __ZLVMultiPolygon result;
        size_t polygons;
        double area;
    };
    const __ZLVPolygon a(square(0, 0, 2, 2));
    const __ZLVPolygon b(square(1, 1, 3, 3));
    const __ZLVPolygon far(square(10, 10, 12, 12));
    // The two squares share a 1 by 1 corner: the union is 4 + 4 - 1 = 7 and the difference 4 - 1 =
    // 3. The bow tie crosses itself at (1, 1); its two triangles of area 1 run in opposite
    // directions, so its plain signed area would be 0, yet both are kept and counted.
    const Case cases[] = {
        {"two overlapping 2 by 2 squares merge", __ZLVPolygonHelper::getUnion({a, b}), 1, 7},
        {"disjoint squares stay apart", __ZLVPolygonHelper::getUnion({a, far}), 2, 8},
        {"intersection of the overlap", __ZLVPolygonHelper::getIntersection({a}, {b}), 1, 1},
        {"intersection of disjoint squares", __ZLVPolygonHelper::getIntersection({a}, {far}), 0, 0},
        {"difference A minus B", __ZLVPolygonHelper::getDifference({a}, {b}), 1, 3},
        {"difference minus everything",
         __ZLVPolygonHelper::getDifference({b}, {__ZLVPolygon(square(0, 0, 4, 4))}), 0, 0},
        {"union of nothing", __ZLVPolygonHelper::getUnion({}), 0, 0},
        // A self-intersecting bow tie is simplified first into its two triangles.
        {"bow tie", __ZLVPolygonHelper::getUnion({__ZLVPolygon(Ring{{0, 0}, {2, 2}, {2, 0}, {0, 2}})}), 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.size(), c.polygons) << c.name;
        EXPECT_NEAR(area(c.result), c.area, 1e-9) << c.name;
    }
}

TEST(PolygonHelperTest, SquareMinusInnerSquareHasOneClosedClockwiseHole) {
    const __ZLVMultiPolygon result = __ZLVPolygonHelper::getDifference({__ZLVPolygon(square(0, 0, 10, 10))},
                                                                       {__ZLVPolygon(square(4, 4, 6, 6))});
    ASSERT_EQ(result.size(), 1u);
    ASSERT_EQ(result[0].getInners().size(), 1u);
    const Ring hole = result[0].getInners()[0];
    // Repeating the first point at the end lets callers walk the edges as pairs i and i + 1
    // without a special last step.
    EXPECT_EQ(hole.front(), hole.back());
    EXPECT_DOUBLE_EQ(__ZLVPolygonHelper::getSignedArea(hole), -4);
    EXPECT_EQ(extent(hole), (std::vector<double>{4, 4, 6, 6}));
    // The outer ring by itself still measures the full 100; the hole lowers the area just when it
    // is added in.
    EXPECT_DOUBLE_EQ(__ZLVPolygonHelper::getSignedArea(result[0].getOuter()), 100);
}

TEST(PolygonHelperTest, IslandInsideAHoleComesBackFirst) {
    // The frame covers 100 - 36 = 64 and the island 2 * 2 = 4. The island is a polygon of its own
    // and stands before the frame around it, so the first result is not the outermost one.
    const __ZLVPolygon framed(square(0, 0, 10, 10), {square(2, 2, 8, 8)});
    const __ZLVPolygon island(square(4, 4, 6, 6));
    const __ZLVMultiPolygon result = __ZLVPolygonHelper::getUnion({framed, island});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_DOUBLE_EQ(area(result[0]), 4);
    EXPECT_TRUE(result[0].getInners().empty());
    EXPECT_DOUBLE_EQ(area(result[1]), 64);
    ASSERT_EQ(result[1].getInners().size(), 1u);

    // Nested twice: frame, hole, island with a hole of its own, island in that hole.
    const __ZLVPolygon ring2(square(3, 3, 7, 7), {square(4, 4, 6, 6)});
    const __ZLVPolygon core(square(4.5, 4.5, 5.5, 5.5));
    const __ZLVMultiPolygon nested =
        __ZLVPolygonHelper::getUnion({__ZLVPolygon(square(0, 0, 10, 10), {square(2, 2, 8, 8)}), ring2, core});
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_DOUBLE_EQ(area(nested[0]), 1);
    EXPECT_DOUBLE_EQ(area(nested[1]), 12);
    EXPECT_DOUBLE_EQ(area(nested[2]), 64);
}

TEST(PolygonHelperTest, Offset) {
    const __ZLVMultiPolygon square10 = {__ZLVPolygon(square(0, 0, 10, 10))};
    struct Case {
        const char* name;
        double distance;
        __ZLVPolygonHelper::JoinType joinType;
        std::vector<double> extent;
        double area;
        bool warns;
    };
    // About 143.14: 100 for the square, 40 for four strips of 10 by 1, and a whole circle of
    // radius 1 from the corners.
    const double roundArea = 100 + 40 + std::acos(-1.0); // sides pushed out plus four quarter circles
    // Squared off at 1 m from each corner: four triangles with legs of 2 - sqrt(2) m fall away.
    const double squareArea = 144 - 2 * (2 - std::sqrt(2.0)) * (2 - std::sqrt(2.0));
    // The three joins differ just at the corners. The sides move out by 1 m in each of them, so
    // the extent is the same and the area tells them apart. A join type outside the enumeration is
    // accepted with a warning and gives the miter result.
    const Case cases[] = {
        {"miter grows to 12 by 12", 1, __ZLVPolygonHelper::Miter, {-1, -1, 11, 11}, 144, false},
        {"square join cuts the corners", 1, __ZLVPolygonHelper::Square, {-1, -1, 11, 11}, squareArea, false},
        {"round join", 1, __ZLVPolygonHelper::Round, {-1, -1, 11, 11}, roundArea, false},
        {"unknown join type acts as miter",
         1,
         static_cast<__ZLVPolygonHelper::JoinType>(7),
         {-1, -1, 11, 11},
         144,
         true},
        {"negative distance shrinks", -1, __ZLVPolygonHelper::Miter, {1, 1, 9, 9}, 64, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const __ZLVMultiPolygon result = __ZLVPolygonHelper::offset(square10, c.distance, c.joinType);
        ASSERT_EQ(result.size(), 1u) << c.name;
        EXPECT_EQ(extent(result[0].getOuter()), c.extent) << c.name;
        // The tolerance leaves room for round corners, which are made of short straight pieces.
        EXPECT_NEAR(area(result), c.area, 0.01) << c.name;
        EXPECT_EQ(log.contains("Unknown joinType. Miter will be used as default."), c.warns) << c.name;
    }
    // Moving every side of a 10 m square in by 5 m leaves nothing, which is reported as an empty
    // result.
    EXPECT_TRUE(__ZLVPolygonHelper::offset(square10, -5, __ZLVPolygonHelper::Miter).empty()) << "shrunk away";
}

TEST(PolygonHelperTest, UnusableCoordinatesAndDistancesAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const __ZLVPolygon good(square(0, 0, 1, 1));
    // 1e15 is finite, but at 100000 units to the metre it becomes 1e20, more than a 64-bit integer
    // holds. It has to be caught before the conversion, just like infinity and NaN.
    for (const double bad : {nan, inf, -inf, 1e15}) {
        LogCapture log;
        // One bad vertex drops its whole polygon, not just the vertex, and the good square next to
        // it is still merged.
        const __ZLVPolygon broken(Ring{{5, 5}, {6, 5}, {bad, 6}});
        const __ZLVMultiPolygon result = __ZLVPolygonHelper::getUnion({broken, good});
        EXPECT_EQ(result.size(), 1u) << bad;
        EXPECT_DOUBLE_EQ(area(result), 1) << bad;
        EXPECT_TRUE(log.contains("not finite or out of range")) << bad;
        // The same values used as a distance give an empty result and no exception.
        EXPECT_TRUE(__ZLVPolygonHelper::offset({good}, bad, __ZLVPolygonHelper::Miter).empty()) << bad;
    }
}

TEST(PolygonHelperTest, ObstaclesPerLevel) {
    EXPECT_TRUE(__ZLVPolygonHelper::createBspTrees({}, kReference).empty());
    EXPECT_TRUE(__ZLVPolygonHelper::createObstaclePolygons({}, kReference).empty());

    // Level 0 is present but has no obstacles. On level 1 the first two squares overlap and merge
    // into an area of 7, and the third stands apart with 4.
    const std::unordered_map<int, std::vector<__ZLVObstacle>> obstacles = {
        {0, {}},
        {1, {obstacle(square(0, 0, 2, 2)), obstacle(square(1, 1, 3, 3)), obstacle(square(10, 0, 12, 2))}},
    };
    const auto trees = __ZLVPolygonHelper::createBspTrees(obstacles, kReference);
    ASSERT_EQ(trees.size(), 2u);
    // A level without obstacles still gets an entry, with a tree that has no nodes and answers
    // false, so a lookup by level need not fail there.
    ASSERT_TRUE(trees.at(0));
    EXPECT_EQ(trees.at(0)->nodeCount(), 0u);
    EXPECT_FALSE(trees.at(0)->isPointInside({1, 1}));
    const auto& tree = *trees.at(1);
    EXPECT_TRUE(tree.isPointInside({1.5, 1.5})) << "inside the overlap of two walls";
    EXPECT_TRUE(tree.isPointInside({2.5, 2.5}));
    EXPECT_TRUE(tree.isPointInside({11, 1}));
    // This point lies in the gap between the merged squares and the third one. The next lies
    // within the box around the merged pair but in neither square.
    EXPECT_FALSE(tree.isPointInside({5, 1}));
    EXPECT_FALSE(tree.isPointInside({2.5, 0.5}));

    const auto polygons = __ZLVPolygonHelper::createObstaclePolygons(obstacles, kReference);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_TRUE(polygons.at(0).empty());
    EXPECT_EQ(polygons.at(1).size(), 2u);
    // The tolerance covers the way to geographic coordinates and back and the cut to the
    // millimetre grid.
    EXPECT_NEAR(area(polygons.at(1)), 11, 0.02);
    // The conversion alone keeps all three obstacles apart; merging them to two is left to
    // createObstaclePolygons.
    EXPECT_EQ(__ZLVPolygonHelper::toLocalPolygons(obstacles.at(1), kReference).size(), 3u);
}

// The real floor plans, each level in the plane about its outline's first vertex.
class FloorPlanTest : public ::testing::TestWithParam<std::string> {
protected:
    // The shops and shopLabels lists run in parallel: the same index in both means the same shop.
    struct Level {
        __ZLVGeoPoint reference;
        __ZLVMultiPolygon outline;
        std::vector<__ZLVObstacle> shops;
        std::vector<__ZLVGeoPoint> shopLabels;
    };

    static Level load(const std::string& name) {
        const std::string path =
            std::string(ZELVOR_FIXTURES_DIR) + "/floorplans/site1/" + name + "/geojson_map.json";
        std::ifstream file(path);
        // A missing or broken fixture makes the parser throw, which fails the test instead of
        // yielding an empty plan.
        const nlohmann::json document = nlohmann::json::parse(file);
        const nlohmann::json& features = document.at("features");
        // The first feature is the level's outline and the units follow it, so unit i belongs to
        // feature i + 1 below. This counts on loadUnits keeping the order of the features and
        // leaving none out.
        const JsonDocument outlineJson(features.at(0).at("geometry").dump());
        const __ZLVGeoMultiPolygon outline(outlineJson.root());
        Level level;
        level.reference = outline.getPolygons().at(0).getOuter().at(0);
        level.outline = __ZLVPolygonHelper::toLocalMultiPolygon(outline, level.reference);
        const std::vector<GeoFloorPlan::Unit> units = GeoFloorPlan::loadUnits(name);
        for (size_t i = 0; i < units.size(); ++i) {
            // Skipping happens before either list grows, so shops and labels stay aligned.
            if (units[i].name == "fuzhumian" || units[i].name == "zhongkong") {
                continue; // service areas and voids
            }
            const nlohmann::json feature = {
                {"type", "Feature"},
                {"geometry", features.at(i + 1).at("geometry")},
                {"properties",
                 {{"fid", __ZLVUuid::random().toString()}, {"typeCode", "shop"}, {"name", units[i].name}}}};
            const JsonDocument json(feature.dump());
            level.shops.emplace_back(json.root());
            level.shopLabels.push_back(units[i].label);
        }
        return level;
    }
};

TEST_P(FloorPlanTest, ShopsLieInsideTheLevelOutlineGrownByAMetre) {
    const Level level = load(GetParam());
    // Without shops the containment check below would pass while testing nothing, so the test
    // stops here.
    ASSERT_GT(level.shops.size(), 10u);
    const __ZLVMultiPolygon shops = __ZLVPolygonHelper::getObstaclesUnion(level.shops, level.reference);
    ASSERT_FALSE(shops.empty());
    const __ZLVMultiPolygon grown = __ZLVPolygonHelper::offset(level.outline, 1, __ZLVPolygonHelper::Miter);
    // Nothing left after the subtraction means that the shops lie wholly within the grown outline.
    EXPECT_TRUE(__ZLVPolygonHelper::getDifference(shops, grown).empty());
    // The shops do reach beyond the bare outline here and there, by less than the metre.
    EXPECT_GT(area(__ZLVPolygonHelper::getIntersection(shops, grown)), 0.99 * area(shops));
    // The union never holds more than the shops' outlines together.
    double sum = 0;
    // Where shops overlap, the sum counts the shared area twice and the union once, so the union
    // can be smaller but not larger. The 0.01 leaves room for rounding.
    for (const __ZLVPolygon& shop : __ZLVPolygonHelper::toLocalPolygons(level.shops, level.reference)) {
        sum += area(shop);
    }
    EXPECT_LE(area(shops), sum + 0.01);
}

TEST_P(FloorPlanTest, ShopWallsBuildATreeThatAgreesWithTheUnion) {
    const Level level = load(GetParam());
    const std::shared_ptr<__ZLVBspTree> tree =
        __ZLVPolygonHelper::createBspTree(level.shops, level.reference);
    // Stops here on a null tree, which the later lines would otherwise dereference.
    ASSERT_TRUE(tree);
    EXPECT_GT(tree->nodeCount(), 0u);
    const __ZLVMultiPolygon shops = __ZLVPolygonHelper::getObstaclesUnion(level.shops, level.reference);

    // Oracle: even-odd over every ring of the union; points within 5 cm of a wall are skipped.
    auto insideUnion = [&](const __ZLVPoint& p) {
        bool inside = false;
        for (const __ZLVPolygon& polygon : shops) {
            inside ^= __ZLVGeometricAlgorithms::isPointInPlanarPolygon(p, polygon.getOuter());
            for (const Ring& hole : polygon.getInners()) {
                inside ^= __ZLVGeometricAlgorithms::isPointInPlanarPolygon(p, hole);
            }
        }
        return inside;
    };
    // Measures the distance from the point to each edge. Stopping at i + 1 < ring.size() covers
    // the closing edge as well, because the merged rings repeat their first point.
    auto nearWall = [&](const __ZLVPoint& p) {
        for (const __ZLVPolygon& polygon : shops) {
            std::vector<Ring> rings = polygon.getInners();
            rings.push_back(polygon.getOuter());
            for (const Ring& ring : rings) {
                for (size_t i = 0; i + 1 < ring.size(); ++i) {
                    const __ZLVPoint d = ring[i + 1] - ring[i];
                    const double length2 = d.getX() * d.getX() + d.getY() * d.getY();
                    const __ZLVPoint e = p - ring[i];
                    // The place along the edge nearest to p, held between 0 and 1 so that it stays
                    // on the edge. For an edge from (0, 0) to (10, 0) and p at (12, 3) it is 120 /
                    // 100, cut to 1, and the distance is taken from (10, 0). An edge of length
                    // zero uses its start point and avoids a division by zero.
                    const double t =
                        length2 > 0
                            ? std::clamp((e.getX() * d.getX() + e.getY() * d.getY()) / length2, 0.0, 1.0)
                            : 0.0;
                    if (p.distanceTo(ring[i] + d * t) < 0.05) {
                        return true;
                    }
                }
            }
        }
        return false;
    };

    size_t inside = 0;
    for (const __ZLVGeoPoint& label : level.shopLabels) {
        const __ZLVPoint p = __ZLVConversionHelper::toInternalCoordinates(label, level.reference);
        // A label close to a wall or outside the merged shops proves nothing about the tree, so it
        // is passed over. The count after the loop makes sure that enough labels were really
        // tested.
        if (!nearWall(p) && insideUnion(p)) {
            EXPECT_TRUE(tree->isPointInside(p)) << p.toString();
            ++inside;
        }
    }
    EXPECT_GT(inside, level.shopLabels.size() / 2) << "most labels lie well inside their shop";

    const std::vector<double> box = extent(level.outline.at(0).getOuter());
    // Lays 31 by 31 points, 961 in all, over the outline's box widened by 5 m on each side, so
    // that points outside the building are tested as well.
    constexpr int kSteps = 30;
    size_t checked = 0;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const __ZLVPoint p(box[0] - 5 + (box[2] - box[0] + 10) * i / kSteps,
                               box[1] - 5 + (box[3] - box[1] + 10) * j / kSteps);
            // Right at a wall, rounding may put a point on either side, and a disagreement there
            // would say nothing about the tree.
            if (nearWall(p)) {
                continue;
            }
            ++checked;
            EXPECT_EQ(tree->isPointInside(p), insideUnion(p)) << p.toString();
        }
    }
    // More than half of the 961 points must be left after the skipping, otherwise the agreement
    // would mean little.
    EXPECT_GT(checked, 500u);
}

// Runs both tests once for each level name, which GetParam hands to load as the fixture's folder
// name.
INSTANTIATE_TEST_SUITE_P(Levels, FloorPlanTest, ::testing::ValuesIn(GeoFloorPlan::levels()));

} // namespace
