/*
 * Builds small site graphs with obstacle trees and checks what a graph processor does to the graph
 * over the life of a search. Construction takes a copy and joins the portals in it;
 * addSourceDestination then extends that copy with the two ends, and restoreGraph, or leaving the
 * scope of a ScopedSourceDestination, takes it back to the prepared state. The tests read the
 * result through getProcessedGraph, and compare whole graphs through their shape. Messages are
 * seen through a LogCapture, which has to exist before the call whose messages are counted.
 */
#include "engine/routing/__ZLVGraphProcessor.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "InternalGraphFixtures.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;
using Helper = __ZLVGraphProcessorHelper;

// The map holds a shared pointer, so the processors in these tests are given the same
// configuration object, filed under the building in which the positions lie.
const __ZLVPathfinderHelper::Configurations kProcessorConfigurations{
    {kBuilding, std::make_shared<__ZLVConfiguration>(false)}};

// Site and building are fixed to the ones whose obstacle trees the tests supply, so a test only
// chooses the point and the level.
__ZLVInternalPosition at(double x, double y, int32_t level = 0) {
    return __ZLVInternalPosition(x, y, level, kSite, kBuilding);
}

// Three levels, each with an L-shaped corridor (0,0)-(20,0)-(20,20) and a wall box beside it. A lift at
// (22,2) on every level, the lifts linked in a chain 0-1-2; only the lifts of levels 0 and 1 are linked to
// their corridor. Stairs at (5,3) on levels 0 and 1, linked to each other only.
struct ThreeLevels {
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
    __ZLVPathfinderHelper::ObstacleTrees trees;

    ThreeLevels() {
        std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
        std::shared_ptr<__ZLVInternalPortalNode> below;
        for (int32_t level = 0; level < 3; ++level) {
            // Identifiers follow from the level: level 0 has 10, 11, 12 for the corridor, 13 for
            // the lift and 14 for the stairs; level 1 has 20 to 24; level 2 has 30 to 33, with no
            // stairs. The tests below name nodes by these numbers.
            const uint64_t base = 10 * (level + 1);
            const auto a = node(base, 0, 0, level);
            const auto b = node(base + 1, 20, 0, level);
            const auto c = node(base + 2, 20, 20, level);
            link(a, b);
            link(b, c);
            const auto lift = portal(base + 3, 22, 2, level, "lift-node", 100, 30);
            if (level < 2) {
                link(lift, b);
                const auto stairs = portal(base + 4, 5, 3, level, "rotational-stairs-node", 200, 45);
                nodes.push_back(stairs);
                if (level == 1) {
                    // The lower stairs, number 14, were put into the list in the round for level
                    // 0, so the lookup finds them here. The list has to be filled in level order
                    // for this to work.
                    link(stairs, graphNode(nodes, 14));
                }
            }
            if (below) {
                // Joins neighbouring levels only, 13-23 and 23-33. The pair 13-33 stays unlinked
                // in the fixture, which leaves a link for the processor to add.
                link(below, lift);
            }
            below = lift;
            nodes.insert(nodes.end(), {a, b, c, lift});
            trees[kBuilding][level] = tree({{"wall", 8, 5, 12, 15}});
        }
        graph = InternalGraphFixtures::graph(nodes);
    }

    static std::shared_ptr<__ZLVInternalGraphNode>
    graphNode(const std::vector<std::shared_ptr<__ZLVInternalGraphNode>>& nodes, uint64_t number) {
        for (const auto& n : nodes) {
            if (n->getId() == id(number)) {
                return n;
            }
        }
        return nullptr;
    }
};

TEST(GraphProcessorTest, PortalsAreLinkedAndJoinedAtConstruction) {
    const ThreeLevels site;
    const Shape given = shape(*site.graph);
    // Created ahead of the processor, since the messages checked at the end of the test would come
    // from its constructor.
    LogCapture log;
    __ZLVGraphProcessor processor(site.graph, site.trees, kProcessorConfigurations);
    EXPECT_EQ(shape(*site.graph), given); // the pathfinder's own graph is never changed
    const auto g = processor.getProcessedGraph();
    ASSERT_NE(g, site.graph);

    const uint64_t lifts[] = {13, 23, 33};
    for (uint64_t lift : lifts) {
        for (uint64_t other : lifts) {
            // The comparison covers both cases at once: a lift must be linked to the other two, in
            // both directions, and must not be its own neighbour. The link 13-33 is the one that
            // the fixture lacks.
            EXPECT_EQ(g->getNode(id(lift))->hasNeighbor(id(other)), lift != other) << lift << " " << other;
        }
    }
    // The lift of level 2 and both stairs had no walkable link; now each has one.
    for (uint64_t portalNumber : {33, 14, 24}) {
        EXPECT_TRUE(Helper::isConnectedToGraph(g->getNode(id(portalNumber)), g)) << portalNumber;
    }
    // The stairs at (5,3) are joined to the corridor (0,0)-(20,0) through a connection node at (5,0).
    bool joinedAtFive = false;
    for (const auto& [targetId, link] : g->getNode(id(14))->neighbors()) {
        const auto target = g->getNode(targetId);
        joinedAtFive |= target->getPathfindingClass() == __ZLVPathfindingClass::ConnectionNode &&
                        target->getPosition().getPoint() == __ZLVPoint(5, 0);
    }
    EXPECT_TRUE(joinedAtFive);
    EXPECT_FALSE(log.contains("could not be connected"));
}

TEST(GraphProcessorTest, EachSearchStartsFromTheSameGraph) {
    const ThreeLevels site;
    __ZLVGraphProcessor processor(site.graph, site.trees, kProcessorConfigurations);
    processor.restoreGraph(); // before any search: nothing happens
    // A snapshot: the processed graph object itself is the one the next search extends.
    const __ZLVInternalSiteGraph prepared(*processor.getProcessedGraph());
    // Taken from the copy, so it keeps the prepared state while the searches below extend the
    // processor's graph.
    const Shape before = shape(prepared);

    // The second round starts from whatever the first restore left behind, so a leftover node or
    // link that builds up from search to search would show here.
    for (int round = 0; round < 2; ++round) {
        const auto pair = processor.addSourceDestination(at(3, 2), at(18, 18, 2));
        ASSERT_TRUE(pair.source && pair.destination);
        const auto during = processor.getProcessedGraph();
        // Compares pointers, not contents: the pair hands out the very node objects that the graph
        // holds.
        EXPECT_EQ(during->getNode(pair.source->getId()), pair.source);
        EXPECT_EQ(during->getNode(pair.destination->getId()), pair.destination);
        EXPECT_EQ(pair.source->getPathfindingClass(), __ZLVPathfindingClass::Source);
        EXPECT_EQ(pair.destination->getPathfindingClass(), __ZLVPathfindingClass::Destination);
        EXPECT_GT(during->getNodes().size(), before.size());
        EXPECT_FALSE(*during == prepared);
        processor.restoreGraph();
        EXPECT_EQ(shape(*processor.getProcessedGraph()), before) << round;
        EXPECT_TRUE(*processor.getProcessedGraph() == prepared) << round;
    }
}

TEST(GraphProcessorTest, ASourceInOpenSpaceIsJoinedToEveryNearbyEdge) {
    // Short parallel edges on one side of the source: every one within 10 m is joined, the ten nearest at
    // most.
    struct Case {
        std::vector<double> distances; // metres
        size_t joined;
    };
    const Case cases[] = {
        {{1, 3, 5, 7, 9, 12, 14}, 5},
        {{0.6, 1.2, 1.8, 2.4, 3.0, 3.6, 4.2, 4.8, 5.4, 6.0, 6.6, 7.2, 7.8, 8.4, 9.0}, 10},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
        uint64_t next = 1;
        for (double y : c.distances) {
            const auto a = node(next++, -1, y);
            const auto b = node(next++, 1, y);
            link(a, b);
            nodes.insert(nodes.end(), {a, b});
        }
        // The obstacle tree is empty, so distance alone decides which edges are joined.
        __ZLVGraphProcessor processor(graph(nodes), {{kBuilding, {{0, tree({})}}}}, kProcessorConfigurations);
        // The destination at (0,20) is 11 m from the edge at y 9, so it is out of the 10 m reach
        // of the edges that the source uses. That keeps its links off their connection nodes,
        // whose neighbours are counted below.
        const auto pair = processor.addSourceDestination(at(0, 0), at(0, 20));
        const auto links = pair.source->getNeighbors();
        EXPECT_EQ(links.size(), c.joined);
        // Relies on the distances being listed in ascending order. With 5 joined this is the
        // fifth, 9 m; with 10 joined it is the tenth, 6.0 m, although the edges go on to 9.0 m.
        const double farthest = c.distances[c.joined - 1];
        for (const auto& [targetId, link] : links) {
            const auto target = processor.getProcessedGraph()->getNode(targetId);
            ASSERT_TRUE(target);
            EXPECT_EQ(target->getPathfindingClass(), __ZLVPathfindingClass::ConnectionNode);
            // The source stands at x 0 and the edges run from x -1 to 1, so the nearest point of
            // each is straight above the source, inside the edge and not at one of its ends.
            EXPECT_EQ(target->getPosition().getX(), 0);
            EXPECT_LE(target->getPosition().getY(), farthest + 1e-9);
            EXPECT_TRUE(target->hasNeighbor(pair.source->getId()));
            EXPECT_EQ(target->getNeighbors().size(), 3u); // the source and both ends of its edge
        }
    }
}

TEST(GraphProcessorTest, ASourceAtAnEdgeEndUsesThatNode) {
    const auto a = node(1, 0, 0);
    const auto b = node(2, 10, 0);
    const auto c = node(3, 10, 10);
    link(a, b);
    link(b, c);
    __ZLVGraphProcessor processor(graph({a, b, c}), {{kBuilding, {{0, tree({})}}}}, kProcessorConfigurations);
    // The source is 5 mm beyond node 2, where both edges meet. The nearest point of either edge is
    // that node, so the two candidates must come down to a single link, with no connection node
    // placed beside it.
    const auto pair = processor.addSourceDestination(at(10.005, 0), at(0, 5));
    const auto links = pair.source->getNeighbors();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.begin()->first, id(2));
    EXPECT_TRUE(processor.getProcessedGraph()->getNode(id(2))->hasNeighbor(pair.source->getId()));
}

TEST(GraphProcessorTest, TwoEndsOnOneEdgeAreLinkedAlongIt) {
    const auto a = node(1, 0, 0);
    const auto b = node(2, 30, 0);
    link(a, b);
    // The nearest points are (5,0) and (25,0), both on the edge 1-2, so that edge has to be split
    // twice.
    __ZLVGraphProcessor processor(graph({a, b}), {{kBuilding, {{0, tree({})}}}}, kProcessorConfigurations);
    const auto pair = processor.addSourceDestination(at(5, 3), at(25, -3));
    const auto g = processor.getProcessedGraph();
    ASSERT_EQ(pair.source->getNeighbors().size(), 1u);
    ASSERT_EQ(pair.destination->getNeighbors().size(), 1u);
    const auto first = g->getNode(pair.source->getNeighbors().begin()->first);
    const auto second = g->getNode(pair.destination->getNeighbors().begin()->first);
    EXPECT_EQ(first->getPosition().getPoint(), __ZLVPoint(5, 0));
    EXPECT_EQ(second->getPosition().getPoint(), __ZLVPoint(25, 0));
    // Without this direct link a route between the two points would run over an end of the edge:
    // 25 m on to node 2 and 5 m back, 30 m where 20 m are enough. Links are held per node, hence
    // the check in both directions.
    EXPECT_TRUE(first->hasNeighbor(second->getId()));
    EXPECT_TRUE(second->hasNeighbor(first->getId()));
}

TEST(GraphProcessorTest, AlternativeConnectionsWithinTheObstacleAllowance) {
    // The source stands in a tall obstacle 0.5 m from its west side; edges at x -5 and x 5. The east way
    // runs 1.5 m (east side at 2) or 2.5 m (east side at 3) longer inside it; the allowance is 2 m.
    struct Case {
        double eastSide;
        size_t links;
    };
    for (const Case c : {Case{2.0, 2}, Case{3.0, 1}}) {
        const auto nodes = std::vector<std::shared_ptr<__ZLVInternalGraphNode>>{
            node(1, -5, -5), node(2, -5, 5), node(3, 5, -5), node(4, 5, 5)};
        link(nodes[0], nodes[1]);
        link(nodes[2], nodes[3]);
        // The box reaches from y -30 to 30 while the edges span only -5 to 5, so the straight way
        // from the source to either edge has to leave through its west or east side.
        __ZLVGraphProcessor processor(graph(nodes),
                                      {{kBuilding, {{0, tree({{"atrium", -0.5, -30, c.eastSide, 30}})}}}},
                                      kProcessorConfigurations);
        const auto pair = processor.addSourceDestination(at(0, 0), at(-5, 0));
        EXPECT_EQ(pair.source->getNeighbors().size(), c.links) << c.eastSide;
    }
}

TEST(GraphProcessorTest, ALevelWithoutObstacleTreeIsOpen) {
    const ThreeLevels site;
    auto trees = site.trees;
    // Works on a copied map, as the fixture is const. Level 2 keeps its nodes and loses only its
    // tree, and the destination is put on that level.
    trees[kBuilding].erase(2);
    __ZLVGraphProcessor processor(site.graph, trees, kProcessorConfigurations);
    LogCapture log;
    const auto pair = processor.addSourceDestination(at(3, 2), at(18, 18, 2));
    ASSERT_TRUE(pair.source && pair.destination);
    EXPECT_FALSE(pair.destination->getNeighbors().empty());
    EXPECT_FALSE(log.contains("could not be connected"));
    EXPECT_FALSE(log.contains("BSP tree does not exist"));
}

TEST(GraphProcessorTest, AnEndThatCannotBeConnectedStaysOutOfTheGraph) {
    const ThreeLevels site;
    __ZLVGraphProcessor processor(site.graph, site.trees, kProcessorConfigurations);
    LogCapture log;
    // The destination is still returned, so a caller has to look for it in the graph to learn
    // whether it was joined. Failure of one end does not take out the other, as the check on the
    // source shows.
    const auto pair = processor.addSourceDestination(at(3, 2), at(0, 0, 7)); // a level without nodes
    ASSERT_TRUE(pair.destination);
    EXPECT_EQ(log.count("Destination node could not be connected to the graph"), 1u);
    EXPECT_FALSE(processor.getProcessedGraph()->getNode(pair.destination->getId()));
    EXPECT_TRUE(processor.getProcessedGraph()->getNode(pair.source->getId()));
}

TEST(GraphProcessorTest, ASearchThatThrowsStillRestoresTheGraph) {
    const ThreeLevels site;
    __ZLVGraphProcessor processor(site.graph, site.trees, kProcessorConfigurations);
    const Shape before = shape(*processor.getProcessedGraph());
    try {
        // The object lives inside the try block, so unwinding destroys it before the handler is
        // entered, and the graph is already restored when it is compared after the block.
        const __ZLVGraphProcessor::ScopedSourceDestination search(processor, at(3, 2), at(18, 18, 2));
        ASSERT_TRUE(search.getPair().source);
        EXPECT_NE(shape(*processor.getProcessedGraph()), before);
        throw std::runtime_error("search failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(shape(*processor.getProcessedGraph()), before);
}

TEST(GraphProcessorTest, WithoutAGraphNothingIsAdded) {
    __ZLVGraphProcessor processor(nullptr, {}, kProcessorConfigurations);
    LogCapture log;
    const auto pair = processor.addSourceDestination(at(0, 0), at(1, 1));
    EXPECT_FALSE(pair.source);
    EXPECT_FALSE(pair.destination);
    // One message for the call as a whole, not one for each end.
    EXPECT_EQ(log.count("Cannot add source/destination to graph, processed graph does not exist"), 1u);
}

} // namespace
