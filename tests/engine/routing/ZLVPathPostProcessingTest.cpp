#include "engine/routing/ZLVPathPostProcessing.h"

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "InternalGraphFixtures.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;
using ZLV::PathNodes;
using ZLV::PathPoints;

std::shared_ptr<__ZLVConfiguration> postProcessingConfiguration() {
    return std::make_shared<__ZLVConfiguration>(true);
}

__ZLVConfiguration::Section sectionOf(const std::shared_ptr<__ZLVConfiguration>& configuration) {
    return configuration->getPathManagerConfiguration();
}

// Points every `step` metres along the polyline through `corners` (the corners included).
PathPoints densify(const PathPoints& corners, double step) {
    PathPoints points{corners.front()};
    for (size_t i = 1; i < corners.size(); ++i) {
        const __ZLVPoint from = corners[i - 1];
        const __ZLVPoint to = corners[i];
        const int pieces = std::max(1, static_cast<int>(from.distanceTo(to) / step));
        for (int k = 1; k <= pieces; ++k) {
            points.push_back(from + (to - from) * (static_cast<double>(k) / pieces));
        }
    }
    return points;
}

double polylineLength(const PathPoints& points) {
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        length += points[i - 1].distanceTo(points[i]);
    }
    return length;
}

// Distance (metres) from the box to the segment, through Boost.Geometry.
double boxDistance(const Box& box, const __ZLVPoint& a, const __ZLVPoint& b) {
    namespace bg = boost::geometry;
    using P = bg::model::d2::point_xy<double>;
    const bg::model::box<P> area(P(box.minX, box.minY), P(box.maxX, box.maxY));
    const bg::model::segment<P> segment(P(a.getX(), a.getY()), P(b.getX(), b.getY()));
    return bg::distance(segment, area);
}

TEST(PathPostProcessingTest, SmoothingCutsACornerClearOfAWall) {
    // A corridor runs north beside a solid block and turns east above it; the corner is 2 m out from the
    // block's corner in both directions.
    const Box block{"wall", 0, 0, 10, 10};
    const auto walls = tree({block});
    const auto configuration = postProcessingConfiguration();
    const PathPoints route = densify({{-2, -20}, {-2, 12}, {25, 12}}, 2.0);

    const PathPoints smoothed = ZLV::smoothPoints(route, *walls, sectionOf(configuration));

    ASSERT_GE(smoothed.size(), 3u);
    EXPECT_EQ(smoothed.front(), route.front());
    EXPECT_EQ(smoothed.back(), route.back());
    EXPECT_LT(polylineLength(smoothed), polylineLength(route) - 1.0) << "the corner is cut";
    EXPECT_EQ(std::count(smoothed.begin(), smoothed.end(), __ZLVPoint(-2, 12)), 0)
        << "the corner point is gone";
    double closest = 1e9;
    for (size_t i = 1; i < smoothed.size(); ++i) {
        EXPECT_FALSE(walls->intersects(__ZLVLine(smoothed[i - 1], smoothed[i]))) << i;
        closest = std::min(closest, boxDistance(block, smoothed[i - 1], smoothed[i]));
    }
    // The cut keeps about the 1.5 m clearance from the wall (the grid of midpoints rounds it).
    EXPECT_GT(closest, 1.0);

    // Without clearance the cut goes closer to the wall, still without touching it.
    configuration->getPathManagerConfiguration()->setFloat("obstacleAvoidanceOffsetInMeters", 0.0, false);
    const PathPoints tight = ZLV::smoothPoints(route, *walls, sectionOf(configuration));
    EXPECT_LT(polylineLength(tight), polylineLength(smoothed));
    for (size_t i = 1; i < tight.size(); ++i) {
        EXPECT_FALSE(walls->intersects(__ZLVLine(tight[i - 1], tight[i]))) << i;
    }
}

TEST(PathPostProcessingTest, StraighteningRules) {
    const auto free = tree({});
    const auto corner = tree({{"wall", 0, 0, 10, 10}});
    struct Case {
        const char* name;
        PathPoints points;
        std::shared_ptr<__ZLVTypedBspTree> walls;
        double offset; // obstacleAvoidanceOffsetInMeters
        PathPoints expected;
    };
    const Case cases[] = {
        {"collinear middle point goes even when the line runs through a wall",
         {{-5, 5}, {5, 5}, {15, 5}},
         corner,
         1.5,
         {{-5, 5}, {15, 5}}},
        {"bend kept when the shortcut crosses the obstacle",
         {{-1, -10}, {-1, 11}, {20, 11}},
         corner,
         1.5,
         {{-1, -10}, {-1, 11}, {20, 11}}},
        {"bend removed in open space with clearance",
         {{0, 0}, {0, 20}, {20, 20}},
         free,
         1.5,
         {{0, 0}, {20, 20}}},
        // The shortcut passes 0.35 m from the block's corner; 1.5 m of travel give a clearance of 0.45 m.
        {"bend beside the wall removed without clearance",
         {{-1, 9.5}, {-1, 11}, {0.5, 11}},
         corner,
         0,
         {{-1, 9.5}, {0.5, 11}}},
        {"bend beside the wall kept with clearance",
         {{-1, 9.5}, {-1, 11}, {0.5, 11}},
         corner,
         1.5,
         {{-1, 9.5}, {-1, 11}, {0.5, 11}}},
        {"two points stay", {{0, 0}, {1, 1}}, corner, 1.5, {{0, 0}, {1, 1}}},
        // 8 cm legs around the block's corner: nearly straight by the cross product (0.0064 square
        // metres), but the shortcut would cut the corner.
        {"a tight bend around a wall corner stays",
         {{-0.01, 9.93}, {-0.01, 10.01}, {0.07, 10.01}},
         corner,
         0,
         {{-0.01, 9.93}, {-0.01, 10.01}, {0.07, 10.01}}},
        // The first leg grazes the corner (0.5 mm deep); the shortcut, as nearly straight by the cross
        // product (0.0011 square metres), would cut 3 mm deep into it over 6 cm.
        {"a nearly straight bend whose one leg grazes a wall corner stays",
         {{-0.05, 9.994}, {0.05, 10.005}, {0.15, 10.005}},
         corner,
         0,
         {{-0.05, 9.994}, {0.05, 10.005}, {0.15, 10.005}}},
        {"the same tight bend in open space goes",
         {{-0.01, 9.93}, {-0.01, 10.01}, {0.07, 10.01}},
         free,
         0,
         {{-0.01, 9.93}, {0.07, 10.01}}},
    };
    for (const Case& c : cases) {
        const auto configuration = postProcessingConfiguration();
        configuration->getPathManagerConfiguration()->setFloat("obstacleAvoidanceOffsetInMeters", c.offset,
                                                               false);
        EXPECT_EQ(ZLV::straightenPoints(c.points, *c.walls, sectionOf(configuration)), c.expected) << c.name;
    }

    // The clearance grows over the first metres of a stretch: a shortcut 1.06 m from the corner after
    // 2.5 m of travel passes with the 5 m ramp (clearance 0.75 m), not with a 0.5 m ramp (1.5 m).
    const PathPoints bend{{-1.5, 10}, {-1.5, 12.5}, {1, 12.5}};
    const auto configuration = postProcessingConfiguration();
    EXPECT_EQ(ZLV::straightenPoints(bend, *corner, sectionOf(configuration)).size(), 2u);
    configuration->getPathManagerConfiguration()->setFloat("obstacleAvoidanceOffsetGradualStartDistance", 0.5,
                                                           false);
    EXPECT_EQ(ZLV::straightenPoints(bend, *corner, sectionOf(configuration)).size(), 3u);
}

TEST(PathPostProcessingTest, WithoutIterationsSmoothingIsOneStraightening) {
    const auto walls = tree({{"wall", 0, 0, 10, 10}});
    const auto configuration = postProcessingConfiguration();
    configuration->getPathManagerConfiguration()->setInteger("pathSmoothingIterationCount", 0, false);
    const PathPoints route = densify({{-2, -20}, {-2, 12}, {25, 12}}, 2.0);
    EXPECT_EQ(ZLV::smoothPoints(route, *walls, sectionOf(configuration)),
              ZLV::straightenPoints(route, *walls, sectionOf(configuration)));
}

TEST(PathPostProcessingTest, SimplificationAgreesWithBoostGeometry) {
    namespace bg = boost::geometry;
    using P = bg::model::d2::point_xy<double>;
    // Points 5 m apart along x and within 1 m of the axis: every point projects inside the chord of
    // any range around it, where Boost's segment distance equals the line distance used here. Random
    // coordinates give distinct maxima.
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> across(-1.0, 1.0);
    const auto free = tree({});
    for (const double epsilon : {0.1, 0.3, 0.6, 1.5}) {
        const auto configuration = postProcessingConfiguration();
        configuration->getPathManagerConfiguration()->setFloat("directionalNodesSimplificationEpsilon",
                                                               epsilon, false);
        for (int run = 0; run < 50; ++run) {
            const int count = 3 + run % 40;
            PathPoints points;
            bg::model::linestring<P> line;
            for (int i = 0; i < count; ++i) {
                points.emplace_back(5.0 * i, across(random));
                line.emplace_back(points.back().getX(), points.back().getY());
            }
            bg::model::linestring<P> simplified;
            bg::simplify(line, simplified, epsilon);
            PathPoints expected;
            for (const P& p : simplified) {
                expected.emplace_back(p.x(), p.y());
            }
            EXPECT_EQ(ZLV::simplifyPoints(points, *free, sectionOf(configuration)), expected)
                << "epsilon " << epsilon << ", " << count << " points";
        }
    }
}

TEST(PathPostProcessingTest, SimplificationByDistanceFromTheChord) {
    const auto free = tree({});
    const auto configuration = postProcessingConfiguration(); // epsilon 1.5 m
    EXPECT_EQ(ZLV::simplifyPoints({{0, 0}, {3, 1.4}, {6, -1.4}, {9, 1.0}, {12, 0}}, *free,
                                  sectionOf(configuration)),
              (PathPoints{{0, 0}, {12, 0}}));
    EXPECT_EQ(
        ZLV::simplifyPoints({{0, 0}, {3, 1.0}, {6, 2.0}, {9, 1.0}, {12, 0}}, *free, sectionOf(configuration)),
        (PathPoints{{0, 0}, {6, 2.0}, {12, 0}}));
    // Coinciding ends: the distance is measured from the start point.
    EXPECT_EQ(ZLV::simplifyPoints({{0, 0}, {1, 0}, {0, 3}, {0, 0}}, *free, sectionOf(configuration)),
              (PathPoints{{0, 0}, {0, 3}, {0, 0}}));
}

// A route over two levels of building kBuilding: a bend on level 0 up to a lift, the lift's exit on level
// 1 and a bend there.
PathNodes twoLevelRoute() {
    const __ZLVUuid lift = id(900);
    return {
        __ZLVInternalPathNode(__ZLVInternalPosition(0, 0, 0, kSite, kBuilding)),
        __ZLVInternalPathNode(__ZLVInternalPosition(5, 0.5, 0, kSite, kBuilding)),
        __ZLVInternalPathNode(__ZLVInternalPosition(10, 0, 0, kSite, kBuilding)),
        __ZLVInternalPathNode(__ZLVInternalPosition(15, 0.3, 0, kSite, kBuilding), "lift-node", lift, 30),
        __ZLVInternalPathNode(__ZLVInternalPosition(15, 0.3, 1, kSite, kBuilding), "lift-node", lift, 30),
        __ZLVInternalPathNode(__ZLVInternalPosition(10, 0.8, 1, kSite, kBuilding)),
        __ZLVInternalPathNode(__ZLVInternalPosition(5, 0.3, 1, kSite, kBuilding)),
    };
}

bool samePathNode(const __ZLVInternalPathNode& a, const __ZLVInternalPathNode& b) {
    return a.getPosition() == b.getPosition() && a.getTypeCode() == b.getTypeCode() &&
           a.getPortalGroupId() == b.getPortalGroupId() && a.getTravelTime() == b.getTravelTime();
}

TEST(PathPostProcessingTest, StretchesEndAtPortalsWhichStayAsTheyAre) {
    const PathNodes route = twoLevelRoute();
    const __ZLVPathfinderHelper::ObstacleTrees trees{{kBuilding, {{0, tree({})}, {1, tree({})}}}};
    const __ZLVPathfinderHelper::Configurations configurations{{kBuilding, postProcessingConfiguration()}};
    using Operation = PathNodes (*)(const PathNodes&, const __ZLVPathfinderHelper::ObstacleTrees&,
                                    const __ZLVPathfinderHelper::Configurations&);
    for (const Operation operation : {Operation(&ZLV::smoothPath), Operation(&ZLV::simplifyPath)}) {
        const PathNodes result = operation(route, trees, configurations);
        // Each level's bend is within 1.5 m of its chord and straight-line shortcuts are free: only the
        // ends of the two stretches remain.
        ASSERT_EQ(result.size(), 4u);
        EXPECT_TRUE(samePathNode(result[0], route[0]));
        EXPECT_TRUE(samePathNode(result[1], route[3])) << "the entry portal ends the first stretch";
        EXPECT_TRUE(samePathNode(result[2], route[4])) << "the exit portal starts the next";
        EXPECT_TRUE(samePathNode(result[3], route[6]));
    }
}

TEST(PathPostProcessingTest, InnerNodesBecomePlainNodesOfTheFirstNodesLevel) {
    const __ZLVPathfinderHelper::ObstacleTrees trees{{kBuilding, {{2, tree({})}}}};
    const __ZLVPathfinderHelper::Configurations configurations{{kBuilding, postProcessingConfiguration()}};
    // A portal passed on foot ends the stretch [0, 1]; node 2 follows alone: both are kept whole.
    const PathNodes portalInside{
        __ZLVInternalPathNode(__ZLVInternalPosition(0, 0, 2, kSite, kBuilding)),
        __ZLVInternalPathNode(__ZLVInternalPosition(5, 4, 2, kSite, kBuilding), "stairs-node", id(5), 45),
        __ZLVInternalPathNode(__ZLVInternalPosition(10, 0, 2, kSite, kBuilding)),
    };
    const PathNodes unchanged = ZLV::simplifyPath(portalInside, trees, configurations);
    ASSERT_EQ(unchanged.size(), 3u);
    EXPECT_TRUE(samePathNode(unchanged[1], portalInside[1]));

    // A node with a type code but no portal group is no portal: inside a stretch it becomes a plain node.
    const PathNodes doorInside{
        __ZLVInternalPathNode(__ZLVInternalPosition(0, 0, 2, kSite, kBuilding)),
        __ZLVInternalPathNode(__ZLVInternalPosition(2.5, 2, 2, kSite, kBuilding)),
        __ZLVInternalPathNode(__ZLVInternalPosition(5, 4, 2, kSite, kBuilding), "door-node", __ZLVUuid(), 7),
        __ZLVInternalPathNode(__ZLVInternalPosition(10, 0, 2, kSite, kBuilding)),
    };
    const PathNodes simplified = ZLV::simplifyPath(doorInside, trees, configurations);
    ASSERT_EQ(simplified.size(), 3u);
    EXPECT_TRUE(
        samePathNode(simplified[1], __ZLVInternalPathNode(__ZLVInternalPosition(5, 4, 2, kSite, kBuilding))));
}

TEST(PathPostProcessingTest, ALevelWithoutTreeKeepsItsStretchWithAWarning) {
    const PathNodes route = twoLevelRoute();
    const __ZLVPathfinderHelper::ObstacleTrees trees{{kBuilding, {{0, tree({})}}}};
    const __ZLVPathfinderHelper::Configurations configurations{{kBuilding, postProcessingConfiguration()}};
    LogCapture log;
    const PathNodes result = ZLV::smoothPath(route, trees, configurations);
    EXPECT_TRUE(log.contains("BSP tree for building 10, level 1 could not be found"));
    ASSERT_EQ(result.size(), 5u);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_TRUE(samePathNode(result[i], route[i + 2])) << i;
    }
}

TEST(PathPostProcessingTest, ShortRoutesComeBackUnchanged) {
    const __ZLVPathfinderHelper::ObstacleTrees trees{{kBuilding, {{0, tree({})}}}};
    const __ZLVPathfinderHelper::Configurations configurations{{kBuilding, postProcessingConfiguration()}};
    const PathNodes two{__ZLVInternalPathNode(__ZLVInternalPosition(0, 0, 0, kSite, kBuilding)),
                        __ZLVInternalPathNode(__ZLVInternalPosition(3, 4, 0, kSite, kBuilding))};
    for (const PathNodes& route : {PathNodes{}, PathNodes{two[0]}, two}) {
        const PathNodes smoothed = ZLV::smoothPath(route, trees, configurations);
        const PathNodes simplified = ZLV::simplifyPath(route, trees, configurations);
        ASSERT_EQ(smoothed.size(), route.size());
        ASSERT_EQ(simplified.size(), route.size());
        for (size_t i = 0; i < route.size(); ++i) {
            EXPECT_TRUE(samePathNode(smoothed[i], route[i]));
            EXPECT_TRUE(samePathNode(simplified[i], route[i]));
        }
    }
}

} // namespace
