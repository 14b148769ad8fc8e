#include "engine/routing/__ZLVVirtualGrid.h"

#include <gtest/gtest.h>

#include <random>

#include "InternalGraphFixtures.h"
#include "engine/routing/__ZLVPathfinderHelper.h"
#include "support/PlanarFloorPlan.h"

namespace {

using namespace InternalGraphFixtures;

constexpr double kGridMultiplier = 10; // the configured defaults
constexpr double kGridPenalty = 100;   // metres
constexpr double kGridRadius = 10;     // metres

int obstacleEntries(const std::vector<__ZLVPoint>& points, const __ZLVTypedBspTree& obstacles) {
    int entries = 0;
    std::set<std::string> before;
    for (size_t i = 1; i < points.size(); ++i) {
        for (const auto& [line, types] :
             __ZLVPathfinderHelper::getObstaclePieces(obstacles, {points[i - 1], points[i]})) {
            for (const auto& type : types) {
                if (before.count(type) == 0) {
                    ++entries;
                    break;
                }
            }
            before = types;
        }
    }
    return entries;
}

TEST(VirtualGridTest, CellsFillTheDisc) {
    const __ZLVVirtualGrid grid(20);
    EXPECT_EQ(grid.getCellCountInRadius(), 20);
    int total = 0;
    int row0 = 0;
    for (int r = -20; r <= 20; ++r) {
        for (int c = -20; c <= 20; ++c) {
            if (grid.getNode(r, c)) {
                ++total;
                row0 += r == 0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(total, 1257);
    EXPECT_EQ(row0, 41);
    for (int r : {-20, 20}) {
        int count = 0;
        for (int c = -20; c <= 20; ++c) {
            count += grid.getNode(r, c) ? 1 : 0;
        }
        EXPECT_EQ(count, 1) << r;
        ASSERT_TRUE(grid.getNode(r, 0));
        EXPECT_EQ(grid.getNode(r, 0)->getPoint(), __ZLVPoint(r / 20.0, 0));
    }
    EXPECT_EQ(grid.getNode(20, 20), nullptr);
    EXPECT_EQ(grid.getNode(21, 0), nullptr);
    EXPECT_EQ(grid.getNode(0, -21), nullptr);
}

TEST(VirtualGridTest, NeighboursInTheFixedOrder) {
    const __ZLVVirtualGrid grid(20);
    const std::pair<int, int> order[] = {{0, 1},  {1, 0}, {0, -1}, {-1, 0},
                                         {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    const auto& around = grid.getNode(0, 0)->getNeighbors();
    ASSERT_EQ(around.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(around[i], grid.getNode(order[i].first, order[i].second)) << i;
    }
    // The cell at the edge of the disc has only the neighbours inside it: (19, 0), (20, -1)... are off the
    // disc except (19, 0), (19, 1) and (19, -1).
    EXPECT_EQ(grid.getNode(20, 0)->getNeighbors().size(), 3u);
}

TEST(VirtualGridTest, OpenSpaceGivesTheCentreAndItsProjection) {
    __ZLVVirtualGrid grid(20);
    for (const auto& obstacles :
         {std::shared_ptr<__ZLVTypedBspTree>(), tree({}), tree({{"wall", 50, 50, 51, 51}})}) {
        grid.prepare({5, 5}, obstacles, kGridRadius);
        const auto points = grid.findPath({10, -5, 10, 20}, kGridMultiplier, kGridPenalty);
        EXPECT_EQ(points, (std::vector<__ZLVPoint>{{5, 5}, {10, 5}}));
    }
}

TEST(VirtualGridTest, AWallIsWalkedAround) {
    // A wall 0.4 m thick and 6 m long between the centre and the target segment.
    const auto wall = tree({{"wall", 2, -3, 2.4, 3}});
    __ZLVVirtualGrid grid(20);
    grid.prepare({0, 0}, wall, kGridRadius);
    const __ZLVLine target(6, -10, 6, 10);
    const auto points = grid.findPath(target, kGridMultiplier, kGridPenalty);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front(), __ZLVPoint(0, 0));
    EXPECT_NEAR(points.back().getX(), 6, 1e-9);
    EXPECT_EQ(obstacleEntries(points, *wall), 0);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_FALSE(wall->crossesObstacle({points[i - 1], points[i]})) << i;
    }
    // Around the wall's end: about sqrt(2^2 + 3^2) + sqrt(4^2 + 3^2) at best; the grid adds little.
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        length += points[i - 1].distanceTo(points[i]);
    }
    EXPECT_LT(length, 12);

    // Goal nodes of the first search are gone; a second target on the same prepared grid answers as a
    // fresh grid does.
    const __ZLVLine other(-6, -10, -6, 10);
    const auto again = grid.findPath(target, kGridMultiplier, kGridPenalty);
    const auto second = grid.findPath(other, kGridMultiplier, kGridPenalty);
    __ZLVVirtualGrid fresh(20);
    fresh.prepare({0, 0}, wall, kGridRadius);
    EXPECT_EQ(second, fresh.findPath(other, kGridMultiplier, kGridPenalty));
    EXPECT_EQ(again, points);
}

TEST(VirtualGridTest, InsideOneObstacleConnectsDirectlyAtTheMultipliedCost) {
    __ZLVVirtualGrid grid(20);
    grid.prepare({0, 0}, tree({{"atrium", -5, -5, 5, 5}}), kGridRadius);
    const auto points = grid.findPath({3, -1, 3, 1}, kGridMultiplier, kGridPenalty);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.front(), __ZLVPoint(0, 0));
    // The goal's point went through grid units and back.
    EXPECT_NEAR(points.back().getX(), 3, 1e-12);
    EXPECT_NEAR(points.back().getY(), 0, 1e-12);
}

TEST(VirtualGridTest, ATargetWalledInOnEverySideIsNotReached) {
    // A closed ring around the target, beyond the grid's reach: every straight way to it crosses the ring.
    const auto ring = tree({{"wall", 15, -3, 15.5, 3},
                            {"wall", 20.5, -3, 21, 3},
                            {"wall", 15.5, -3, 20.5, -2.5},
                            {"wall", 15.5, 2.5, 20.5, 3}});
    __ZLVVirtualGrid grid(20);
    grid.prepare({0, 0}, ring, kGridRadius);
    EXPECT_TRUE(grid.findPath({18, -1, 18, 1}, kGridMultiplier, kGridPenalty).empty());
}

TEST(VirtualGridTest, RealFloorPlanConnectionsEndOnTheTarget) {
    const auto units = PlanarFloorPlan::loadUnits("F1");
    std::map<std::string, std::vector<std::vector<std::vector<__ZLVPoint>>>> byCategory;
    for (const auto& unit : units) {
        byCategory[unit.category].push_back(unit.rings);
    }
    std::unordered_map<std::string, __ZLVMultiPolygon> polygons;
    for (const auto& [category, outlines] : byCategory) {
        polygons[category] = PlanarFloorPlan::merge(outlines);
    }
    const auto obstacles = std::make_shared<__ZLVTypedBspTree>(polygons);
    const auto e = PlanarFloorPlan::envelope(units, 0);
    std::mt19937 random(29);
    std::uniform_real_distribution<double> x(e.minX, e.maxX);
    std::uniform_real_distribution<double> y(e.minY, e.maxY);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    __ZLVVirtualGrid grid(20);
    int searched = 0;
    int searchedWithoutEntry = 0;
    for (int tries = 0; tries < 2000 && searched < 25; ++tries) {
        const __ZLVPoint centre(x(random), y(random));
        const double a = angle(random);
        const __ZLVPoint middle = centre + __ZLVPoint(std::cos(a), std::sin(a)) * 7;
        const __ZLVLine target(middle + __ZLVPoint(-std::sin(a), std::cos(a)),
                               middle - __ZLVPoint(-std::sin(a), std::cos(a)));
        if (obstacles->isPointInside(centre) || obstacles->intersects(target) ||
            !obstacles->intersects({centre, middle})) {
            continue; // wanted: a free centre, a free target, and something in between
        }
        grid.prepare(centre, obstacles, kGridRadius);
        const auto points = grid.findPath(target, kGridMultiplier, kGridPenalty);
        ASSERT_GE(points.size(), 2u);
        EXPECT_EQ(points.front(), centre);
        EXPECT_LT(__ZLVPathfinderHelper::projectPointOnLine(points.back(), target, 1, 1).getDistance(), 1e-6);
        ++searched;
        searchedWithoutEntry += obstacleEntries(points, *obstacles) == 0 ? 1 : 0;
    }
    EXPECT_EQ(searched, 25);
    // Shops are closed rooms: from inside a corridor nearly every target is reached around them.
    EXPECT_GE(searchedWithoutEntry, 20);
}

} // namespace
