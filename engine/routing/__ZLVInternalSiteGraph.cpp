/*
 * Stores a site's nodes by identifier and files the same shared objects under building, level,
 * portal group and portal kind. Both constructors and addNode put nodes into the indexes through
 * enterIntoIndexes, while removeNode undoes only the entries a walkable node has. Lookups by
 * building or level go through one helper that answers an absent key with an empty map, so callers
 * need no separate check.
 */
#include "engine/routing/__ZLVInternalSiteGraph.h"

#include "engine/core/__ZLVLogger.h"

namespace {

// Every hash map of the graph keeps at most one entry per bucket on average.
template <class Map> Map& internalSiteGraphTuned(Map& map) {
    map.max_load_factor(1.0f);
    return map;
}

// Creates the inner map on the first use of `key` and sets its load factor only then. An `id`
// already present under the key keeps its old value.
template <class Index, class Key, class Value>
void internalSiteGraphEnter(Index& index, const Key& key, const __ZLVUuid& id, const Value& value) {
    auto [entry, isNew] = index.try_emplace(key);
    if (isNew) {
        internalSiteGraphTuned(entry->second);
    }
    entry->second.try_emplace(id, value);
}

template <class Index, class Key> const auto& internalSiteGraphFind(const Index& index, const Key& key) {
    // Static, so the reference returned for an absent key stays valid after the call; a local map
    // would leave it dangling.
    static const typename Index::mapped_type kInternalSiteGraphEmptyMap;
    const auto found = index.find(key);
    return found == index.end() ? kInternalSiteGraphEmptyMap : found->second;
}

} // namespace

// Copies the map but not the nodes: the graph shares them with the caller's map until it is itself
// copied.
__ZLVInternalSiteGraph::__ZLVInternalSiteGraph(int32_t siteId, const NodeMap& nodes)
    : _siteId(siteId), _nodes(nodes) {
    internalSiteGraphTuned(_nodes);
    internalSiteGraphTuned(_portalNodes);
    internalSiteGraphTuned(_portalGroups);
    internalSiteGraphTuned(_interBuildingPortalNodes);
    for (const auto& [id, node] : nodes) {
        enterIntoIndexes(node);
    }
}

__ZLVInternalSiteGraph::__ZLVInternalSiteGraph(const __ZLVInternalSiteGraph& other) : _siteId(other._siteId) {
    internalSiteGraphTuned(_nodes);
    internalSiteGraphTuned(_portalNodes);
    internalSiteGraphTuned(_portalGroups);
    internalSiteGraphTuned(_interBuildingPortalNodes);
    _nodes.reserve(other._nodes.size());
    for (const auto& [id, node] : other._nodes) {
        // clone() is virtual, so a portal stays a portal. The same clone goes into the node map
        // and the indexes; entering the original there would let changes in one graph show in the
        // other.
        Node copy = node->clone();
        _nodes.emplace(id, copy);
        enterIntoIndexes(copy);
    }
}

bool __ZLVInternalSiteGraph::operator==(const __ZLVInternalSiteGraph& other) const {
    if (_siteId != other._siteId || _nodes.size() != other._nodes.size()) {
        return false;
    }
    for (const auto& [id, node] : _nodes) {
        const auto found = other._nodes.find(id);
        // Uses the base node's comparison, so two graphs that differ only in, say, a portal's
        // travel time count as equal.
        if (found == other._nodes.end() || !(*found->second == *node)) {
            return false;
        }
    }
    return true;
}

// The node must not be null. The node map decides on duplicates before any index is touched, which
// is why a refusal leaves nothing to undo.
bool __ZLVInternalSiteGraph::addNode(const Node& node) {
    if (!_nodes.try_emplace(node->getId(), node).second) {
        ZLV_LOG_WARNING("Node cannot be added, a node with the same id already exists");
        return false;
    }
    enterIntoIndexes(node);
    return true;
}

// An unknown identifier also gives false. Portals are refused because the portal indexes are not
// cleared here and would keep pointing to a node gone from the node map.
bool __ZLVInternalSiteGraph::removeNode(const __ZLVUuid& id) {
    const auto found = _nodes.find(id);
    if (found == _nodes.end() || found->second->isPortal()) {
        return false;
    }
    // Taken by value before the erase, which invalidates `found`. It supplies the index keys: a
    // node in building 3 on level 1 is erased under 3 and under {3, 1}. An inner map that becomes
    // empty stays, and lookups treat it like an absent key.
    const __ZLVInternalPosition position = found->second->getPosition();
    _nodes.erase(found);
    if (const auto building = _nodesByBuilding.find(position.getBuildingId());
        building != _nodesByBuilding.end()) {
        building->second.erase(id);
    }
    const LevelKey level{position.getBuildingId(), position.getLevelIndex()};
    if (const auto entry = _nodesByLevel.find(level); entry != _nodesByLevel.end()) {
        entry->second.erase(id);
    }
    return true;
}

// A walkable node enters two indexes, a portal four more, and an inter-building portal another
// three. An index added here for walkable nodes also needs an erase in removeNode.
void __ZLVInternalSiteGraph::enterIntoIndexes(const Node& node) {
    const __ZLVUuid& id = node->getId();
    const __ZLVInternalPosition position = node->getPosition();
    const LevelKey level{position.getBuildingId(), position.getLevelIndex()};
    internalSiteGraphEnter(_nodesByBuilding, position.getBuildingId(), id, node);
    internalSiteGraphEnter(_nodesByLevel, level, id, node);
    if (!node->isPortal()) {
        return;
    }
    // The cast is unchecked, so a node class may return true from isPortal() only if it is
    // __ZLVInternalPortalNode or derives from it.
    const PortalNode portal = std::static_pointer_cast<__ZLVInternalPortalNode>(node);
    _portalNodes.try_emplace(id, portal);
    internalSiteGraphEnter(_portalNodesByBuilding, position.getBuildingId(), id, portal);
    internalSiteGraphEnter(_portalNodesByLevel, level, id, portal);
    internalSiteGraphEnter(_portalGroups, portal->getPortalGroupId(), id, portal);
    if (portal->isInterBuildingPortal()) {
        _interBuildingPortalNodes.try_emplace(id, portal);
        internalSiteGraphEnter(_interBuildingPortalNodesByBuilding, position.getBuildingId(), id, portal);
        internalSiteGraphEnter(_interBuildingPortalNodesByLevel, level, id, portal);
    }
}

// Gives a null pointer for an unknown identifier, so check the result before use.
__ZLVInternalSiteGraph::Node __ZLVInternalSiteGraph::getNode(const __ZLVUuid& id) const {
    const auto found = _nodes.find(id);
    return found == _nodes.end() ? nullptr : found->second;
}

__ZLVInternalSiteGraph::NodeMap __ZLVInternalSiteGraph::getNodesForLevel(int32_t buildingId,
                                                                         int32_t levelIndex) const {
    return nodesForLevel(buildingId, levelIndex);
}

const __ZLVInternalSiteGraph::NodeMap& __ZLVInternalSiteGraph::nodesForLevel(int32_t buildingId,
                                                                             int32_t levelIndex) const {
    return internalSiteGraphFind(_nodesByLevel, LevelKey{buildingId, levelIndex});
}

__ZLVInternalSiteGraph::PortalMap
__ZLVInternalSiteGraph::getPortalNodesForBuilding(int32_t buildingId) const {
    return internalSiteGraphFind(_portalNodesByBuilding, buildingId);
}

__ZLVInternalSiteGraph::PortalMap
__ZLVInternalSiteGraph::getInterBuildingPortalNodesForBuilding(int32_t buildingId) const {
    return interBuildingPortalNodesForBuilding(buildingId);
}

const __ZLVInternalSiteGraph::PortalMap&
__ZLVInternalSiteGraph::interBuildingPortalNodesForBuilding(int32_t buildingId) const {
    return internalSiteGraphFind(_interBuildingPortalNodesByBuilding, buildingId);
}
