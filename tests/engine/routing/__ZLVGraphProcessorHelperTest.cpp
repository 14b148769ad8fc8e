#include "engine/routing/__ZLVGraphProcessorHelper.h"

#include <gtest/gtest.h>

#include "InternalGraphFixtures.h"
#include "engine/core/__ZLVLogger.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;
using Helper = __ZLVGraphProcessorHelper;

__ZLVConfiguration::Section defaultSection() {
    return std::make_shared<__ZLVConfiguration>(false)->getPathManagerConfiguration();
}

// Vertical edges at the given x positions, from y -5 to 5, nodes numbered from `first`.
std::vector<std::shared_ptr<__ZLVInternalGraphNode>> verticalEdges(const std::vector<double>& xs,
                                                                   uint64_t first) {
    std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
    for (double x : xs) {
        const auto a = node(first++, x, -5);
        const auto b = node(first++, x, 5);
        link(a, b);
        nodes.push_back(a);
        nodes.push_back(b);
    }
    return nodes;
}

TEST(GraphProcessorHelperTest, EdgesAreUndirectedPairsOfOrdinaryNodes) {
    const auto a = node(5, 0, 0);
    const auto b = node(3, 10, 0);
    const auto c = node(4, 10, 10);
    const auto lift = portal(6, 0, 0, 0, "lift-node", 50);
    const auto inserted = std::make_shared<__ZLVInternalGraphNode>(
        id(7), __ZLVInternalPosition(5, 0, 0, kSite, kBuilding), __ZLVInternalGraphNode::NeighborMap(),
        __ZLVPathfindingClass::ConnectionNode);
    link(a, b);                // both ways: one edge
    link(b, c, 1.0, false);    // one way: one edge
    link(a, lift);             // portals never take part
    link(a, inserted);         // nor nodes that connections inserted
    link(a, node(8, 0, 0, 1)); // a link to a node the graph does not hold
    const auto g = graph({a, b, c, lift, inserted});
    const auto edges = Helper::getEdges(g, kBuilding, 0);
    ASSERT_EQ(edges.size(), 2u);
    const Helper::GraphEdge& first = *edges.begin();
    EXPECT_EQ(first.fromId, id(3)); // the smaller identifier first, whichever node the link started from
    EXPECT_EQ(first.toId, id(4));
    EXPECT_EQ(first.from, b);
    const Helper::GraphEdge& second = *std::next(edges.begin());
    EXPECT_EQ(second.fromId, id(3));
    EXPECT_EQ(second.toId, id(5));
    EXPECT_TRUE(second.isValid);
    EXPECT_FALSE(Helper::GraphEdge().isValid);
}

TEST(GraphProcessorHelperTest, LevelsWithoutEdges) {
    const auto liftA = portal(1, 0, 0, 0, "lift-node", 50);
    const auto liftB = portal(2, 5, 0, 0, "lift-node", 50);
    link(liftA, liftB);
    const auto g = graph({liftA, liftB});
    LogCapture log;
    EXPECT_TRUE(Helper::getEdges(g, kBuilding, 0).empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(Helper::getEdges(g, kBuilding, 4).empty());
    EXPECT_EQ(log.count("Failed to get nodes on building 10, level 4"), 1u);
}

TEST(GraphProcessorHelperTest, NearestEdgesAreLimitedByCountAndRadius) {
    std::vector<double> xs;
    for (int i = 1; i <= 15; ++i) {
        xs.push_back(i * 0.6); // 15 edges within 9 m
    }
    const auto g = graph(verticalEdges(xs, 1));
    const auto at = node(100, 0, 0);
    const auto nearest = Helper::getNearestEdges(g, kBuilding, 0, at, nullptr, 10, 10);
    ASSERT_EQ(nearest.edges.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(nearest.edges[i].distance, (i + 1) * 0.6, 1e-12);
    }
    EXPECT_TRUE(nearest.directEdge.isValid);
    EXPECT_NEAR(nearest.directEdge.distance, 0.6, 1e-12);

    const auto none = Helper::getNearestEdges(g, kBuilding, 0, at, nullptr, 0.5, 10);
    ASSERT_EQ(none.edges.size(), 1u);
    EXPECT_NEAR(none.edges.front().distance, 0.6, 1e-12);
    EXPECT_EQ(Helper::getNearestEdges(g, kBuilding, 0, at, nullptr, 10, 0).edges.size(), 1u);
}

TEST(GraphProcessorHelperTest, InsertingIntoAOneWayEdgeKeepsItOneWay) {
    const auto a = node(1, 0, 0);
    const auto b = node(2, 10, 0);
    link(a, b, 1.0, false);
    const auto x = node(3, 5, 0);
    Helper::insertNodeIntoEdge(x, Helper::GraphEdge(b, a));
    EXPECT_TRUE(a->hasNeighbor(id(3)));
    EXPECT_TRUE(x->hasNeighbor(id(2)));
    EXPECT_TRUE(a->hasNeighbor(id(2)));
    EXPECT_FALSE(b->hasNeighbor(id(3)));
    EXPECT_FALSE(x->hasNeighbor(id(1)));
}

TEST(GraphProcessorHelperTest, ElevatorsOfAChainAreLinkedToEachOther) {
    const auto lift0 = portal(1, 0, 0, 0, "service-lift-node", 50);
    const auto lift1 = portal(2, 0, 0, 1, "lift-node", 50);
    const auto lift2 = portal(3, 0, 0, 2, "skewed-elevator-node", 50);
    const auto stairs0 = portal(4, 5, 0, 0, "rotational-stairs-node", 60);
    const auto stairs1 = portal(5, 5, 0, 1, "rotational-stairs-node", 60);
    const auto stairs2 = portal(6, 5, 0, 2, "rotational-stairs-node", 60);
    const auto otherLift = portal(7, 9, 0, 2, "lift-node", 70);
    link(lift0, lift1);
    link(lift1, lift2);
    link(lift2, otherLift); // another group: not followed
    link(stairs0, stairs1);
    link(stairs1, stairs2);
    const auto g = graph({lift0, lift1, lift2, stairs0, stairs1, stairs2, otherLift});
    const int level = __ZLVLogger::minimumLevel();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    LogCapture log;
    Helper::connectElevatorNodes(g);
    __ZLVLogger::setMinimumLevel(level);
    for (const auto& lift : {lift0, lift1, lift2}) {
        for (const auto& other : {lift0, lift1, lift2}) {
            EXPECT_EQ(lift->hasNeighbor(other->getId()), lift != other) << lift->getId().toString();
        }
    }
    EXPECT_FALSE(lift0->hasNeighbor(otherLift->getId()));
    EXPECT_FALSE(stairs0->hasNeighbor(stairs2->getId()));
    // Only the two links that did not exist were logged.
    EXPECT_EQ(log.count("Connecting elevator node"), 2u);
    EXPECT_EQ(
        log.count("Connecting elevator node " + id(1).toString() + " to elevator node " + id(3).toString()),
        1u);
}

TEST(GraphProcessorHelperTest, ConnectionPathsToEdgesThatShareAnEnd) {
    const auto a = node(1, 0, 0);
    const auto b = node(2, 10, 0);
    const auto c = node(3, 0, 10);
    link(a, b);
    link(a, c);
    const auto g = graph({a, b, c});
    std::shared_ptr<__ZLVVirtualGrid> grid;
    const auto paths = Helper::findConnectionPaths(node(9, -3, -3), g, tree({{"wall", 50, 50, 51, 51}}), grid,
                                                   defaultSection());
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths.front().endNode, a);
    EXPECT_EQ(paths.front().points, (std::vector<__ZLVPoint>{{-3, -3}, {0, 0}}));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->getCellCountInRadius(), 20);
}

TEST(GraphProcessorHelperTest, AConnectionMayLeaveAnObstacleButNotEnterOne) {
    const auto g = graph(verticalEdges({3}, 1));
    const auto inside = node(9, 0, 0);
    std::shared_ptr<__ZLVVirtualGrid> grid;

    const auto atrium = tree({{"atrium", -1, -1, 1, 1}});
    const auto nearest = Helper::getNearestEdges(g, kBuilding, 0, inside, atrium, 10, 10);
    EXPECT_FALSE(nearest.directEdge.isValid);
    const auto leaving = Helper::findConnectionPaths(inside, g, atrium, grid, defaultSection());
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_NEAR(leaving.front().insideObstacleLength, 1, 1e-9);
    EXPECT_NEAR(leaving.front().outsideObstacleLength, 2, 1e-9);
    EXPECT_FALSE(leaving.front().endNode);

    // A wall across the whole grid between the atrium and the edge: every way enters it.
    const auto walled = tree({{"atrium", -1, -1, 1, 1}, {"wall", 2, -30, 2.4, 30}});
    EXPECT_TRUE(Helper::findConnectionPaths(inside, g, walled, grid, defaultSection()).empty());
}

TEST(GraphProcessorHelperTest, StraightFallbackToTheNearestVisibleEdge) {
    // The only edge within the radius lies behind a wall longer than the grid; another edge, 15 m away on
    // the open side, is in plain sight.
    const auto g = graph(verticalEdges({3, -15}, 1));
    std::shared_ptr<__ZLVVirtualGrid> grid;
    const auto paths = Helper::findConnectionPaths(node(9, 0, 0), g, tree({{"wall", 2, -30, 2.4, 30}}), grid,
                                                   defaultSection());
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths.front().points.empty());
    EXPECT_EQ(paths.front().insideObstacleLength, 0);
    EXPECT_NEAR(Helper::getEdgeLine(paths.front().edge).getStartX(), -15, 1e-12);
}

TEST(GraphProcessorHelperTest, LevelWithoutObstaclesIsOpen) {
    const auto g = graph(verticalEdges({3}, 1));
    std::shared_ptr<__ZLVVirtualGrid> grid;
    LogCapture log;
    const auto paths = Helper::findConnectionPaths(node(9, 0, 0), g, nullptr, grid, defaultSection());
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths.front().points, (std::vector<__ZLVPoint>{{0, 0}, {3, 0}}));
    EXPECT_EQ(paths.front().outsideObstacleLength, 3);
    EXPECT_FALSE(log.contains("BSP tree does not exist"));
}

TEST(GraphProcessorHelperTest, ObstacleCrossingsAcrossSegments) {
    // A wall from x 2 to 4 and an atrium from 3 to 6 overlap between 3 and 4.
    const auto obstacles = tree({{"wall", 2, -1, 4, 1}, {"atrium", 3, -1, 6, 1}});
    for (const auto& points :
         {std::vector<__ZLVPoint>{{0, 0}, {10, 0}}, std::vector<__ZLVPoint>{{0, 0}, {3.5, 0}, {10, 0}}}) {
        const auto crossings = Helper::computeObstacleCrossings(points, obstacles);
        EXPECT_NEAR(crossings.insideObstacleLength, 4, 1e-9);
        EXPECT_NEAR(crossings.outsideObstacleLength, 6, 1e-9);
        EXPECT_EQ(crossings.obstacleEntryCount, 2);
        EXPECT_EQ(crossings.obstacleExitCount, 2);
    }
    const auto open = Helper::computeObstacleCrossings({{0, 0}, {3, 4}}, nullptr);
    EXPECT_EQ(open.outsideObstacleLength, 5);
    EXPECT_EQ(open.obstacleEntryCount, 0);
}

TEST(GraphProcessorHelperTest, LinkingSteps) {
    const auto a = node(1, 0, 0);
    const auto b = node(2, 1, 0);
    const auto c = node(3, 2, 0);
    a->addNeighbor(__ZLVInternalGraphNeighbor(id(2), 3.0));
    Helper::connectNodeChain({a, b, c});
    EXPECT_EQ(a->getNeighbor(id(2)).getSpeed(), 3.0); // an existing link stays
    EXPECT_EQ(b->getNeighbor(id(1)).getSpeed(), 1.0);
    EXPECT_TRUE(b->hasNeighbor(id(3)));
    EXPECT_TRUE(c->hasNeighbor(id(2)));
    const auto created =
        Helper::createNode(__ZLVInternalPosition(1, 2, 3, kSite, kBuilding), __ZLVPathfindingClass::Source);
    EXPECT_TRUE(created->getId().isValid());
    EXPECT_TRUE(created->getNeighbors().empty());
    EXPECT_EQ(created->getPathfindingClass(), __ZLVPathfindingClass::Source);
    const auto g = graph({a, b});
    EXPECT_EQ(Helper::getNodes({id(2), id(9), id(1)}, g), (std::vector<Helper::Node>{b, a}));
    const Helper::GraphEdge edge(a, c);
    EXPECT_EQ(Helper::findEdgeEndNode({0.005, 0.005}, Helper::getEdgeLine(edge), edge), a);
    EXPECT_EQ(Helper::findEdgeEndNode({2, 0.01}, Helper::getEdgeLine(edge), edge), c);
    EXPECT_EQ(Helper::findEdgeEndNode({1, 0}, Helper::getEdgeLine(edge), edge), nullptr);
}

} // namespace
