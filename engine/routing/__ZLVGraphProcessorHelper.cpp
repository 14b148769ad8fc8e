/*
 * Works out how a node can be tied into a level's walkable network, and adds the links that do it.
 * The node's position selects the level; its edges are collected, ranked by distance and cut down
 * to a few candidates plus one edge in plain sight. findConnectionPaths then searches the virtual
 * grid for a path to each candidate, discards paths that enter an obstacle and returns the rest
 * without touching the graph. Links are added only by the connecting and inserting methods and by
 * connectElevatorNodes, which change the shared nodes in place. The grid belongs to the caller and
 * is reused from call to call.
 */
#include "engine/routing/__ZLVGraphProcessorHelper.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

namespace {

// Built on the first call and kept from then on, so the returned reference stays valid and static
// initialisation in another file cannot meet an unbuilt string. The other keys follow the same
// pattern.
const std::string& graphHelperGridRadiusKey() {
    static const std::string key = "nodeConnectionGridRadius"; // metres
    return key;
}
const std::string& graphHelperCellCountKey() {
    static const std::string key = "nodeConnectionGridCellCountInRadius";
    return key;
}
const std::string& graphHelperMaximumEdgeCountKey() {
    static const std::string key = "nodeConnectionMaximumEdgeCount";
    return key;
}
const std::string& graphHelperPenaltyMultiplierKey() {
    static const std::string key = "nodeConnectionObstaclePenaltyMultiplier";
    return key;
}
const std::string& graphHelperPenetrationPenaltyKey() {
    static const std::string key = "nodeConnectionObstaclePenetrationPenalty"; // metres
    return key;
}

// A level without obstacles has no tree: nothing blocks there.
const __ZLVTypedBspTree& graphHelperTree(const std::shared_ptr<__ZLVTypedBspTree>& tree) {
    // Static, so that the reference returned below outlives the call. When a tree is given, the
    // reference is good only as long as the caller's pointer keeps that tree alive.
    static const __ZLVTypedBspTree kGraphHelperNoObstacles{
        std::unordered_map<std::string, __ZLVMultiPolygon>()};
    return tree ? *tree : kGraphHelperNoObstacles;
}

// The display name of the type, untranslated, so that the test does not depend on the user's language.
bool graphHelperIsElevator(const __ZLVInternalPortalNode& portal) {
    return __ZLVStringHelper::isEqual(__ZLVGraphNode::getUserFriendlyPortalString(portal.getType()),
                                      "elevator", false);
}

} // namespace

// Both nodes must be non-null, since their identifiers are read at once. Identifiers and nodes are
// swapped together, so from always carries fromId. A link from 7 to 3 becomes fromId 3, toId 7:
// the direction of the link is lost here, and insertNodeIntoEdge has to ask the nodes which
// directions exist.
__ZLVGraphProcessorHelper::GraphEdge::GraphEdge(const Node& a, const Node& b)
    : fromId(a->getId()), toId(b->getId()), from(a), to(b), isValid(true) {
    if (toId < fromId) {
        std::swap(fromId, toId);
        std::swap(from, to);
    }
}

// Nodes that earlier connections inserted, and portals, are never ends of a walkable edge.
bool __ZLVGraphProcessorHelper::isEdgeNode(const __ZLVInternalGraphNode& node) {
    // insertNodeIntoEdge keeps the edge's own links, so an edge already connected to is still
    // found whole through its two ordinary ends. Accepting inserted nodes here would add its
    // partial pieces as further edges.
    const __ZLVPathfindingClass kind = node.getPathfindingClass();
    return !node.isPortal() && kind != __ZLVPathfindingClass::ConnectionNode &&
           kind != __ZLVPathfindingClass::VirtualGridNode;
}

std::set<__ZLVGraphProcessorHelper::GraphEdge>
__ZLVGraphProcessorHelper::getEdges(const std::shared_ptr<__ZLVInternalSiteGraph>& graph, int32_t buildingId,
                                    int32_t levelIndex) {
    std::set<GraphEdge> edges;
    const auto nodes = graph->getNodesForLevel(buildingId, levelIndex);
    if (nodes.empty()) {
        ZLV_LOG_WARNING("Failed to get nodes on building %d, level %d", buildingId, levelIndex);
        return edges;
    }
    for (const auto& [id, node] : nodes) {
        if (!isEdgeNode(*node)) {
            continue;
        }
        // A two-way link is met once from each end, and the normalised order makes the set keep a
        // single edge. A one-way link also gives an edge. Targets are looked up in the whole
        // graph, and those it does not hold are skipped.
        for (const auto& [targetId, link] : node->neighbors()) {
            const Node target = graph->getNode(targetId);
            if (target && isEdgeNode(*target)) {
                edges.insert(GraphEdge(node, target));
            }
        }
    }
    return edges;
}

std::vector<__ZLVGraphProcessorHelper::GraphEdge>
__ZLVGraphProcessorHelper::sortEdgesByDistance(const std::set<GraphEdge>& edges, const Node& node) {
    const __ZLVPoint point = node->getPosition().getPoint();
    std::vector<GraphEdge> sorted;
    sorted.reserve(edges.size());
    // Taken by value because elements of a set are const and the distance has to be written. The
    // distance plays no part in the edge's own ordering.
    for (GraphEdge edge : edges) {
        edge.distance =
            __ZLVPathfinderHelper::projectPointOnLine(point, getEdgeLine(edge), 1.0, 1.0).getDistance();
        sorted.push_back(std::move(edge));
    }
    // Stable, so edges at equal distance keep the set's identifier order and the same graph gives
    // the same ranking, whatever order its nodes were visited in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GraphEdge& a, const GraphEdge& b) { return a.distance < b.distance; });
    return sorted;
}

__ZLVGraphProcessorHelper::NearestEdges
__ZLVGraphProcessorHelper::getNearestEdges(const std::shared_ptr<__ZLVInternalSiteGraph>& graph,
                                           int32_t buildingId, int32_t levelIndex, const Node& node,
                                           const std::shared_ptr<__ZLVTypedBspTree>& tree, double radius,
                                           int64_t maximumEdgeCount) {
    NearestEdges nearest;
    const std::vector<GraphEdge> sorted = sortEdgesByDistance(getEdges(graph, buildingId, levelIndex), node);
    if (sorted.empty()) {
        return nearest;
    }
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned limit. With distances 2, 5 and 12, radius 10 and a maximum of 5, the limit is 3 and
    // the loop stops at 12, leaving two edges.
    const size_t limit = std::min(sorted.size(), static_cast<size_t>(std::max<int64_t>(maximumEdgeCount, 0)));
    for (size_t i = 0; i < limit && sorted[i].distance <= radius; ++i) {
        nearest.edges.push_back(sorted[i]);
    }
    // Also reached when the configured count is zero or less: the nearest edge is then still
    // offered, however far away it is.
    if (nearest.edges.empty()) {
        nearest.edges.push_back(sorted.front());
    }
    const __ZLVTypedBspTree& obstacles = graphHelperTree(tree);
    const __ZLVPoint point = node->getPosition().getPoint();
    // From a point inside an obstacle no line can avoid touching it, so directEdge stays invalid
    // and only the grid candidates are returned.
    if (obstacles.isPointInside(point)) {
        return nearest;
    }
    // Walks the full ranking, not just the candidates, so the direct edge may lie beyond the
    // radius and the count limit. As the ranking is nearest first, the first clear line is the
    // shortest one.
    for (const GraphEdge& edge : sorted) {
        const auto projection = __ZLVPathfinderHelper::projectPointOnLine(point, getEdgeLine(edge), 1.0, 1.0);
        if (!obstacles.intersects(__ZLVLine(point, projection.point))) {
            nearest.directEdge = edge;
            break;
        }
    }
    return nearest;
}

std::vector<__ZLVGraphProcessorHelper::ConnectionPathContainer>
__ZLVGraphProcessorHelper::findConnectionPaths(const Node& node,
                                               const std::shared_ptr<__ZLVInternalSiteGraph>& graph,
                                               const std::shared_ptr<__ZLVTypedBspTree>& tree,
                                               std::shared_ptr<__ZLVVirtualGrid>& grid,
                                               const __ZLVConfiguration::Section& pathManagerConfiguration) {
    if (!graph) {
        ZLV_LOG_WARNING("Cannot add connection to graph, processed graph does not exist");
        return {};
    }
    // The node need not be in the graph yet: its building and level alone decide which edges are
    // considered.
    const __ZLVInternalPosition position = node->getPosition();
    return findConnectionPaths(node,
                               getNearestEdges(graph, position.getBuildingId(), position.getLevelIndex(),
                                               node, tree, getConnectionRadius(pathManagerConfiguration),
                                               getConnectionEdgeCount(pathManagerConfiguration)),
                               tree, grid, pathManagerConfiguration);
}

double
__ZLVGraphProcessorHelper::getConnectionRadius(const __ZLVConfiguration::Section& pathManagerConfiguration) {
    return pathManagerConfiguration->getFloat(graphHelperGridRadiusKey());
}

int64_t __ZLVGraphProcessorHelper::getConnectionEdgeCount(
    const __ZLVConfiguration::Section& pathManagerConfiguration) {
    return pathManagerConfiguration->getInteger(graphHelperMaximumEdgeCountKey());
}

std::vector<__ZLVGraphProcessorHelper::ConnectionPathContainer>
__ZLVGraphProcessorHelper::findConnectionPaths(const Node& node, const NearestEdges& nearest,
                                               const std::shared_ptr<__ZLVTypedBspTree>& tree,
                                               std::shared_ptr<__ZLVVirtualGrid>& grid,
                                               const __ZLVConfiguration::Section& pathManagerConfiguration) {
    std::vector<ConnectionPathContainer> containers;
    const double radius = getConnectionRadius(pathManagerConfiguration);
    const int64_t cellCount = pathManagerConfiguration->getInteger(graphHelperCellCountKey());
    const double multiplier = pathManagerConfiguration->getFloat(graphHelperPenaltyMultiplierKey());
    const double penalty = pathManagerConfiguration->getFloat(graphHelperPenetrationPenaltyKey());
    const __ZLVInternalPosition position = node->getPosition();
    // Returns before the grid is made or prepared, so a level without edges leaves the caller's
    // grid as it was.
    if (nearest.edges.empty() && !nearest.directEdge.isValid) {
        return containers;
    }
    // The cell count is given at construction, so a changed setting needs a new grid. Otherwise
    // the existing one is kept, and the caller's pointer is replaced only here.
    if (!grid || grid->getCellCountInRadius() != cellCount) {
        grid = std::make_shared<__ZLVVirtualGrid>(static_cast<int>(cellCount));
    }
    // Needed on every call, even for a reused grid, because the node's point, the tree and the
    // radius can differ from the last time. It must come before the searches below.
    grid->prepare(position.getPoint(), tree, radius);

    for (const GraphEdge& edge : nearest.edges) {
        const __ZLVLine line = getEdgeLine(edge);
        std::vector<__ZLVPoint> points = grid->findPath(line, multiplier, penalty);
        // Fewer than two points do not make a segment, so there is no path to this edge; the check
        // also guarantees that points.back() below has an element.
        if (points.size() < 2) {
            continue;
        }
        const ObstacleCrossings crossings = computeObstacleCrossings(points, tree);
        // Only entries disqualify a path. A node standing inside an obstacle starts with a piece
        // that has no predecessor, so leaving it counts as an exit: pieces {A}, {} give 0 entries
        // and 1 exit, and the path is kept with its inside length recorded.
        if (crossings.obstacleEntryCount >= 1) {
            continue;
        }
        const Node endNode = findEdgeEndNode(points.back(), line, edge);
        // Edges that share a corner can both be reached at that corner, which would offer the same
        // connection twice. The first is kept, belonging to the nearer edge. Paths ending in the
        // middle of an edge have no end node and are not compared.
        if (endNode &&
            std::any_of(containers.begin(), containers.end(),
                        [&](const ConnectionPathContainer& kept) { return kept.endNode == endNode; })) {
            continue;
        }
        // The points are moved out here, so the crossings and the end node must have been worked
        // out from them before.
        containers.push_back(ConnectionPathContainer{std::move(points), crossings.outsideObstacleLength,
                                                     crossings.insideObstacleLength, edge, endNode});
    }
    // The empty point list marks the straight connection; its zero lengths are placeholders and
    // not measurements.
    if (containers.empty() && nearest.directEdge.isValid) {
        containers.push_back(ConnectionPathContainer{{}, 0.0, 0.0, nearest.directEdge, nullptr});
    }
    return containers;
}

__ZLVGraphProcessorHelper::ObstacleCrossings
__ZLVGraphProcessorHelper::computeObstacleCrossings(const std::vector<__ZLVPoint>& points,
                                                    const std::shared_ptr<__ZLVTypedBspTree>& tree) {
    ObstacleCrossings crossings;
    const __ZLVTypedBspTree& obstacles = graphHelperTree(tree);
    // The pieces of every segment in order, so that entries and exits count across segment boundaries.
    std::vector<__ZLVTypedBspTree::Piece> pieces;
    for (size_t i = 1; i < points.size(); ++i) {
        auto segmentPieces =
            __ZLVPathfinderHelper::getObstaclePieces(obstacles, __ZLVLine(points[i - 1], points[i]));
        pieces.insert(pieces.end(), std::make_move_iterator(segmentPieces.begin()),
                      std::make_move_iterator(segmentPieces.end()));
    }
    // True when the first set holds a type missing from the second. Called with the arguments one
    // way it detects an entry, the other way an exit.
    const auto hasTypeThatLacks = [](const std::set<std::string>& a, const std::set<std::string>& b) {
        return std::any_of(a.begin(), a.end(), [&](const std::string& type) { return b.count(type) == 0; });
    };
    // Pieces {}, {A}, {A,B}, {B}, {} give 2 entries (A, then B) and 2 exits. A change counts once
    // however many types it adds, so {} to {A,B} is one entry, while {A} to {B} is one entry and
    // one exit. Two pieces of {A} meeting at a segment boundary count as neither. Fewer than two
    // points leave everything at zero.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& [line, types] = pieces[i];
        (types.empty() ? crossings.outsideObstacleLength : crossings.insideObstacleLength) +=
            line.getLength();
        if (i > 0) {
            const auto& before = pieces[i - 1].second;
            crossings.obstacleEntryCount += hasTypeThatLacks(types, before) ? 1 : 0;
            crossings.obstacleExitCount += hasTypeThatLacks(before, types) ? 1 : 0;
        }
    }
    return crossings;
}

void __ZLVGraphProcessorHelper::connectElevatorNodes(const std::shared_ptr<__ZLVInternalSiteGraph>& graph) {
    for (const auto& [elevatorId, elevator] : graph->getPortalNodes()) {
        if (!graphHelperIsElevator(*elevator)) {
            continue;
        }
        // Depth-first walk from this elevator. With links E1-E2-E3 the walk from E1 reaches E3
        // through E2 and adds a direct link E1 to E3. Only the starting elevator gains links; the
        // opposite direction is added when the walk starts from E3.
        std::vector<Node> stack{elevator};
        std::unordered_set<__ZLVUuid> visited;
        while (!stack.empty()) {
            const Node node = std::move(stack.back());
            stack.pop_back();
            // A node can be pushed several times before it is popped, so the test here is what
            // ends cycles and prevents repeated work.
            if (!visited.insert(node->getId()).second) {
                continue;
            }
            // The elevator's own links are walked only on the first pop, before any link is added,
            // so this never changes a map that is being iterated.
            if (node != elevator && !elevator->hasNeighbor(node->getId())) {
                ZLV_LOG_VERBOSE("Connecting elevator node %s to elevator node %s",
                                elevatorId.toString().c_str(), node->getId().toString().c_str());
                elevator->addNeighbor(__ZLVInternalGraphNeighbor(node->getId(), 1.0));
            }
            for (const auto& [targetId, link] : node->neighbors()) {
                if (visited.count(targetId) != 0) {
                    continue;
                }
                const Node target = graph->getNode(targetId);
                // The portal test has to come first, because the cast is unchecked. The walk
                // passes only through portals of the same group, and the type of the nodes reached
                // is not compared.
                if (target && target->isPortal() &&
                    static_cast<const __ZLVInternalPortalNode&>(*target).getPortalGroupId() ==
                        elevator->getPortalGroupId()) {
                    stack.push_back(target);
                }
            }
        }
    }
}

bool __ZLVGraphProcessorHelper::isConnectedToGraph(const Node& node,
                                                   const std::shared_ptr<__ZLVInternalSiteGraph>& graph) {
    // Only outgoing links are examined. A node linked solely to portals, or to identifiers the
    // graph does not hold, counts as unconnected.
    for (const auto& [targetId, link] : node->neighbors()) {
        const Node target = graph->getNode(targetId);
        if (target && !target->isPortal()) {
            return true;
        }
    }
    return false;
}

__ZLVGraphProcessorHelper::Node
__ZLVGraphProcessorHelper::createNode(const __ZLVInternalPosition& position,
                                      __ZLVPathfindingClass pathfindingClass) {
    return std::make_shared<__ZLVInternalGraphNode>(__ZLVUuid::random(), position,
                                                    __ZLVInternalGraphNode::NeighborMap(), pathfindingClass);
}

void __ZLVGraphProcessorHelper::connectNodes(const Node& a, const Node& b) {
    a->addNeighbor(__ZLVInternalGraphNeighbor(b->getId(), 1.0));
    b->addNeighbor(__ZLVInternalGraphNeighbor(a->getId(), 1.0));
}

// Links consecutive nodes in both directions; a list of fewer than two nodes changes nothing.
void __ZLVGraphProcessorHelper::connectNodeChain(const std::vector<Node>& nodes) {
    for (size_t i = 1; i < nodes.size(); ++i) {
        connectNodes(nodes[i - 1], nodes[i]);
    }
}

// If only the link A to B exists, A gains a link to x and x one to B, but nothing leads back, so a
// one-way edge stays one-way. The new links get speed 1.0, not the speed of the edge's link.
void __ZLVGraphProcessorHelper::insertNodeIntoEdge(const Node& x, const GraphEdge& edge) {
    if (edge.from->hasNeighbor(edge.toId)) {
        edge.from->addNeighbor(__ZLVInternalGraphNeighbor(x->getId(), 1.0));
        x->addNeighbor(__ZLVInternalGraphNeighbor(edge.toId, 1.0));
    }
    if (edge.to->hasNeighbor(edge.fromId)) {
        edge.to->addNeighbor(__ZLVInternalGraphNeighbor(x->getId(), 1.0));
        x->addNeighbor(__ZLVInternalGraphNeighbor(edge.fromId, 1.0));
    }
}

// The line has to come from getEdgeLine for the same edge, so that its start belongs to edge.from.
// The limit is inclusive, and on an edge shorter than twice the tolerance, where both ends can
// match, the start wins.
__ZLVGraphProcessorHelper::Node __ZLVGraphProcessorHelper::findEdgeEndNode(const __ZLVPoint& point,
                                                                           const __ZLVLine& edgeLine,
                                                                           const GraphEdge& edge) {
    if (point.distanceTo(edgeLine.getStart()) <= kEdgeEndTolerance) {
        return edge.from;
    }
    if (point.distanceTo(edgeLine.getEnd()) <= kEdgeEndTolerance) {
        return edge.to;
    }
    return nullptr;
}

__ZLVLine __ZLVGraphProcessorHelper::getEdgeLine(const GraphEdge& edge) {
    return __ZLVLine(edge.from->getPosition().getPoint(), edge.to->getPosition().getPoint());
}

// Keeps the order of the identifiers and any repeats, but the result can be shorter than the
// input, so positions in the two lists need not correspond.
std::vector<__ZLVGraphProcessorHelper::Node>
__ZLVGraphProcessorHelper::getNodes(const std::vector<__ZLVUuid>& ids,
                                    const std::shared_ptr<__ZLVInternalSiteGraph>& graph) {
    std::vector<Node> nodes;
    nodes.reserve(ids.size());
    for (const __ZLVUuid& id : ids) {
        // An identifier the graph does not hold has no node to give.
        if (Node node = graph->getNode(id)) {
            nodes.push_back(std::move(node));
        }
    }
    return nodes;
}
