#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <unordered_map>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/core/__ZLVUuid.h"

class __ZLVGraphNode;

// The navigation graph of one site as the content delivers it: the site's identifier and its graph
// nodes keyed by their feature identifiers. Built by the content reader, then shared read-only.
class __ZLVSiteGraph {
public:
    using NodeMap = std::unordered_map<__ZLVUuid, std::shared_ptr<__ZLVGraphNode>>;

    // The code a pointer to a site graph is stored with.
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::SiteGraph;

    // The empty record that is read into: site unset, no nodes.
    __ZLVSiteGraph() : __ZLVSiteGraph(ZLV::kUnset) {}
    explicit __ZLVSiteGraph(int32_t siteId) : _siteId(siteId) {}

    int32_t getSiteId() const { return _siteId; }
    // Stores the node under its feature identifier, replacing a node stored there; false for an empty
    // pointer, which is not stored.
    bool addNode(const std::shared_ptr<__ZLVGraphNode>& node);
    // Nodes added with addNode are never empty; an entry read from a stream that recorded an empty node
    // is (see serialization).
    NodeMap getNodes() const { return _nodes; }

    // The site is set and the graph holds at least one node.
    bool isValid() const { return _siteId != ZLV::kUnset && !_nodes.empty(); }

    // Same site and the same identifiers with equal nodes (same type code, then the equality of that
    // code), whatever the order of insertion. Empty entries are equal only to empty entries.
    bool operator==(const __ZLVSiteGraph& other) const;

    // Version word ("__ZLVSiteGraph", 8), then _siteId and _nodes (identifier, then the node as a shared
    // pointer). Reading adds to the nodes held; a node whose stored type code names anything but a graph
    // node fails the read. An entry stored as an empty node (code 0) is read as an empty entry.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    int32_t _siteId; // the site's internal identifier
    NodeMap _nodes;
};
