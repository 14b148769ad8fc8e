#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVTypedBspTree.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVVirtualGrid.h"

// The steps with which the graph processor extends an internal site graph: the walkable edges of a level,
// the edges near a node, connection paths from a node to those edges around obstacles (on a virtual grid),
// how much of such a path runs inside obstacles, the links between the elevators of one portal group, and
// the small linking steps the connections are made of. Points are metres of the site's local plane.
//
// Stateless: it changes only the graph (and the grid variable) it is given, on its caller's thread.
class __ZLVGraphProcessorHelper {
public:
    using Node = __ZLVInternalSiteGraph::Node;

    // An undirected walkable edge, normalised so that fromId is the smaller identifier (identifier order:
    // second half first, both unsigned); A-B and B-A are one edge. Ordered by fromId, then toId.
    struct GraphEdge {
        GraphEdge() = default;
        GraphEdge(const Node& a, const Node& b);

        bool operator<(const GraphEdge& other) const {
            return fromId != other.fromId ? fromId < other.fromId : toId < other.toId;
        }

        __ZLVUuid fromId;
        __ZLVUuid toId;
        Node from;
        Node to;
        double distance = 0.0; // metres from the node being connected; filled by sortEdgesByDistance
        bool isValid = false;  // false only for the empty edge
    };

    // One candidate connection of a node to an edge.
    struct ConnectionPathContainer {
        std::vector<__ZLVPoint>
            points; // from the node's point to a point on the edge; empty: straight fallback
        double outsideObstacleLength = 0.0; // metres
        double insideObstacleLength = 0.0;  // metres
        GraphEdge edge;
        Node endNode; // the edge's end when the path ends within 0.01 m of it
    };

    struct ObstacleCrossings {
        double outsideObstacleLength = 0.0; // metres
        double insideObstacleLength = 0.0;  // metres
        int32_t obstacleEntryCount = 0;
        int32_t obstacleExitCount = 0;
    };

    struct NearestEdges {
        std::vector<GraphEdge> edges;
        GraphEdge directEdge; // invalid when there is none
    };

    // Within this distance (metres) of an edge's end, a connection uses that end node.
    static constexpr double kEdgeEndTolerance = 0.01;

    // Whether the node can end a walkable edge: not a portal, nor a node that a connection inserted.
    static bool isEdgeNode(const __ZLVInternalGraphNode& node);
    // The edges between the level's ordinary nodes (not portals, connection or virtual-grid nodes); a
    // warning and nothing when the level has no nodes.
    static std::set<GraphEdge> getEdges(const std::shared_ptr<__ZLVInternalSiteGraph>& graph,
                                        int32_t buildingId, int32_t levelIndex);
    // Each edge with its distance from the node (to the clamped projection), nearest first.
    static std::vector<GraphEdge> sortEdgesByDistance(const std::set<GraphEdge>& edges, const Node& node);
    // The nearest edges (at most `maximumEdgeCount`, within `radius` metres; the nearest alone when none is
    // that close) and the nearest edge reachable by a straight line that touches no obstacle. An empty tree
    // pointer means no obstacles.
    static NearestEdges getNearestEdges(const std::shared_ptr<__ZLVInternalSiteGraph>& graph,
                                        int32_t buildingId, int32_t levelIndex, const Node& node,
                                        const std::shared_ptr<__ZLVTypedBspTree>& tree, double radius,
                                        int64_t maximumEdgeCount);
    // The configured radius (metres) and edge count getNearestEdges is asked with.
    static double getConnectionRadius(const __ZLVConfiguration::Section& pathManagerConfiguration);
    static int64_t getConnectionEdgeCount(const __ZLVConfiguration::Section& pathManagerConfiguration);
    // Connection paths from the node to its nearest edges that enter no obstacle, in edge order; the
    // straight fallback to the directly visible edge when none qualifies. May make or remake `grid`. An
    // empty tree pointer means the level has no obstacles.
    static std::vector<ConnectionPathContainer>
    findConnectionPaths(const Node& node, const std::shared_ptr<__ZLVInternalSiteGraph>& graph,
                        const std::shared_ptr<__ZLVTypedBspTree>& tree,
                        std::shared_ptr<__ZLVVirtualGrid>& grid,
                        const __ZLVConfiguration::Section& pathManagerConfiguration);
    // The same from nearest edges found already (by getNearestEdges with the configured radius and count).
    static std::vector<ConnectionPathContainer> findConnectionPaths(
        const Node& node, const NearestEdges& nearest, const std::shared_ptr<__ZLVTypedBspTree>& tree,
        std::shared_ptr<__ZLVVirtualGrid>& grid, const __ZLVConfiguration::Section& pathManagerConfiguration);
    // Lengths inside and outside obstacles along the polyline, and the entries into and exits from
    // obstacle types between consecutive pieces. An empty tree pointer means no obstacles.
    static ObstacleCrossings computeObstacleCrossings(const std::vector<__ZLVPoint>& points,
                                                      const std::shared_ptr<__ZLVTypedBspTree>& tree);
    // Gives every elevator node a direct link to each node of its portal group reachable over links inside
    // the group.
    static void connectElevatorNodes(const std::shared_ptr<__ZLVInternalSiteGraph>& graph);
    // Whether one of the node's links leads to a node of the graph that is not a portal.
    static bool isConnectedToGraph(const Node& node, const std::shared_ptr<__ZLVInternalSiteGraph>& graph);

    // A new node with a random identifier, no links, the given position and class.
    static Node createNode(const __ZLVInternalPosition& position, __ZLVPathfindingClass pathfindingClass);
    // Links a to b and b to a at 1 m/s (existing links stay as they are).
    static void connectNodes(const Node& a, const Node& b);
    static void connectNodeChain(const std::vector<Node>& nodes);
    // Puts x on the edge in each direction the edge has a link, keeping the edge's own links.
    static void insertNodeIntoEdge(const Node& x, const GraphEdge& edge);
    // The edge's end node within kEdgeEndTolerance of `point` (start first), or empty.
    static Node findEdgeEndNode(const __ZLVPoint& point, const __ZLVLine& edgeLine, const GraphEdge& edge);
    static __ZLVLine getEdgeLine(const GraphEdge& edge);
    static std::vector<Node> getNodes(const std::vector<__ZLVUuid>& ids,
                                      const std::shared_ptr<__ZLVInternalSiteGraph>& graph);
};
