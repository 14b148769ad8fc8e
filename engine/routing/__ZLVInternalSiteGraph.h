#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/routing/__ZLVInternalGraphNode.h"
#include "engine/routing/__ZLVInternalPortalNode.h"

// The routing graph of one site: nodes in the site's local metres (about the site's centre), directed
// links with a speed, and indexes by building, by (building, level), by portal group and for the portals
// that lead to another building.
//
// Invariant: a node is in the node map exactly when it is in every index that applies to it, under the
// building and level its position had when it was entered; the indexes share the node objects of the node
// map. Only walkable nodes can be removed: a search takes its own nodes out again when it ends.
//
// Held through a shared pointer. No lock: a graph and the nodes reachable from it are changed only by the
// one owner of that copy, on the owner's queue.
class __ZLVInternalSiteGraph {
public:
    using Node = std::shared_ptr<__ZLVInternalGraphNode>;
    using PortalNode = std::shared_ptr<__ZLVInternalPortalNode>;
    using NodeMap = std::unordered_map<__ZLVUuid, Node>;
    using PortalMap = std::unordered_map<__ZLVUuid, PortalNode>;
    using LevelKey = std::pair<int32_t, int32_t>; // (building identifier, level index)

    // Enters every node of the map into the indexes, in the map's order; each key must be its node's id.
    __ZLVInternalSiteGraph(int32_t siteId, const NodeMap& nodes);
    // A deep copy: every node cloned under the same key and the indexes rebuilt from the clones, so that
    // neither graph sees the other's later changes.
    __ZLVInternalSiteGraph(const __ZLVInternalSiteGraph& other);
    __ZLVInternalSiteGraph& operator=(const __ZLVInternalSiteGraph&) = delete;

    // Equal site identifiers and node maps of one size whose every node has an equal node (see
    // __ZLVInternalGraphNode) under the same identifier in the other graph.
    bool operator==(const __ZLVInternalSiteGraph& other) const;

    // Refuses (false, with a warning) a node whose identifier is present; the graph is then unchanged.
    bool addNode(const Node& node);
    // Takes a walkable node out of the node map and its indexes; portals are refused (false).
    bool removeNode(const __ZLVUuid& id);

    int32_t getSiteId() const { return _siteId; }
    // The map getters copy the maps; the node objects are shared. Absent keys give empty results.
    NodeMap getNodes() const { return _nodes; }
    // The node map without a copy, for loops that only read it while nothing is added.
    const NodeMap& nodes() const { return _nodes; }
    Node getNode(const __ZLVUuid& id) const;
    NodeMap getNodesForLevel(int32_t buildingId, int32_t levelIndex) const;
    // The level's nodes without a copy (empty map when none); valid until the next addNode or removeNode.
    const NodeMap& nodesForLevel(int32_t buildingId, int32_t levelIndex) const;
    PortalMap getPortalNodes() const { return _portalNodes; }
    PortalMap getPortalNodesForBuilding(int32_t buildingId) const;
    PortalMap getInterBuildingPortalNodesForBuilding(int32_t buildingId) const;
    // The inter-building portals of a building without a copy (empty map when none); valid until the next
    // addNode.
    const PortalMap& interBuildingPortalNodesForBuilding(int32_t buildingId) const;

private:
    void enterIntoIndexes(const Node& node);

    int32_t _siteId;
    NodeMap _nodes;
    std::map<int32_t, NodeMap> _nodesByBuilding;
    std::map<LevelKey, NodeMap> _nodesByLevel;
    PortalMap _portalNodes;
    std::map<int32_t, PortalMap> _portalNodesByBuilding;
    std::map<LevelKey, PortalMap> _portalNodesByLevel;
    std::unordered_map<__ZLVUuid, PortalMap> _portalGroups;
    PortalMap _interBuildingPortalNodes;
    std::map<int32_t, PortalMap> _interBuildingPortalNodesByBuilding;
    std::map<LevelKey, PortalMap> _interBuildingPortalNodesByLevel;
};
