/*
 * Checks an index over a site graph's edges against a plain scan of the same graph, which serves
 * as the expected answer. Generated lattices are queried from many points with varied radii,
 * counts and obstacles, and the results must agree in order, ends and distances. The index is
 * built once from the graph, so nodes entered afterwards have to be handed to it with the query,
 * while the scan finds them in the graph itself.
 */
#include "engine/routing/__ZLVGraphEdgeIndex.h"

#include <gtest/gtest.h>

#include <random>

#include "InternalGraphFixtures.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;
using Helper = __ZLVGraphProcessorHelper;
using Node = std::shared_ptr<__ZLVInternalGraphNode>;

// The answer of the full scan over the level's edges, the oracle of the index.
void expectSameAsScan(const __ZLVGraphEdgeIndex& index, const std::shared_ptr<__ZLVInternalSiteGraph>& g,
                      const Node& at, const std::shared_ptr<__ZLVTypedBspTree>& obstacles, double radius,
                      int64_t count, const std::vector<Node>& extra = {}) {
    const __ZLVInternalPosition p = at->getPosition();
    // The scan takes building and level as arguments, while the index is given only the node, so
    // both must come from that node's position for the answers to be comparable.
    const auto expected =
        Helper::getNearestEdges(g, p.getBuildingId(), p.getLevelIndex(), at, obstacles, radius, count);
    const auto actual = index.nearestEdges(*g, at, obstacles, radius, count, extra);
    const std::string where =
        p.toString() + " radius " + std::to_string(radius) + " count " + std::to_string(count);
    // Ends this helper on a mismatch, before the loop could read past the shorter list; the
    // calling test carries on with its next query.
    ASSERT_EQ(actual.edges.size(), expected.edges.size()) << where;
    for (size_t i = 0; i < expected.edges.size(); ++i) {
        EXPECT_EQ(actual.edges[i].fromId, expected.edges[i].fromId) << where << " edge " << i;
        EXPECT_EQ(actual.edges[i].toId, expected.edges[i].toId) << where << " edge " << i;
        EXPECT_EQ(actual.edges[i].from, expected.edges[i].from) << where;
        // Distances are compared exactly, without a tolerance, so the index has to arrive at the
        // same floating-point values as the scan.
        EXPECT_EQ(actual.edges[i].distance, expected.edges[i].distance) << where << " edge " << i;
    }
    EXPECT_EQ(actual.directEdge.isValid, expected.directEdge.isValid) << where;
    EXPECT_EQ(actual.directEdge.fromId, expected.directEdge.fromId) << where;
    EXPECT_EQ(actual.directEdge.toId, expected.directEdge.toId) << where;
    EXPECT_EQ(actual.directEdge.distance, expected.directEdge.distance) << where;
}

// A lattice of `side` x `side` nodes `spacing` metres apart on level 0 (jittered by up to `jitter`), with
// one-way links, long diagonals, a lift and inserted nodes that are no edge ends; a few nodes on level 1.
struct Site {
    // The lattice comes first, row by row, so row r and column c is at r * side + c. The lift, the
    // inserted node and the two upper nodes follow it; tests rely on this order when they pick
    // nodes by number.
    std::vector<Node> nodes;
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
};

// The seed fixes the random sequence, so a failure can be repeated with the same arguments.
Site makeSite(int side, double spacing, double jitter, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> shift(-jitter, jitter);
    Site site;
    uint64_t next = 1;
    // Identifiers shuffled, so that edge order and position order differ.
    std::vector<uint64_t> numbers(static_cast<size_t>(side * side));
    for (auto& n : numbers) {
        n = next++;
    }
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            site.nodes.push_back(node(numbers[static_cast<size_t>(r * side + c)], c * spacing + shift(random),
                                      r * spacing + shift(random)));
            if (c > 0) {
                // About one in five of these links runs only from the new node to its left
                // neighbour, so edges that can be found from just one end occur as well.
                link(site.nodes.back(), site.nodes[site.nodes.size() - 2], 1.0, random() % 5 != 0);
            }
            if (r > 0) {
                // The new node is already in the list, so the one a row below sits side places
                // before the last. With side 4, the fifth node, at index 4, links to index 0.
                link(site.nodes.back(), site.nodes[site.nodes.size() - 1 - static_cast<size_t>(side)]);
            }
        }
    }
    for (int i = 0; i < 6; ++i) {
        link(site.nodes[random() % site.nodes.size()], site.nodes[random() % site.nodes.size()]);
    }
    // The lift stands where the lattice node of row 1, column 1 lies before jitter, and is linked
    // to that node.
    const auto lift = portal(next++, spacing, spacing, 0, "lift-node", 900);
    link(lift, site.nodes[static_cast<size_t>(side + 1) % site.nodes.size()]);
    const auto inserted = std::make_shared<__ZLVInternalGraphNode>(
        id(next++), __ZLVInternalPosition(spacing / 2, 0, 0, kSite, kBuilding),
        __ZLVInternalGraphNode::NeighborMap(), __ZLVPathfindingClass::ConnectionNode);
    link(inserted, site.nodes[0]);
    link(inserted, site.nodes[1]);
    const auto upper = node(next++, 0, 0, 1);
    const auto upperEnd = node(next++, 4, 3, 1);
    link(upper, upperEnd);
    link(upper, site.nodes[0]); // an edge across levels, seen from both
    // Appending keeps the lattice numbers unchanged.
    site.nodes.insert(site.nodes.end(), {lift, inserted, upper, upperEnd});
    site.graph = graph(site.nodes);
    return site;
}

TEST(GraphEdgeIndexTest, GivesTheFullScansAnswerEverywhere) {
    const auto boxes = tree({{"shop", 3, 3, 9, 9}, {"wall", 20, -2, 20.4, 30}, {"void", -40, -40, -20, -20}});
    struct Case {
        const char* name;
        int side;
        double spacing;
        double jitter;
    };
    // An exact lattice makes many edges equally near: their order must still be the scan's.
    for (const Case& c : {Case{"exact lattice", 12, 4.0, 0.0}, Case{"jittered lattice", 15, 3.0, 1.2},
                          Case{"sparse lattice", 4, 40.0, 3.0}}) {
        SCOPED_TRACE(c.name);
        const Site site = makeSite(c.side, c.spacing, c.jitter, 5);
        const __ZLVGraphEdgeIndex index(*site.graph);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> inside(-5, c.side * c.spacing + 5);
        // The range reaches 5 m past the lattice, so some points fall outside it. The fixed points
        // add places on the obstacles and others far from any edge.
        std::vector<__ZLVPoint> points{{0, 0}, {2, 2}, {6, 6}, {1e4, -3e3}, {-500, 7}, {20.2, 10}};
        for (int i = 0; i < 30; ++i) {
            points.emplace_back(inside(random), inside(random));
        }
        for (int r = 0; r < 4; ++r) {
            points.emplace_back(r * c.spacing + c.spacing / 2, c.spacing / 2); // equally far from four edges
        }
        for (const __ZLVPoint& p : points) {
            for (const int level : {0, 1}) {
                // The number is far above those makeSite hands out, at most 229 here, and the node
                // is never entered in the graph, so it cannot be mistaken for an edge's end.
                const auto at = node(100000, p.getX(), p.getY(), level);
                // The pairs cover a radius that finds little, a count larger than needed, a count
                // of zero, and a radius so large that only the count limits the answer.
                for (const auto& [radius, count] :
                     std::vector<std::pair<double, int64_t>>{{3, 4}, {0.5, 10}, {12, 40}, {3, 0}, {1e9, 3}}) {
                    expectSameAsScan(index, site.graph, at, boxes, radius, count);
                    expectSameAsScan(index, site.graph, at, nullptr, radius, count);
                }
            }
        }
    }
}

TEST(GraphEdgeIndexTest, EdgesOfNodesEnteredLaterCount) {
    Site site = makeSite(8, 5.0, 0.7, 3);
    // The index must be built before the nodes below are entered; otherwise it would know their
    // edges already and the extra list would go untested.
    const __ZLVGraphEdgeIndex index(*site.graph);
    // A source joined to a lattice node and to a destination, which is joined to the lattice too.
    const auto source = std::make_shared<__ZLVInternalGraphNode>(
        id(5000), __ZLVInternalPosition(11.2, 12.9, 0, kSite, kBuilding),
        __ZLVInternalGraphNode::NeighborMap(), __ZLVPathfindingClass::Source);
    const auto destination = std::make_shared<__ZLVInternalGraphNode>(
        id(5001), __ZLVInternalPosition(12.2, 13.1, 0, kSite, kBuilding),
        __ZLVInternalGraphNode::NeighborMap(), __ZLVPathfindingClass::Destination);
    const auto elsewhere = node(5002, 11, 13, 1); // on another level: not read for level 0
    const auto gone = node(5003, 11, 12);         // entered once, no longer in the graph
    // With 8 nodes to a row, number 18 is row 2, column 2, near (10, 10), and 19 is its neighbour
    // near (15, 10), so the new edges lie close to the first two query points.
    link(source, site.nodes[18]);
    link(source, destination);
    link(destination, site.nodes[19]);
    link(elsewhere, site.nodes[18]);
    // This leaves a lattice node linked to an identifier the graph does not hold, and the extra
    // list names that node as well. Neither may produce an edge.
    link(gone, site.nodes[18]);
    ASSERT_TRUE(site.graph->addNode(source));
    ASSERT_TRUE(site.graph->addNode(destination));
    ASSERT_TRUE(site.graph->addNode(elsewhere));
    const std::vector<Node> extra{source, destination, elsewhere, gone};
    for (const __ZLVPoint& p :
         {__ZLVPoint(11.5, 13), __ZLVPoint(12, 13), __ZLVPoint(30, 30), __ZLVPoint(-9, 4)}) {
        for (const int level : {0, 1}) {
            const auto at = node(100000, p.getX(), p.getY(), level);
            expectSameAsScan(index, site.graph, at, nullptr, 3, 4, extra);
            // The box stands across the edge from source to destination, between the query points
            // at x 11.5 and 12, so the new edges are also compared with an obstacle in the way.
            expectSameAsScan(index, site.graph, at, tree({{"shop", 11.6, 12, 11.9, 14}}), 1, 10, extra);
        }
    }
}

// Separates two empty answers: a level that has nodes but no usable edges stays silent, while a
// level without nodes is logged.
TEST(GraphEdgeIndexTest, LevelsWithoutNodesOrEdges) {
    const auto liftA = portal(1, 0, 0, 0, "lift-node", 50);
    const auto liftB = portal(2, 5, 0, 0, "lift-node", 50);
    link(liftA, liftB);
    const auto g = graph({liftA, liftB});
    const __ZLVGraphEdgeIndex index(*g);
    // A link between two portals is not counted as an edge, although both ends are on this level.
    EXPECT_EQ(index.getEdgeCount(kBuilding, 0), 0u);
    LogCapture log;
    const auto onLifts = index.nearestEdges(*g, node(9, 1, 1, 0), nullptr, 3, 4, {});
    EXPECT_TRUE(onLifts.edges.empty());
    EXPECT_FALSE(onLifts.directEdge.isValid);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(index.nearestEdges(*g, node(9, 1, 1, 4), nullptr, 3, 4, {}).edges.empty());
    // The capture spans both queries, so exactly one entry means that only the query on level 4
    // logged this.
    EXPECT_EQ(log.count("Failed to get nodes on building 10, level 4"), 1u);
}

} // namespace
