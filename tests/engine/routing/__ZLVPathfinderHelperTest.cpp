/*
 * Checks the static helpers that a path search draws on: step costs, the estimate of the time
 * left, path measures, projections, portal modes and obstacle polygons. The routing tests build
 * small graphs from shared fixtures and compare seconds worked out by hand from the configuration
 * defaults: walking at 60 m/min, 60 s for a level change and 900 s for a change of building. The
 * obstacle test follows one chain: GeoJSON becomes obstacles, these become polygons grouped by
 * type, and the polygons become one tree per building and level that answers point queries. Each
 * test makes its own nodes and configurations, so the order of the tests does not matter.
 */
#include "engine/routing/__ZLVPathfinderHelper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "InternalGraphFixtures.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVPolygonHelper.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;
using Helper = __ZLVPathfinderHelper;

// A configuration for the fixture's building (catalogue defaults), so that no default is built with a
// warning.
Helper::Configurations defaultConfigurations() {
    // Building 11 is the far side of the bridge cases. Every call makes new configuration objects,
    // so a setting changed in one test does not reach another.
    return {{kBuilding, std::make_shared<__ZLVConfiguration>(false)},
            {11, std::make_shared<__ZLVConfiguration>(false)}};
}

TEST(PathfinderHelperTest, StepCosts) {
    const auto configurations = defaultConfigurations();
    const auto liftA = portal(1, 0, 0, 0, "lift-node", 50);
    const auto liftB = portal(2, 0, 0, 1, "lift-node", 50);
    const auto slowLift = portal(3, 0, 0, 2, "lift-node", 50, 42);
    const auto bridgeA = portal(4, 0, 0, 0, "bridge-node", 60, 0, true);
    const auto bridgeB = portal(5, 0, 0, 0, "bridge-node", 60, 0, true, 11);
    const auto a = node(6, 0, 0);
    const auto b = node(7, 30, 40);
    // Linked from a to b only. The way back has no link and falls to walking speed: the 50 m take
    // 20 s at 2.5 m/s one way and 50 s at 1 m/s the other.
    link(a, b, 2.5, false);
    struct Case {
        const char* name;
        std::shared_ptr<__ZLVInternalGraphNode> from, to;
        double seconds;
    };
    // Two portals of one group cost the time of the node that is left, or a configured time when
    // that is 0: slowLift gives its 42 s although liftA has none. In the last case the groups
    // differ (50 and 60), so the step counts as a walk between two equal positions, which takes 0
    // s rather than 60 or 900.
    const Case cases[] = {
        {"lift without time: one level transition", liftA, liftB, 60},
        {"lift with its own time", slowLift, liftA, 42},
        {"inter-building portal without time", bridgeA, bridgeB, 900},
        {"link speed, metres per second", a, b, 50 / 2.5},
        {"no link: walking speed 60 m/min", b, a, 50},
        {"portals of different groups walk", liftA, bridgeA, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Helper::getTravelCost(*c.from, *c.to, configurations), c.seconds) << c.name;
    }
}

TEST(PathfinderHelperTest, WalkingTimeAndTheEstimateWithinABuilding) {
    const auto configurations = defaultConfigurations();
    const __ZLVInternalPosition a(0, 0, 0, kSite, kBuilding);
    EXPECT_DOUBLE_EQ(
        Helper::getWalkingTime(a, __ZLVInternalPosition(30, 0, 0, kSite, kBuilding), configurations), 30);
    // A level change is charged once, however many levels lie between: 30 s of walking plus 60 s
    // gives 90 for four levels, not 30 + 4 * 60.
    EXPECT_DOUBLE_EQ(
        Helper::getWalkingTime(a, __ZLVInternalPosition(30, 0, 4, kSite, kBuilding), configurations), 90);

    const auto from = node(1, 0, 0);
    const auto linked = node(2, 3, 4);
    const auto far = node(3, 30, 0, 2);
    // The link is 5 m long at 0.5 m/s, so the step takes 10 s where plain walking would take 5.
    // The estimate below must return the link's time.
    link(from, linked, 0.5, false);
    const auto g = graph({from, linked, far});
    // Passed as the graph's quickest level change, this stands for none known, so the configured
    // 60 s applies.
    constexpr double kNone = Helper::kNoConnectionCost;
    EXPECT_DOUBLE_EQ(Helper::getHeuristic(*from, *linked, configurations, *g, kNone),
                     10); // exact step over the link
    // No link joins these two nodes, so the estimate is 30 m of walking at 1 m/s plus one
    // configured level change of 60 s.
    EXPECT_DOUBLE_EQ(Helper::getHeuristic(*from, *far, configurations, *g, kNone), 90);
    // A level change counts the quicker of the configured one and the graph's quickest.
    EXPECT_DOUBLE_EQ(Helper::getHeuristic(*from, *far, configurations, *g, 12), 30 + 12);
    // 75 s is slower than the configured 60 s, so the smaller value holds and the result stays 90.
    EXPECT_DOUBLE_EQ(Helper::getHeuristic(*from, *far, configurations, *g, 75), 90);
    // Both nodes are on one level, so a quickest change of 0 s has no effect on the exact 10 s of
    // the link.
    EXPECT_DOUBLE_EQ(Helper::getHeuristic(*from, *linked, configurations, *g, 0), 10);
}

// The least a step between levels costs, less the walk its own length spares (never below 0): what a route
// that changes level pays at least once on top of the straight walk.
TEST(PathfinderHelperTest, SmallestLevelChangeOfAGraph) {
    const auto configurations = defaultConfigurations();
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
        double seconds;
    };
    // Two nodes on one level: their link is a step, but not one between levels.
    const auto a = node(1, 0, 0);
    const auto b = node(2, 40, 0);
    link(a, b);
    const auto liftA = portal(3, 0, 0, 0, "lift-node", 50, 30);
    const auto liftB = portal(4, 0, 0, 1, "lift-node", 50, 30);
    const auto quickA = portal(5, 0, 0, 1, "lift-node", 51, 8);
    const auto quickB = portal(6, 0, 0, 2, "lift-node", 51, 8);
    const auto plainA = portal(7, 0, 0, 0, "lift-node", 52);
    const auto plainB = portal(8, 0, 0, 3, "lift-node", 52);
    // An escalator of 20 s whose top lies 9 m from its bottom: 20 - 9 / (1 m/s).
    const auto escalatorA = portal(9, 0, 0, 0, "escalator-node", 53, 20);
    const auto escalatorB = portal(10, 9, 0, 1, "escalator-node", 53, 20);
    // A ramp of 50 m walked at 2 m/s between two levels: 25 s, less 50 s of walking, is 0.
    const auto rampA = node(11, 0, 10, 0);
    const auto rampB = node(12, 50, 10, 1);
    // One way only: 15 s up, the configured 60 s down.
    const auto upA = portal(13, 0, 0, 0, "lift-node", 54, 15);
    const auto upB = portal(14, 0, 0, 1, "lift-node", 54);
    link(liftA, liftB);
    link(quickA, quickB);
    link(plainA, plainB);
    link(escalatorA, escalatorB);
    link(rampA, rampB, 2.0);
    link(upA, upB);
    // The nodes are linked once and every case picks some of them for its graph, so a link can
    // lead to a node the graph does not hold. Such a link must not count: liftA alone gives no
    // connection, although its lift takes 30 s. Where two ways are present the smaller net time
    // wins, as with the escalator's 20 - 9 = 11 against the lift's 30.
    const Case cases[] = {
        {"no step between levels", {a, b}, Helper::kNoConnectionCost},
        {"a lift's own time", {a, b, liftA, liftB}, 30},
        {"the quickest of two lifts", {liftA, liftB, quickA, quickB}, 8},
        {"the configured time of a lift without one", {plainA, plainB}, 60},
        {"an escalator, less the walk it spares", {liftA, liftB, escalatorA, escalatorB}, 11},
        {"a fast ramp spares more than it costs", {liftA, liftB, rampA, rampB}, 0},
        {"a link to a node outside the graph", {liftA}, Helper::kNoConnectionCost},
        {"each direction counts", {upA, upB}, 15},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Helper::getSmallestLevelChangeTime(*graph(c.nodes), configurations), c.seconds)
            << c.name;
    }
}

TEST(PathfinderHelperTest, EstimateAcrossBuildings) {
    const auto configurations = defaultConfigurations();
    const auto start = node(1, 0, 0);
    const auto goal = node(2, 100, 0, 0, 11);
    // A bridge 10 m from the start leads to building 11, 20 m before the goal, with 120 s to cross.
    const auto exit = portal(3, 10, 0, 0, "bridge-node", 60, 120, true);
    const auto entry = portal(4, 80, 0, 0, "bridge-node", 60, 0, true, 11);
    // The 70 m between the two portals are not walked: the exit's 120 s cover the whole crossing.
    // The estimate is thus 10 m to the exit, the crossing and 20 m from the entry, 150 s in all.
    link(exit, entry);
    constexpr double kNone = Helper::kNoConnectionCost;
    EXPECT_DOUBLE_EQ(
        Helper::getHeuristic(*start, *goal, configurations, *graph({start, goal, exit, entry}), kNone),
        10 + 120 + 20);
    // A level change on either side counts the graph's quickest when it is below the configured one.
    const auto upstairsGoal = node(7, 100, 0, 2, 11);
    // The goal is two levels above the entry, which adds one change of 25 s because that is below
    // the configured 60 s, for a total of 175.
    EXPECT_DOUBLE_EQ(Helper::getHeuristic(*start, *upstairsGoal, configurations,
                                          *graph({start, upstairsGoal, exit, entry}), 25),
                     10 + 120 + 20 + 25);

    // Without a link between the two buildings: the two nearest-exit times, each 999999 without an exit.
    const auto lonelyExit = portal(5, 10, 0, 0, "bridge-node", 61, 0, true);
    // The groups 61 and 62 differ and no link joins the two portals, so neither leads to the other
    // building.
    const auto lonelyEntry = portal(6, 80, 0, 0, "bridge-node", 62, 0, true, 11);
    // With no own time, each portal counts the configured 900 s. Start and goal each add the walk
    // to the nearest exit of their own building: 910 + 920 = 1830.
    EXPECT_DOUBLE_EQ(Helper::getHeuristic(*start, *goal, configurations,
                                          *graph({start, goal, lonelyExit, lonelyEntry}), kNone),
                     (10 + 900) + (20 + 900));
    EXPECT_DOUBLE_EQ(
        Helper::getHeuristic(*start, *goal, configurations, *graph({start, goal, lonelyExit}), kNone),
        (10 + 900) + 999999);
    // No portal on either side: the fallback is a large finite number, so the sum can still be
    // compared with other estimates.
    EXPECT_DOUBLE_EQ(Helper::getHeuristic(*start, *goal, configurations, *graph({start, goal}), kNone),
                     2 * 999999.0);
}

TEST(PathfinderHelperTest, PathMeasures) {
    const auto configurations = defaultConfigurations();
    // Path nodes carry no links, so times between them follow from position, type code, portal
    // group and the node's own time, which is 0 here and lets the configured values apply.
    const __ZLVInternalPathNode a(__ZLVInternalPosition(0, 0, 0, kSite, kBuilding));
    const __ZLVInternalPathNode liftA(__ZLVInternalPosition(30, 40, 0, kSite, kBuilding), "lift-node", id(5),
                                      0);
    const __ZLVInternalPathNode liftB(__ZLVInternalPosition(30, 40, 2, kSite, kBuilding), "lift-node", id(5),
                                      0);
    const __ZLVInternalPathNode bridgeB(__ZLVInternalPosition(30, 40, 2, kSite, 11), "lift-node", id(5), 0);
    // Length is measured in the plane: the lift ride over two levels adds no metres to the 50 of
    // the walk.
    EXPECT_DOUBLE_EQ(Helper::getPathLength({a, liftA, liftB}), 50);
    EXPECT_DOUBLE_EQ(Helper::getPathTravelTime({a, liftA, liftB}, configurations), 50 + 60);
    // Both nodes have the lift's type code and group, but the building changes, and that decides:
    // 900 s, not 60.
    EXPECT_DOUBLE_EQ(Helper::getTravelTime(liftB, bridgeB, configurations), 900);
    // A length needs two nodes; a single node gives 0, and so does the time of an empty list
    // below.
    EXPECT_EQ(Helper::getPathLength({a}), 0);
    EXPECT_EQ(Helper::getPathTravelTime({}, configurations), 0);
}

TEST(PathfinderHelperTest, MissingConfigurationWarnsAtEveryCall) {
    LogCapture log;
    const Helper::Configurations none;
    // The default is built anew at each call and not kept, so the two pointers differ. Code that
    // asks in a loop gets one warning and one new object per turn.
    const auto first = Helper::getConfiguration(none, 42);
    const auto second = Helper::getConfiguration(none, 42);
    EXPECT_NE(first, second);
    EXPECT_EQ(log.count("Configuration for buildingId 42 does not exist, returning default configuration"),
              2u);
    // The default speed is in metres per minute. 60 makes 1 m/s, which is why metres and seconds
    // share the same figures in the tests above.
    EXPECT_EQ(Helper::getPathManagerConfiguration(none, 42)->getFloat("typicalWalkingSpeed"), 60);
}

TEST(PathfinderHelperTest, Projection) {
    using Type = Helper::ProjectionType;
    struct Case {
        const char* name;
        __ZLVPoint point;
        __ZLVLine segment;
        __ZLVPoint closest;
        Type type;
        double distance;
    };
    // The type follows from the parameter along the segment: below 0 is Start, above 1 is End, and
    // both bounds belong to Middle. For the point {13, -4} it is 1.3, so the end {10, 0} is
    // closest, at sqrt(9 + 16) = 5. A segment of length zero has no such parameter and counts as
    // Start.
    const Case cases[] = {
        {"zero-length segment", {3, 4}, {1, 1, 1, 1}, {1, 1}, Type::Start, std::sqrt(13.0)},
        {"before the start", {-3, 4}, {0, 0, 10, 0}, {0, 0}, Type::Start, 5},
        {"beyond the end", {13, -4}, {0, 0, 10, 0}, {10, 0}, Type::End, 5},
        {"parameter exactly 0", {0, 4}, {0, 0, 10, 0}, {0, 0}, Type::Middle, 4},
        {"parameter exactly 1", {10, 4}, {0, 0, 10, 0}, {10, 0}, Type::Middle, 4},
        {"in the middle", {4, -2}, {0, 0, 10, 0}, {4, 0}, Type::Middle, 2},
    };
    for (const Case& c : cases) {
        const auto p = Helper::projectPointOnLine(c.point, c.segment, 1, 1);
        EXPECT_EQ(p.point, c.closest) << c.name;
        EXPECT_EQ(p.type, c.type) << c.name;
        EXPECT_DOUBLE_EQ(p.getDistance(), c.distance) << c.name;
    }
    // Beside the segment, the last argument scales the distance: 2 times 3 gives 6. The table
    // above passes 1 for both factors and so sees plain distances.
    EXPECT_DOUBLE_EQ(Helper::projectPointOnLine({4, -2}, {0, 0, 10, 0}, 1, 3).getDistance(), 6);
}

TEST(PathfinderHelperTest, UnitConversionsAndPortalModes) {
    EXPECT_DOUBLE_EQ(Helper::feetFromMeters(1), 3.28084);
    EXPECT_DOUBLE_EQ(Helper::milesFromMeters(1), 0.000621371);
    const __ZLVInternalPortalNode accessibleOnly(*node(1, 0, 0), "ramp-node", true, false, false, 0, id(2));
    struct Case {
        int32_t mode;
        bool allowed;
    };
    // The modes are raw integers cast to the enum, which lets the table try values such as 7 and
    // -1. Of the five tried, only 1 turns this node away.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{7, true}, Case{-1, true}}) {
        EXPECT_EQ(Helper::isPortalAllowed(accessibleOnly, static_cast<__ZLVPathfindingMode>(c.mode)),
                  c.allowed)
            << c.mode;
    }
}

// Obstacles given in metres about the reference, written as content GeoJSON.
const __ZLVGeoPoint kHelperReference(46.05, 14.5);

// Returns a rectangle on level 0. All obstacles made here share one fid, so they can be told apart
// by type and shape only.
__ZLVObstacle obstacle(const std::string& type, double minX, double minY, double maxX, double maxY) {
    std::string coordinates;
    // The first corner comes again at the end because a GeoJSON ring must be closed.
    const __ZLVPoint corners[] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}, {minX, minY}};
    for (const __ZLVPoint& corner : corners) {
        // Tests must pass the same reference when they ask for polygons; only then do the corners
        // come back as the metres given here.
        const __ZLVGeoPoint geo = __ZLVConversionHelper::toExternalCoordinates(corner, kHelperReference);
        char text[96];
        // GeoJSON puts longitude before latitude. Twelve decimals of a degree are far finer than a
        // millimetre, so rounding does not disturb the gaps and areas checked later.
        std::snprintf(text, sizeof text, "%s[%.12f, %.12f]", coordinates.empty() ? "" : ", ", geo.getLon(),
                      geo.getLat());
        coordinates += text;
    }
    const JsonDocument document(
        R"({"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[)" + coordinates +
        R"(]]}, "properties": {"fid": "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": ")" + type +
        R"(", "lvl": 0}})");
    return __ZLVObstacle(document.root());
}

TEST(PathfinderHelperTest, PreprocessingOffsetClosesNarrowGapsWithinOneType) {
    // Three squares of 2 m in a row with two gaps of 0.8 m: 2 to 2.8 between the walls, 4.8 to 5.6
    // before the atrium.
    const std::vector<__ZLVObstacle> obstacles{obstacle("wall", 0, 0, 2, 2), obstacle("wall", 2.8, 0, 4.8, 2),
                                               obstacle("atrium", 5.6, 0, 7.6, 2)};
    auto section = std::make_shared<__ZLVConfiguration>(true)->getPathManagerConfiguration();
    const auto plain = Helper::getObstaclePolygonsByType(obstacles, kHelperReference, section);
    EXPECT_EQ(plain.at("wall").size(), 2u);
    EXPECT_EQ(plain.at("atrium").size(), 1u);

    // Growing both walls by 0.5 m covers 1 m, more than the 0.8 m gap, so they merge into one
    // polygon.
    ASSERT_TRUE(section->setFloat("obstaclePreprocessingOffset", 0.5, false));
    const auto closed = Helper::getObstaclePolygonsByType(obstacles, kHelperReference, section);
    ASSERT_EQ(closed.at("wall").size(), 1u);
    // The outline is brought back after the merge: the area is that of a 4.8 by 2 m rectangle,
    // with no added rim. The sign depends on the direction of the ring, hence the absolute value.
    EXPECT_NEAR(std::fabs(__ZLVPolygonHelper::getSignedArea(closed.at("wall").front().getOuter())), 4.8 * 2,
                0.05);
    // The atrium is 0.8 m from the second wall too, but of another type: it stays apart.
    EXPECT_EQ(closed.at("atrium").size(), 1u);

    // These configurations are new and lack the offset set above, so the gap between the walls is
    // open again and the point {2.4, 1} is free. Level 1 is listed with no obstacles.
    const auto trees = Helper::createObstacleTrees(Helper::getObstaclePolygons(
        {{kBuilding, {{0, obstacles}, {1, {}}}}}, kHelperReference, defaultConfigurations()));
    const auto level0 = Helper::getObstacleTree(__ZLVInternalPosition(0, 0, 0, kSite, kBuilding), trees);
    ASSERT_TRUE(level0);
    EXPECT_TRUE(level0->isPointInside({1, 1}));
    EXPECT_FALSE(level0->isPointInside({2.4, 1}));
    // A listed level gets a tree even when it is empty, while a level or building that was not
    // listed gives null. Callers have to check for null before they query.
    const auto level1 = Helper::getObstacleTree(__ZLVInternalPosition(0, 0, 1, kSite, kBuilding), trees);
    ASSERT_TRUE(level1);
    EXPECT_FALSE(level1->isPointInside({1, 1}));
    EXPECT_FALSE(Helper::getObstacleTree(__ZLVInternalPosition(0, 0, 2, kSite, kBuilding), trees));
    EXPECT_FALSE(Helper::getObstacleTree(__ZLVInternalPosition(0, 0, 0, kSite, 99), trees));
}

TEST(PathfinderHelperTest, ObstaclePiecesOfALevelWithoutObstacles) {
    const __ZLVTypedBspTree empty{std::unordered_map<std::string, __ZLVMultiPolygon>()};
    // With nothing to cut it, the segment comes back whole as one piece, 5 m long, and its empty
    // second part tells that no obstacle covers it.
    const auto pieces = Helper::getObstaclePieces(empty, __ZLVLine(0, 0, 3, 4));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(pieces.front().first.getLength(), 5);
    EXPECT_TRUE(pieces.front().second.empty());
    // A segment of length zero yields no piece at all, so the result may be empty and front() must
    // not be called unchecked.
    EXPECT_TRUE(Helper::getObstaclePieces(empty, __ZLVLine(1, 1, 1, 1)).empty());
}

} // namespace
