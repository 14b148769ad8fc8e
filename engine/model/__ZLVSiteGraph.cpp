/*
 * Keeps a site's graph nodes in a map by feature identifier, compares graphs node by node and
 * reads or writes them as one versioned record.
 */
#include "engine/model/__ZLVSiteGraph.h"

#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/routing/__ZLVGraphNode.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kSiteGraphVersionWord = ZLV::versionWord("__ZLVSiteGraph", 8);

} // namespace

bool __ZLVSiteGraph::addNode(const std::shared_ptr<__ZLVGraphNode>& node) {
    if (!node) {
        return false;
    }
    _nodes.insert_or_assign(node->getFid(), node);
    return true;
}

bool __ZLVSiteGraph::operator==(const __ZLVSiteGraph& other) const {
    // Keys are unique, so with equal sizes it is enough to look up each node of this graph in the
    // other; no second pass is needed.
    if (_siteId != other._siteId || _nodes.size() != other._nodes.size()) {
        return false;
    }
    for (const auto& [fid, node] : _nodes) {
        const auto found = other._nodes.find(fid);
        if (found == other._nodes.end()) {
            return false;
        }
        const std::shared_ptr<__ZLVGraphNode>& otherNode = found->second;
        if (!node || !otherNode) {
            if (node != otherNode) {
                return false;
            }
            continue;
        }
        const __ZLVSerializedType code = node->getSerializedType();
        // The type codes are compared first because the equality call takes a single code for both
        // bare pointers.
        if (code != otherNode->getSerializedType() ||
            !ZLV::serializedTypeIsEqual(code, node.get(), otherNode.get())) {
            return false;
        }
    }
    return true;
}

bool __ZLVSiteGraph::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kSiteGraphVersionWord);
    // The chain stops at the first step that fails, and its order is the order of the stored
    // fields.
    return record.begin() && record.field("_siteId", _siteId) && record.field("_nodes", _nodes) &&
           record.end();
}
