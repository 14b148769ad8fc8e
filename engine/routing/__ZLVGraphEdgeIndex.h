#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVTypedBspTree.h"
#include "engine/routing/__ZLVGraphProcessorHelper.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"

// The walkable edges of every building level of a graph (the edges __ZLVGraphProcessorHelper::getEdges
// gives), sorted into a uniform grid of square cells in the site's local plane (metres), so that the
// edges near a point are found without walking the level's nodes. Built once from a graph; the edges the
// graph gains later are passed to each query as extra nodes.
//
// nearestEdges GIVES EXACTLY THE ANSWER OF __ZLVGraphProcessorHelper::getNearestEdges on the same graph:
// the same edges, in the same order, with the same distances. The cells are visited in rings around the
// point and an edge is handed on only once no unvisited cell can hold a nearer one (less 1e-6 m for
// rounding); equal distances go in edge order, as the stable sort of the full scan leaves them.
//
// The node objects are those of the graph it was built from; a node's links to other edge nodes must not
// change while the index is in use (the graph processor only adds links to connection and virtual-grid
// nodes, which are no edge ends). One query at a time (the queries share a scratch list); no lock.
class __ZLVGraphEdgeIndex {
public:
    using Node = __ZLVInternalSiteGraph::Node;
    using GraphEdge = __ZLVGraphProcessorHelper::GraphEdge;

    explicit __ZLVGraphEdgeIndex(const __ZLVInternalSiteGraph& graph);

    // As __ZLVGraphProcessorHelper::getNearestEdges for the node on its building and level, where the graph
    // is the indexed one plus `extraNodes`: edge nodes entered since (those no longer in `graph` are passed
    // over). An extra node's edges are read from its own links (and, from another level, the link back), so
    // an indexed node's one-way link to an extra node is not seen: links to edge nodes are made both ways.
    __ZLVGraphProcessorHelper::NearestEdges nearestEdges(const __ZLVInternalSiteGraph& graph,
                                                         const Node& node,
                                                         const std::shared_ptr<__ZLVTypedBspTree>& tree,
                                                         double radius, int64_t maximumEdgeCount,
                                                         const std::vector<Node>& extraNodes) const;

    // The number of edges indexed on the level.
    size_t getEdgeCount(int32_t buildingId, int32_t levelIndex) const;

private:
    struct Entry {
        GraphEdge edge;
        __ZLVLine line; // from edge.from to edge.to
    };

    struct Level {
        std::vector<Entry> entries; // in edge order
        double originX = 0.0;       // metres, the lower left corner of cell (0, 0)
        double originY = 0.0;
        double cellSize = 1.0; // metres
        int32_t columnCount = 0;
        int32_t rowCount = 0;
        std::vector<uint32_t> cellStarts;  // per cell (row-major) plus one: where its entries begin
        std::vector<uint32_t> cellEntries; // entry indexes, each cell's in ascending order
    };

    void buildCells(Level& level) const;

    std::map<__ZLVInternalSiteGraph::LevelKey, Level> _levels;
    mutable std::vector<uint32_t> _seenStamps; // per entry of the largest level: the query that met it
    mutable uint32_t _queryStamp = 0;
};
