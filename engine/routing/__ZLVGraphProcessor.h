#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/routing/__ZLVGraphAdjacency.h"
#include "engine/routing/__ZLVGraphEdgeIndex.h"
#include "engine/routing/__ZLVGraphProcessorHelper.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVPathfinderHelper.h"
#include "engine/routing/__ZLVVirtualGrid.h"

// Makes one pathfinder's routing graph searchable. At construction it takes its own deep copy of the site
// graph, links the elevators of each portal group and joins every portal that has no walkable link to the
// network (permanently). For each search it joins the source and destination positions to the graph,
// lets the caller search the extended graph, and afterwards puts the graph back as it was: the nodes the
// search added are taken out again and the nodes it linked to get their earlier links back, so that no
// search pays for a copy of the whole graph.
//
// Joining a node: candidate edges nearby (from an index of each level's edges, built with the processor;
// the edges of ordinary nodes entered later are read from those nodes), short connection paths around
// obstacles on a virtual grid, and new connection nodes on those edges; in open space a node is joined to
// every candidate edge and the search picks among them.
//
// The graph as it stands between searches is also kept as numbered links (__ZLVGraphAdjacency), made on the
// first search after the graph last changed outside a search; the nodes a join links to are marked in it,
// and the nodes the join added are listed (getAddedNodes), so that a search reads only those from their
// own link maps.
//
// Calling order for one search: addSourceDestination, getProcessedGraph, the search, restoreGraph,
// whatever the search found (ScopedSourceDestination does this, also when the search throws). The graph
// given to the constructor is never changed. No lock: used only by its pathfinder, on the path manager's
// queue, one search at a time.
class __ZLVGraphProcessor {
public:
    using Node = __ZLVInternalSiteGraph::Node;
    using GraphEdge = __ZLVGraphProcessorHelper::GraphEdge;
    using EdgeNodes = std::map<GraphEdge, std::vector<__ZLVUuid>>;

    struct SourceDestinationPair {
        Node source;      // empty when no graph exists
        Node destination; // empty when no graph exists
    };

    // Joins the two ends on construction and restores the graph when it goes out of scope.
    class ScopedSourceDestination {
    public:
        ScopedSourceDestination(__ZLVGraphProcessor& processor, const __ZLVInternalPosition& source,
                                const __ZLVInternalPosition& destination)
            : _processor(processor), _pair(processor.addSourceDestination(source, destination)) {}
        ~ScopedSourceDestination() { _processor.restoreGraph(); }
        ScopedSourceDestination(const ScopedSourceDestination&) = delete;
        ScopedSourceDestination& operator=(const ScopedSourceDestination&) = delete;

        const SourceDestinationPair& getPair() const { return _pair; }

    private:
        __ZLVGraphProcessor& _processor;
        SourceDestinationPair _pair;
    };

    // Copies the maps and a deep copy of the graph, then connects the portals.
    __ZLVGraphProcessor(const std::shared_ptr<__ZLVInternalSiteGraph>& graph,
                        const __ZLVPathfinderHelper::ObstacleTrees& obstacleTrees,
                        const __ZLVPathfinderHelper::Configurations& configurations);

    void connectDisconnectedPortalsToGraph();
    // Saves the graph, then adds and connects a Source and a Destination node; a node that cannot be
    // connected is left out of the graph (with a warning) but still returned. If it throws, the graph is
    // restored first.
    SourceDestinationPair addSourceDestination(const __ZLVInternalPosition& source,
                                               const __ZLVInternalPosition& destination);
    // The processed graph, shared: always the same object, extended between addSourceDestination and
    // restoreGraph.
    std::shared_ptr<__ZLVInternalSiteGraph> getProcessedGraph() const { return _graph; }
    // Undoes the last addSourceDestination; nothing before the first.
    void restoreGraph();
    // The graph's numbered links as they were before the ends were joined, with the nodes the join linked
    // to marked; between addSourceDestination and restoreGraph only.
    const __ZLVGraphAdjacency& getAdjacency() const { return *_adjacency; }
    // The least a step between levels of the graph costs, for the search's estimate
    // (__ZLVPathfinderHelper::getSmallestLevelChangeTime); made with the numbered links, and valid when they
    // are.
    double getSmallestLevelChangeTime() const { return _levelChangeTime; }
    // The identifiers of the nodes the joined search added to the graph, in order.
    const std::vector<__ZLVUuid>& getAddedNodes() const { return _addedNodes; }

    // Joins the node to its nearest edges (adding it to the graph first when `add` is set, and only when
    // a connection exists). Returns whether a connection was made.
    bool connectNodeToGraph(const Node& node, bool add);
    // Straight to the nearest point of the edge (its end node within 0.01 m, else a new connection node).
    void connectNodeToEdge(const Node& node, const GraphEdge& edge);
    // Along the grid path, through new virtual-grid nodes, to `endNode` or a new connection node.
    void connectNodeAlongPath(const Node& node,
                              const __ZLVGraphProcessorHelper::ConnectionPathContainer& path,
                              const GraphEdge& edge, Node endNode);

private:
    // A ConnectionNode at `point` on the edge, linked with the edge's earlier connection nodes, recorded,
    // inserted into the edge and added to the graph.
    Node createEdgeConnectionNode(const Node& node, const __ZLVPoint& point, const GraphEdge& edge);

    __ZLVPathfinderHelper::ObstacleTrees _obstacleTrees;
    __ZLVPathfinderHelper::Configurations _configurations;
    // Adds the node to the graph, noting it for restoreGraph while a search is joined.
    void enterNode(const Node& node);
    // Keeps the node's links as they were before the search first changed them (graph nodes only).
    void rememberLinks(const Node& node);

    std::shared_ptr<__ZLVInternalSiteGraph> _graph; // own copy, extended
    EdgeNodes _edgeNodes;               // connection nodes inserted on each edge, in insertion order
    EdgeNodes _edgeNodesBackup;         // taken at the start of the last search
    bool _joined = false;               // between addSourceDestination and restoreGraph
    std::vector<__ZLVUuid> _addedNodes; // by the joined search, in order
    std::unordered_map<__ZLVUuid, bool> _isAdded;                                  // the same, for lookups
    std::vector<std::pair<Node, __ZLVInternalGraphNode::NeighborMap>> _savedLinks; // graph nodes it linked to
    std::unordered_map<__ZLVUuid, bool> _isSaved;
    std::shared_ptr<__ZLVVirtualGrid> _virtualGrid;  // made on first use, remade when the cell count changes
    std::unique_ptr<__ZLVGraphEdgeIndex> _edgeIndex; // the graph's edges as constructed
    std::vector<Node> _addedEdgeNodes; // edge ends entered since, while in the graph (see the edge index)
    std::unique_ptr<__ZLVGraphAdjacency>
        _adjacency; // empty until a search needs it and after a lasting change
    double _levelChangeTime = __ZLVPathfinderHelper::kNoConnectionCost; // made with _adjacency
};
