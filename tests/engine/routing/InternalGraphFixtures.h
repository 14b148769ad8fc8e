/*
 * Builds test graphs from shared nodes and portals, which are created without neighbours and then
 * joined by links that name their target by identifier. The finished nodes are gathered under one
 * site, and a graph can be flattened into an ordered value for comparing two graphs. Obstacle
 * rectangles take a separate path, grouped by type into a tree.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/model/__ZLVTypedBspTree.h"
#include "engine/routing/__ZLVInternalPortalNode.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"

// Small internal graphs built by hand for the routing tests: nodes named by a number (identifier
// (0, number)), positions in metres, links added in both directions unless asked otherwise.
namespace InternalGraphFixtures {

inline constexpr int32_t kSite = 7;
inline constexpr int32_t kBuilding = 10;

inline __ZLVUuid id(uint64_t number) {
    return __ZLVUuid(0, number);
}

inline std::shared_ptr<__ZLVInternalGraphNode> node(uint64_t number, double x, double y, int32_t level = 0,
                                                    int32_t building = kBuilding) {
    return std::make_shared<__ZLVInternalGraphNode>(
        id(number), __ZLVInternalPosition(x, y, level, kSite, building),
        __ZLVInternalGraphNode::NeighborMap(), __ZLVPathfindingClass::Regular);
}

// The group number goes through the same id() as node numbers, so group 5 and node 5 get equal
// identifiers.
inline std::shared_ptr<__ZLVInternalPortalNode> portal(uint64_t number, double x, double y, int32_t level,
                                                       const std::string& type, uint64_t group,
                                                       double travelTime = 0.0, bool interBuilding = false,
                                                       int32_t building = kBuilding) {
    return std::make_shared<__ZLVInternalPortalNode>(*node(number, x, y, level, building), type, true, true,
                                                     interBuilding, travelTime, id(group));
}

// Stores only the other node's identifier and the speed, so linked nodes don't keep each other
// alive. With bothWays false, b gains no link back to a.
inline void link(const std::shared_ptr<__ZLVInternalGraphNode>& a,
                 const std::shared_ptr<__ZLVInternalGraphNode>& b, double speed = 1.0, bool bothWays = true) {
    a->addNeighbor(__ZLVInternalGraphNeighbor(b->getId(), speed));
    if (bothWays) {
        b->addNeighbor(__ZLVInternalGraphNeighbor(a->getId(), speed));
    }
}

inline std::shared_ptr<__ZLVInternalSiteGraph>
graph(const std::vector<std::shared_ptr<__ZLVInternalGraphNode>>& nodes) {
    __ZLVInternalSiteGraph::NodeMap map;
    for (const auto& n : nodes) {
        map.emplace(n->getId(), n);
    }
    return std::make_shared<__ZLVInternalSiteGraph>(kSite, map);
}

// What a search can see of a graph: each node's identifier, class, position and outgoing links.
using Shape = std::map<__ZLVUuid, std::pair<std::string, std::set<std::pair<__ZLVUuid, double>>>>;

// Two shapes can be compared with ==, whatever order the nodes and neighbours are visited in,
// because map and set sort their contents. Speeds must match exactly. Portal travel time and group
// are not copied in as such.
inline Shape shape(const __ZLVInternalSiteGraph& g) {
    Shape result;
    for (const auto& [nodeId, n] : g.nodes()) {
        std::set<std::pair<__ZLVUuid, double>> links;
        for (const auto& [target, neighbor] : n->neighbors()) {
            links.emplace(target, neighbor.getSpeed());
        }
        result[nodeId] = {ZLV::toString(n->getPathfindingClass()) + " " + n->getPosition().toString(), links};
    }
    return result;
}

// Axis-aligned rectangles of one obstacle type each, as a typed tree.
struct Box {
    std::string type;
    double minX, minY, maxX, maxY;
};

// Corners run from the minimum corner along x first, without repeating the first one: 0, 0, 4, 2
// gives (0,0), (4,0), (4,2), (0,2). Minimum and maximum are not swapped if given in the wrong
// order.
inline __ZLVPolygon boxPolygon(const Box& b) {
    return __ZLVPolygon({{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}});
}

inline std::shared_ptr<__ZLVTypedBspTree> tree(const std::vector<Box>& boxes) {
    std::unordered_map<std::string, __ZLVMultiPolygon> byType;
    for (const Box& b : boxes) {
        // The first box of a type creates its entry, and later ones join the same multi-polygon.
        byType[b.type].push_back(boxPolygon(b));
    }
    return std::make_shared<__ZLVTypedBspTree>(byType);
}

} // namespace InternalGraphFixtures
