/*
 * Flattens a graph's nodes and links into arrays addressed by node index. The constructor numbers
 * the nodes, then packs their links one node after another into a single array. Later changes are
 * noted by markChanged, and refresh rereads the marked nodes through readLinks, which can replace
 * a node's links but not resize their range.
 */
#include "engine/routing/__ZLVGraphAdjacency.h"

__ZLVGraphAdjacency::__ZLVGraphAdjacency(const __ZLVInternalSiteGraph& graph) {
    _nodes.reserve(graph.nodes().size());
    _indexes.reserve(graph.nodes().size());
    for (const auto& [id, node] : graph.nodes()) {
        _indexes.emplace(id, static_cast<uint32_t>(_nodes.size()));
        _nodes.push_back(node);
    }
    // All indexes exist by now, so a link to a node later in the map still resolves. Nodes keeping
    // 2, 0 and 3 links give starts 0, 2, 2, 5.
    _linkStarts.reserve(_nodes.size() + 1);
    _linkStarts.push_back(0);
    for (const Node& node : _nodes) {
        for (const auto& [id, link] : node->neighbors()) {
            const uint32_t target = indexOf(id);
            if (target != kNoIndex) {
                _links.push_back(Link{target, link.getSpeed()});
            }
        }
        _linkStarts.push_back(static_cast<uint32_t>(_links.size()));
    }
    _positions.reserve(_nodes.size());
    _isPortal.reserve(_nodes.size());
    for (const Node& node : _nodes) {
        _positions.push_back(node->getPosition());
        _isPortal.push_back(node->isPortal() ? 1 : 0);
    }
    _isChanged.assign(_nodes.size(), 0);
}

uint32_t __ZLVGraphAdjacency::indexOf(const __ZLVUuid& id) const {
    const auto found = _indexes.find(id);
    return found == _indexes.end() ? kNoIndex : found->second;
}

void __ZLVGraphAdjacency::markChanged(const Node& node) {
    const uint32_t index = node ? indexOf(node->getId()) : kNoIndex;
    // A matching identifier is not enough: it must be the very object held here.
    if (index == kNoIndex || _nodes[index] != node || _isChanged[index] != 0) {
        return;
    }
    _isChanged[index] = 1;
    _changed.push_back(index);
}

void __ZLVGraphAdjacency::refresh() {
    std::vector<uint32_t> stillChanged;
    for (const uint32_t index : _changed) {
        if (readLinks(index)) {
            _isChanged[index] = 0;
        } else {
            stillChanged.push_back(index);
        }
    }
    _changed = std::move(stillChanged);
}

bool __ZLVGraphAdjacency::readLinks(uint32_t index) {
    // The next node's links follow directly, so only an equal count fits. Counting before writing
    // keeps the old links whole on failure.
    Link* line = _links.data() + _linkStarts[index];
    const size_t count = _linkStarts[index + 1] - _linkStarts[index];
    size_t written = 0;
    for (const auto& [id, link] : _nodes[index]->neighbors()) {
        const uint32_t target = indexOf(id);
        if (target == kNoIndex) {
            continue;
        }
        if (written == count) {
            return false;
        }
        ++written;
    }
    if (written != count) {
        return false;
    }
    written = 0;
    for (const auto& [id, link] : _nodes[index]->neighbors()) {
        const uint32_t target = indexOf(id);
        if (target != kNoIndex) {
            line[written++] = Link{target, link.getSpeed()};
        }
    }
    return true;
}
