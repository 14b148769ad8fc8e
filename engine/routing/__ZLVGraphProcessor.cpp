/*
 * Joins loose nodes to a private copy of the site graph, for good at construction and temporarily
 * for each search. connectNodeToGraph does the joining in both cases: it asks for nearby edges,
 * finds paths to them, ranks these and links the node along the best ones. The `_joined` flag
 * decides what a change means: while it is set, enterNode and rememberLinks record what
 * restoreGraph must undo; while it is clear, they drop the numbered links, because the change is
 * lasting. Code that adds nodes or links therefore has to go through those two methods.
 */
#include "engine/routing/__ZLVGraphProcessor.h"

#include <algorithm>

#include "engine/core/__ZLVLogger.h"

namespace {

const std::string& graphProcessorPenaltyMultiplierKey() {
    static const std::string key = "nodeConnectionObstaclePenaltyMultiplier";
    return key;
}
const std::string& graphProcessorAlternativesKey() {
    static const std::string key = "nodeConnectionMaximumObstacleDifferenceForAlternatives"; // metres
    return key;
}

} // namespace

// A null graph is accepted: no index is built, and the methods that join or add ends then log a
// warning and return an empty result.
__ZLVGraphProcessor::__ZLVGraphProcessor(const std::shared_ptr<__ZLVInternalSiteGraph>& graph,
                                         const __ZLVPathfinderHelper::ObstacleTrees& obstacleTrees,
                                         const __ZLVPathfinderHelper::Configurations& configurations)
    : _obstacleTrees(obstacleTrees), _configurations(configurations),
      _graph(graph ? std::make_shared<__ZLVInternalSiteGraph>(*graph) : nullptr) {
    if (_graph) {
        // Must exist before the portals are joined, since connectNodeToGraph takes its candidate
        // edges from it.
        _edgeIndex = std::make_unique<__ZLVGraphEdgeIndex>(*_graph);
        connectDisconnectedPortalsToGraph();
    }
}

void __ZLVGraphProcessor::connectDisconnectedPortalsToGraph() {
    ZLV_LOG_VERBOSE("Started connecting portal nodes");
    if (!_joined) {
        _adjacency.reset();
    }
    __ZLVGraphProcessorHelper::connectElevatorNodes(_graph);
    for (const auto& [id, portal] : _graph->getPortalNodes()) {
        if (__ZLVGraphProcessorHelper::isConnectedToGraph(portal, _graph)) {
            continue;
        }
        // `add` is false because the portal is already in the graph. No search is joined at
        // construction, so the connection nodes made here are not recorded for removal and stay.
        if (!connectNodeToGraph(portal, false)) {
            ZLV_LOG_WARNING("Portal node %s could not be connected to the graph", id.toString().c_str());
        }
    }
    ZLV_LOG_VERBOSE("Finished connecting portal nodes, pathfinding is ready for siteId = %d",
                    _graph->getSiteId());
}

__ZLVGraphProcessor::SourceDestinationPair
__ZLVGraphProcessor::addSourceDestination(const __ZLVInternalPosition& source,
                                          const __ZLVInternalPosition& destination) {
    if (!_graph) {
        ZLV_LOG_WARNING("Cannot add source/destination to graph, processed graph does not exist");
        return {};
    }
    // A join that was never restored stays, as the state this search goes back to.
    if (!_adjacency) {
        // Made before any end is joined, so it describes the graph that restoreGraph returns to.
        // Later searches use it again until a lasting change resets it.
        _adjacency = std::make_unique<__ZLVGraphAdjacency>(*_graph);
        // Joining the ends adds no step between levels, so the graph as it stands now decides it.
        _levelChangeTime = __ZLVPathfinderHelper::getSmallestLevelChangeTime(*_graph, _configurations);
    }
    _savedLinks.clear();
    _isSaved.clear();
    _addedNodes.clear();
    _isAdded.clear();
    // The lists of connection nodes per edge grow during the join. Without this copy they would
    // still name the search's nodes after those have left the graph.
    _edgeNodesBackup = _edgeNodes;
    // Set before the first connection: with the flag still clear, the helpers would take the
    // search's changes for lasting ones and drop the numbered links just made.
    _joined = true;
    try {
        SourceDestinationPair pair{
            __ZLVGraphProcessorHelper::createNode(source, __ZLVPathfindingClass::Source),
            __ZLVGraphProcessorHelper::createNode(destination, __ZLVPathfindingClass::Destination)};
        if (!connectNodeToGraph(pair.source, true)) {
            ZLV_LOG_WARNING("Source node could not be connected to the graph");
        }
        // Tried even when the source failed. The source's connection nodes are already recorded by
        // now, so when both ends meet the same edge their connection nodes are linked directly to
        // each other.
        if (!connectNodeToGraph(pair.destination, true)) {
            ZLV_LOG_WARNING("Destination node could not be connected to the graph");
        }
        return pair;
    } catch (...) {
        // A half-joined graph must never serve the next search.
        restoreGraph();
        // When this is thrown out of ScopedSourceDestination's constructor, its destructor does
        // not run, so the undo has to happen here.
        throw;
    }
}

void __ZLVGraphProcessor::restoreGraph() {
    if (!_joined) {
        return;
    }
    // Compares each touched node with its saved links: with A and B saved and A, B and C present,
    // only C is removed. The identifiers are collected first so that the link map is not changed
    // while it is being walked.
    for (const auto& [node, links] : _savedLinks) {
        std::vector<__ZLVUuid> added;
        for (const auto& [id, link] : node->neighbors()) {
            if (links.find(id) == links.end()) {
                added.push_back(id);
            }
        }
        for (const __ZLVUuid& id : added) {
            node->removeNeighbor(id);
        }
    }
    // Newest first, after the nodes that stay have lost their links to these.
    for (auto it = _addedNodes.rbegin(); it != _addedNodes.rend(); ++it) {
        _graph->removeNode(*it);
    }
    // Has to follow the removals: an edge node is kept only if the graph still returns the same
    // object for its identifier. Those entered outside a search therefore remain.
    _addedEdgeNodes.erase(
        std::remove_if(_addedEdgeNodes.begin(), _addedEdgeNodes.end(),
                       [this](const Node& node) { return _graph->getNode(node->getId()) != node; }),
        _addedEdgeNodes.end());
    _savedLinks.clear();
    _isSaved.clear();
    _addedNodes.clear();
    _isAdded.clear();
    _edgeNodes = _edgeNodesBackup;
    _joined = false;
    if (_adjacency) {
        _adjacency->refresh();
    }
}

void __ZLVGraphProcessor::enterNode(const Node& node) {
    // A node the graph does not take is not noted as added, so restoreGraph will not remove it.
    if (!_graph->addNode(node)) {
        return;
    }
    if (!_joined) {
        _adjacency.reset();
    }
    // The edge index knows only the edges present at construction; this list is how nearestEdges
    // learns of later ones.
    if (__ZLVGraphProcessorHelper::isEdgeNode(*node)) {
        _addedEdgeNodes.push_back(node);
    }
    if (_joined) {
        _addedNodes.push_back(node->getId());
        _isAdded.emplace(node->getId(), true);
    }
}

// Must be called before a link of the node changes, because it copies the links as they are at
// that moment.
void __ZLVGraphProcessor::rememberLinks(const Node& node) {
    if (!_joined) {
        // A lasting change: the numbered links are made again for the next search.
        _adjacency.reset();
        return;
    }
    // Nodes the search added are removed whole, and nodes outside the graph have no state to bring
    // back, so neither needs a copy.
    if (!node || _isAdded.count(node->getId()) != 0 || !_graph->getNode(node->getId())) {
        return;
    }
    // Only the first call for a node saves anything. A later copy would already contain the
    // search's own links, and these would then survive the restore.
    if (_isSaved.emplace(node->getId(), true).second) {
        _savedLinks.emplace_back(node, node->getNeighbors());
        if (_adjacency) {
            _adjacency->markChanged(node);
        }
    }
}

bool __ZLVGraphProcessor::connectNodeToGraph(const Node& node, bool add) {
    if (!_graph) {
        ZLV_LOG_WARNING("Cannot add connection to graph, processed graph does not exist");
        return false;
    }
    const __ZLVInternalPosition position = node->getPosition();
    const __ZLVConfiguration::Section configuration =
        __ZLVPathfinderHelper::getPathManagerConfiguration(_configurations, position.getBuildingId());
    // A building or level without a tree has no obstacles: nothing blocks there.
    const std::shared_ptr<__ZLVTypedBspTree> tree =
        __ZLVPathfinderHelper::getObstacleTree(position, _obstacleTrees);

    std::vector<__ZLVGraphProcessorHelper::ConnectionPathContainer> paths =
        __ZLVGraphProcessorHelper::findConnectionPaths(
            node,
            _edgeIndex->nearestEdges(
                *_graph, node, tree, __ZLVGraphProcessorHelper::getConnectionRadius(configuration),
                __ZLVGraphProcessorHelper::getConnectionEdgeCount(configuration), _addedEdgeNodes),
            tree, _virtualGrid, configuration);
    // Nothing has been entered or linked yet, so a node without a path leaves the graph unchanged.
    if (paths.empty()) {
        return false;
    }
    const double multiplier = configuration->getFloat(graphProcessorPenaltyMultiplierKey());
    // Metres inside obstacles are weighted. With a multiplier of 10, a path with 4 m outside and
    // 0.5 m inside costs 4 + 10 * 0.5 = 9 and loses to a clear path of 7 m.
    const auto cost = [multiplier](const __ZLVGraphProcessorHelper::ConnectionPathContainer& path) {
        return path.outsideObstacleLength + multiplier * path.insideObstacleLength;
    };
    // Stable, so paths of equal cost keep the order in which they were found.
    std::stable_sort(paths.begin(), paths.end(),
                     [&](const auto& a, const auto& b) { return cost(a) < cost(b); });
    // Entered before it is linked, so that rememberLinks sees it as an added node and saves no
    // copy of its links.
    if (add) {
        enterNode(node);
    }
    if (paths.size() == 1 && paths.front().points.empty()) {
        connectNodeToEdge(node, paths.front().edge);
        return true;
    }
    const double allowance = configuration->getFloat(graphProcessorAlternativesKey());
    const auto& best = paths.front();
    connectNodeAlongPath(node, best, best.edge, best.endNode);
    for (size_t i = 1; i < paths.size(); ++i) {
        // Compares only the length inside obstacles, not the cost. With an allowance of 1 and 0.5
        // m inside for the best path, a path with 1.2 m is joined and one with 1.8 m ends the
        // loop, along with everything sorted after it. Where no path crosses an obstacle the
        // difference is 0, so an allowance of 0 or more joins them all.
        if (paths[i].insideObstacleLength - best.insideObstacleLength > allowance) {
            break;
        }
        connectNodeAlongPath(node, paths[i], paths[i].edge, paths[i].endNode);
    }
    return true;
}

__ZLVGraphProcessor::Node __ZLVGraphProcessor::createEdgeConnectionNode(const Node& node,
                                                                        const __ZLVPoint& point,
                                                                        const GraphEdge& edge) {
    const __ZLVInternalPosition position = node->getPosition();
    const Node connection = __ZLVGraphProcessorHelper::createNode(
        __ZLVInternalPosition(point, position.getLevelIndex(), position.getSiteId(),
                              position.getBuildingId()),
        __ZLVPathfindingClass::ConnectionNode);
    std::vector<__ZLVUuid>& recorded = _edgeNodes[edge];
    // Links the new node with each connection node already on this edge: after c1 and c2, a third
    // node c3 is linked to both. It is recorded only after the loop, so it is not linked to
    // itself.
    for (const Node& earlier : __ZLVGraphProcessorHelper::getNodes(recorded, _graph)) {
        rememberLinks(earlier);
        __ZLVGraphProcessorHelper::connectNodes(connection, earlier);
    }
    recorded.push_back(connection->getId());
    // Both ends are saved before the insertion, which links them to the new node.
    rememberLinks(edge.from);
    rememberLinks(edge.to);
    __ZLVGraphProcessorHelper::insertNodeIntoEdge(connection, edge);
    enterNode(connection);
    return connection;
}

void __ZLVGraphProcessor::connectNodeToEdge(const Node& node, const GraphEdge& edge) {
    const __ZLVLine line = __ZLVGraphProcessorHelper::getEdgeLine(edge);
    const __ZLVPoint projected =
        __ZLVPathfinderHelper::projectPointOnLine(node->getPosition().getPoint(), line, 1.0, 1.0).point;
    Node target = __ZLVGraphProcessorHelper::findEdgeEndNode(projected, line, edge);
    if (!target) {
        // A new node takes its level, site and building from `node`; only the point comes from the
        // projection.
        target = createEdgeConnectionNode(node, projected, edge);
    }
    rememberLinks(node);
    rememberLinks(target);
    __ZLVGraphProcessorHelper::connectNodes(node, target);
}

void __ZLVGraphProcessor::connectNodeAlongPath(const Node& node,
                                               const __ZLVGraphProcessorHelper::ConnectionPathContainer& path,
                                               const GraphEdge& edge, Node endNode) {
    if (path.points.empty()) {
        connectNodeToEdge(node, edge);
        return;
    }
    if (!endNode) {
        endNode = createEdgeConnectionNode(node, path.points.back(), edge);
    }
    rememberLinks(node);
    rememberLinks(endNode);
    // Two points are just the start and the end, which `node` and `endNode` already stand for, so
    // one direct link is enough.
    if (path.points.size() < 3) {
        __ZLVGraphProcessorHelper::connectNodes(node, endNode);
        return;
    }
    const __ZLVInternalPosition position = node->getPosition();
    std::vector<Node> chain{node};
    // The first and last points are skipped because existing nodes take their place: a path of 5
    // points gives 3 new nodes and a chain of 5.
    for (size_t i = 1; i + 1 < path.points.size(); ++i) {
        const Node inner = __ZLVGraphProcessorHelper::createNode(
            __ZLVInternalPosition(path.points[i], position.getLevelIndex(), position.getSiteId(),
                                  position.getBuildingId()),
            __ZLVPathfindingClass::VirtualGridNode);
        // Entering each inner node during a search puts it on the list that restoreGraph removes.
        enterNode(inner);
        chain.push_back(inner);
    }
    chain.push_back(endNode);
    __ZLVGraphProcessorHelper::connectNodeChain(chain);
}
