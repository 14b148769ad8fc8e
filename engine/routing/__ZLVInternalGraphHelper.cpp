/*
 * Translates between the geographic data outside routing and the local metric data used by the
 * search. On the way in, site graph nodes become internal nodes with positions relative to a
 * reference point, portals get their own node type, and links are then pruned so that none leads
 * nowhere. On the way out, graph nodes first become path nodes, and toPath later turns an internal
 * path into a public one, using the reference to restore locations. Nothing is kept between calls,
 * so the caller has to pass the same reference in both directions.
 */
#include "engine/routing/__ZLVInternalGraphHelper.h"

#include <cmath>

#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVPath.h"

namespace {

// A speed that is not a positive finite number would make step costs negative or infinite, which breaks
// the search; such links walk at the default speed.
double graphHelperUsableSpeed(double speed, const __ZLVUuid& from, const __ZLVUuid& to) {
    // Both tests are needed: infinity passes the comparison with zero and is caught only by
    // isfinite. A speed of 0, -2 or NaN likewise ends in the fallback of 1.0.
    if (std::isfinite(speed) && speed > 0.0) {
        return speed;
    }
    ZLV_LOG_WARNING("Link from %s to %s has speed %f, using 1.0", from.toString().c_str(),
                    to.toString().c_str(), speed);
    return 1.0;
}

} // namespace

std::shared_ptr<__ZLVInternalSiteGraph>
__ZLVInternalGraphHelper::toInternalSiteGraph(const std::shared_ptr<__ZLVSiteGraph>& siteGraph,
                                              const __ZLVGeoPoint& reference) {
    if (!siteGraph) {
        return nullptr;
    }
    __ZLVInternalSiteGraph::NodeMap nodes;
    nodes.max_load_factor(1.0f);
    const __ZLVSiteGraph::NodeMap graphNodes = siteGraph->getNodes();
    for (const auto& [key, graphNode] : graphNodes) {
        if (!graphNode) {
            continue; // an entry read from a stream that recorded an empty node
        }
        const __ZLVLocation location = graphNode->getLocation();
        // Without geographic coordinates no position relative to the reference can be derived.
        // Links to a node left out here are removed later by sanitizeGraph.
        if (!location.isGeoValid()) {
            ZLV_LOG_WARNING("Graph node does not have valid geo-coordinates, won't convert");
            continue;
        }
        const __ZLVUuid id = graphNode->getFid();
        __ZLVInternalGraphNode::NeighborMap links;
        links.max_load_factor(1.0f);
        for (const __ZLVGraphNeighbor& neighbor : graphNode->getNeighbors()) {
            // The first entry for a neighbour wins. emplace alone would keep it too, but its
            // arguments are evaluated first, so a repeated entry with an unusable speed would log
            // a warning for a link that is never stored.
            if (links.find(neighbor.getFid()) == links.end()) {
                links.emplace(neighbor.getFid(),
                              __ZLVInternalGraphNeighbor(
                                  neighbor.getFid(),
                                  graphHelperUsableSpeed(neighbor.getSpeed(), id, neighbor.getFid())));
            }
        }
        // Runs after the ordinary neighbours, and emplace leaves existing keys alone: a neighbour
        // already linked at speed 1.4 keeps 1.4 when it is also listed as a portal neighbour.
        for (const __ZLVUuid& portalNeighbor : graphNode->getPortalNeighbors()) {
            links.emplace(portalNeighbor, __ZLVInternalGraphNeighbor(portalNeighbor, 1.0));
        }
        const __ZLVInternalPosition position = __ZLVInternalPosition::fromLocation(location, reference);
        __ZLVInternalSiteGraph::Node node = std::make_shared<__ZLVInternalGraphNode>(
            id, position, std::move(links), __ZLVPathfindingClass::Regular);
        // The links were moved into the plain node above, so the portal is built from that node
        // and not from the local map, which must not be relied on any more.
        if (graphNode->isPortalType()) {
            node = std::make_shared<__ZLVInternalPortalNode>(
                *node, graphNode->getTypeCode(), graphNode->isAccessible(), graphNode->isComfortable(),
                graphNode->isInterBuildingPortal(), graphNode->getTravelTime(),
                graphNode->getPortalGroupId());
        }
        // Stored under the node's own identifier, not the key of the source map; emplace ignores a
        // second node with the same identifier.
        nodes.emplace(id, node);
    }
    auto graph = std::make_shared<__ZLVInternalSiteGraph>(siteGraph->getSiteId(), nodes);
    // Has to wait until the graph holds its nodes, as a link may lead to a node converted later in
    // the loop or to one that was skipped.
    sanitizeGraph(graph);
    return graph;
}

// Removes links whose target is not in the graph. Identifiers that disagree with their key are
// only logged, and those nodes and links stay.
void __ZLVInternalGraphHelper::sanitizeGraph(const std::shared_ptr<__ZLVInternalSiteGraph>& graph) {
    const __ZLVInternalSiteGraph::NodeMap nodes = graph->getNodes();
    for (const auto& [key, node] : nodes) {
        if (key != node->getId()) {
            ZLV_LOG_WARNING("Key id %s does not match node id", key.toString().c_str());
        }
        // A copy, because removeNeighbor below changes the node's own map, and erasing from the
        // map being iterated would invalidate the loop's iterator.
        const __ZLVInternalGraphNode::NeighborMap links = node->getNeighbors();
        for (const auto& [linkKey, link] : links) {
            const __ZLVInternalSiteGraph::Node target = graph->getNode(linkKey);
            if (!target) {
                ZLV_LOG_VERBOSE("Neighbor with id %s does not exist in graph, removing",
                                linkKey.toString().c_str());
                node->removeNeighbor(linkKey);
            } else if (target->getId() != linkKey) {
                ZLV_LOG_WARNING("Key id %s does not match node id", linkKey.toString().c_str());
            }
        }
    }
}

// Portals are told apart by their actual class, so only nodes created as portal nodes keep their
// portal data. Entries must be non-null, as the position is read without a check.
std::vector<__ZLVInternalPathNode> __ZLVInternalGraphHelper::toInternalPathNodes(
    const std::vector<std::shared_ptr<__ZLVInternalGraphNode>>& nodes) {
    std::vector<__ZLVInternalPathNode> result;
    result.reserve(nodes.size());
    for (const std::shared_ptr<__ZLVInternalGraphNode>& node : nodes) {
        const auto* portal = dynamic_cast<const __ZLVInternalPortalNode*>(node.get());
        if (portal) {
            result.emplace_back(portal->getPosition(), portal->getType(), portal->getPortalGroupId(),
                                portal->getTravelTime());
        } else {
            result.emplace_back(node->getPosition());
        }
    }
    return result;
}

std::vector<__ZLVPathNode>
__ZLVInternalGraphHelper::toPathNodes(const std::vector<__ZLVInternalPathNode>& nodes,
                                      const __ZLVGeoPoint& reference) {
    std::vector<__ZLVPathNode> result;
    result.reserve(nodes.size());
    for (const __ZLVInternalPathNode& node : nodes) {
        const __ZLVLocation location = node.getPosition().toLocation(reference);
        // The group identifier alone decides: a node whose group is not valid is written as an
        // ordinary one, and its type code and travel time are not passed on.
        if (node.getPortalGroupId().isValid()) {
            result.emplace_back(location, node.getTypeCode(), node.getPortalGroupId(), node.getTravelTime());
        } else {
            result.emplace_back(location);
        }
    }
    return result;
}

std::shared_ptr<__ZLVPath> __ZLVInternalGraphHelper::toPath(
    const std::shared_ptr<__ZLVInternalPath>& internalPath, const std::shared_ptr<__ZLVLocationAware>& source,
    const std::shared_ptr<__ZLVLocationAware>& destination, const __ZLVGeoPoint& reference,
    const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager) {
    if (!internalPath) {
        return nullptr;
    }
    auto path = std::make_shared<__ZLVPath>(internalPath);
    path->setSource(source);
    path->setDestination(destination);
    // The three node lists and the directions below are converted with one reference, so their
    // locations agree with each other.
    path->setNodes(toPathNodes(internalPath->getNodes(), reference));
    path->setMetroNodes(toPathNodes(internalPath->getMetroNodes(), reference));
    path->setDirectionalNodes(toPathNodes(internalPath->getDirectionalNodes(), reference));
    std::vector<__ZLVPathDirection> directions;
    for (const __ZLVInternalPathDirection& direction : internalPath->getDirections()) {
        directions.emplace_back(direction.getPosition().toLocation(reference), direction.getNodeType(),
                                direction.getType(), direction.getMessage(), direction.getMessageType(),
                                __ZLVConversionHelper::toInternalRotation(direction.getOrientation()),
                                direction.getDistance(), direction.getDuration());
    }
    path->setDirections(directions);
    path->setWalkingDistance(internalPath->getWalkingDistance());
    path->setTravelTime(internalPath->getTravelTime());
    path->setLastUpdateTime(internalPath->getLastUpdateTime());
    path->setLastDirectionsUpdateTime(internalPath->getLastDirectionsUpdateTime());
    // Comes last, when the endpoints, node lists and directions are already set on the path.
    path->populateLocations(siteBuildingManager);
    return path;
}
