#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/__ZLVUuid.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"

// The links of a routing graph as numbers, so that a search steps from node to node without looking
// identifiers up: every node of the graph gets an index (in the node map's order when built), and each
// node's links are kept as (target index, speed) in the order its own link map walks them.
//
// A LINE OF A NODE IS ONLY VALID WHILE THAT NODE'S LINK MAP IS UNCHANGED SINCE IT WAS READ. Whoever changes
// a node's links marks it (markChanged); a search then reads that node's links from the node itself, and
// refresh reads them again once the map is back to the links it had. Links to nodes outside the graph are
// left out, as a search skips them.
//
// Each node's position is kept beside its links (a join never moves a node), so that a search reads the
// positions of the nodes it meets from one array instead of from each node object.
//
// The node objects are those of the graph it was built from. Built, marked and refreshed by the graph
// processor on its search's thread; read by that search only. No lock.
class __ZLVGraphAdjacency {
public:
    using Node = __ZLVInternalSiteGraph::Node;

    static constexpr uint32_t kNoIndex = std::numeric_limits<uint32_t>::max();

    struct Link {
        uint32_t target; // index of the node it leads to
        double speed;    // metres per second, the link's own
    };

    explicit __ZLVGraphAdjacency(const __ZLVInternalSiteGraph& graph);

    size_t size() const { return _nodes.size(); }
    // kNoIndex when the graph had no such node when built.
    uint32_t indexOf(const __ZLVUuid& id) const;
    const Node& node(uint32_t index) const { return _nodes[index]; }
    const __ZLVInternalPosition& position(uint32_t index) const { return _positions[index]; }
    bool isPortal(uint32_t index) const { return _isPortal[index] != 0; }
    const Link* linksBegin(uint32_t index) const { return _links.data() + _linkStarts[index]; }
    const Link* linksEnd(uint32_t index) const { return _links.data() + _linkStarts[index + 1]; }
    // The node's links changed since they were read: read them from the node itself.
    bool isChanged(uint32_t index) const { return _isChanged[index] != 0; }

    // Notes that the node's links are about to change (a node of another graph is passed over).
    void markChanged(const Node& node);
    // Reads the links of every marked node again; one whose link count is no longer the one read first
    // stays marked.
    void refresh();

private:
    // Writes the node's links from its map into its line; false (line unchanged) when their number differs.
    bool readLinks(uint32_t index);

    std::vector<Node> _nodes;
    std::unordered_map<__ZLVUuid, uint32_t> _indexes;
    std::vector<uint32_t> _linkStarts; // per node plus one: where its links begin in _links
    std::vector<Link> _links;
    std::vector<__ZLVInternalPosition> _positions; // the nodes', in index order
    std::vector<uint8_t> _isPortal;                // read without touching the node objects
    std::vector<uint8_t> _isChanged;
    std::vector<uint32_t> _changed; // marked indexes, each once
};
