// The numbered links a route search reads instead of the nodes' link maps: each line must list the
// node's links in the order its map walks them, and the graph processor must keep that true for every node
// it has not marked, across joins, restores and lasting changes.
#include "engine/routing/__ZLVGraphAdjacency.h"

#include "tools/walk-simulator/SampleMall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "InternalGraphFixtures.h"
#include "engine/routing/__ZLVGraphProcessor.h"

namespace {

using namespace InternalGraphFixtures;

// The node's links as its map walks them, less those leading out of the graph: (target id, speed).
std::vector<std::pair<__ZLVUuid, double>> adjacencyMapLine(const __ZLVInternalGraphNode& node,
                                                           const __ZLVGraphAdjacency& adjacency) {
    std::vector<std::pair<__ZLVUuid, double>> line;
    for (const auto& [id, link] : node.neighbors()) {
        if (adjacency.indexOf(id) != __ZLVGraphAdjacency::kNoIndex) {
            line.emplace_back(id, link.getSpeed());
        }
    }
    return line;
}

std::vector<std::pair<__ZLVUuid, double>> adjacencyLine(const __ZLVGraphAdjacency& adjacency,
                                                        uint32_t index) {
    std::vector<std::pair<__ZLVUuid, double>> line;
    for (auto link = adjacency.linksBegin(index); link != adjacency.linksEnd(index); ++link) {
        line.emplace_back(adjacency.node(link->target)->getId(), link->speed);
    }
    return line;
}

// Every node's position and portal flag are its own, and every unmarked node's line is its map's; returns
// how many nodes are marked.
size_t adjacencyExpectLinesFollowMaps(const __ZLVGraphAdjacency& adjacency, const std::string& when) {
    size_t marked = 0;
    for (uint32_t i = 0; i < adjacency.size(); ++i) {
        EXPECT_EQ(adjacency.indexOf(adjacency.node(i)->getId()), i) << when;
        EXPECT_EQ(adjacency.isPortal(i), adjacency.node(i)->isPortal()) << when;
        EXPECT_EQ(adjacency.position(i), adjacency.node(i)->getPosition()) << when;
        if (adjacency.isChanged(i)) {
            ++marked;
            continue;
        }
        EXPECT_EQ(adjacencyLine(adjacency, i), adjacencyMapLine(*adjacency.node(i), adjacency))
            << when << ", node " << adjacency.node(i)->getId().toString();
    }
    return marked;
}

TEST(GraphAdjacencyTest, LinesFollowEachNodesLinkMapWithoutLinksOutOfTheGraph) {
    const auto a = node(1, 0, 0);
    const auto b = node(2, 10, 0);
    const auto c = node(3, 10, 10);
    const auto lift = portal(4, 12, 0, 0, "lift-node", 100, 30);
    link(a, b, 2.0);
    link(b, c);
    link(c, a, 0.5, false);
    link(lift, b);
    a->addNeighbor(__ZLVInternalGraphNeighbor(id(99), 1.0)); // no such node
    const auto g = graph({a, b, c, lift});
    const __ZLVGraphAdjacency adjacency(*g);
    ASSERT_EQ(adjacency.size(), 4u);
    EXPECT_EQ(adjacencyExpectLinesFollowMaps(adjacency, "as built"), 0u);
    EXPECT_EQ(adjacency.indexOf(id(99)), __ZLVGraphAdjacency::kNoIndex);
    EXPECT_EQ(adjacencyLine(adjacency, adjacency.indexOf(id(1))).size(), 1u);
    EXPECT_EQ(adjacencyLine(adjacency, adjacency.indexOf(id(3))).size(), 2u);
    EXPECT_TRUE(adjacency.isPortal(adjacency.indexOf(id(4))));
}

TEST(GraphAdjacencyTest, AMarkedNodeIsReadAgainOnceItsLinksAreBack) {
    std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
    const auto hub = node(1, 0, 0);
    nodes.push_back(hub);
    for (uint64_t i = 0; i < 5; ++i) {
        nodes.push_back(node(10 + i, static_cast<double>(i), 5));
        link(hub, nodes.back());
    }
    const auto g = graph(nodes);
    __ZLVGraphAdjacency adjacency(*g);
    const uint32_t index = adjacency.indexOf(hub->getId());

    // Links added and taken out again (enough to make the map grow its table, which can reorder it).
    adjacency.markChanged(hub);
    adjacency.markChanged(hub);
    EXPECT_TRUE(adjacency.isChanged(index));
    for (uint64_t i = 0; i < 40; ++i) {
        hub->addNeighbor(__ZLVInternalGraphNeighbor(id(1000 + i), 1.0));
    }
    for (uint64_t i = 0; i < 40; ++i) {
        hub->removeNeighbor(id(1000 + i));
    }
    adjacency.refresh();
    EXPECT_FALSE(adjacency.isChanged(index));
    EXPECT_EQ(adjacencyExpectLinesFollowMaps(adjacency, "after the links came back"), 0u);

    // A link lost for good: the node stays marked and is read from its map.
    adjacency.markChanged(hub);
    hub->removeNeighbor(id(10));
    adjacency.refresh();
    EXPECT_TRUE(adjacency.isChanged(index));

    // Another object under a graph node's identifier is passed over.
    const auto stranger = node(11, 1, 5);
    adjacency.markChanged(stranger);
    EXPECT_FALSE(adjacency.isChanged(adjacency.indexOf(id(11))));
}

// Joins on the sample mall: while joined, every node the join did not mark still has its line; after the
// restore no node is marked.
TEST(GraphAdjacencyTest, TheProcessorKeepsLinesTrueAcrossJoinsAndLastingChanges) {
    const sample_mall::Routing mall = sample_mall::routing();
    const auto trees = __ZLVPathfinderHelper::createObstacleTrees(mall.obstacles);
    __ZLVGraphProcessor processor(mall.graph, trees, mall.configurations);
    std::vector<__ZLVInternalPosition> walkable;
    for (const auto& [nodeId, n] : mall.graph->nodes()) {
        if (!n->isPortal()) {
            walkable.push_back(n->getPosition());
        }
    }
    std::sort(walkable.begin(), walkable.end(), [](const auto& a, const auto& b) {
        return std::make_pair(a.getX(), a.getY()) < std::make_pair(b.getX(), b.getY());
    });
    std::mt19937 random(65);
    const auto pick = [&] {
        const auto& p = walkable[random() % walkable.size()];
        return __ZLVInternalPosition(p.getX() + 0.7, p.getY() + 0.7, p.getLevelIndex(), p.getSiteId(),
                                     p.getBuildingId());
    };
    for (int search = 0; search < 12; ++search) {
        const std::string when = "search " + std::to_string(search);
        {
            const __ZLVGraphProcessor::ScopedSourceDestination joined(processor, pick(), pick());
            EXPECT_GT(adjacencyExpectLinesFollowMaps(processor.getAdjacency(), when), 0u) << when;
            EXPECT_FALSE(processor.getAddedNodes().empty()) << when;
        }
        EXPECT_EQ(adjacencyExpectLinesFollowMaps(processor.getAdjacency(), when + ", restored"), 0u);
    }

    // A node joined for good outside a search is numbered from the next search on.
    const auto lasting = __ZLVGraphProcessorHelper::createNode(pick(), __ZLVPathfindingClass::ConnectionNode);
    ASSERT_TRUE(processor.connectNodeToGraph(lasting, true));
    const __ZLVGraphProcessor::ScopedSourceDestination joined(processor, pick(), pick());
    EXPECT_NE(processor.getAdjacency().indexOf(lasting->getId()), __ZLVGraphAdjacency::kNoIndex);
    adjacencyExpectLinesFollowMaps(processor.getAdjacency(), "after a lasting change");
}

} // namespace
