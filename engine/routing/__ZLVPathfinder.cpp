#include "engine/routing/__ZLVPathfinder.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVLine.h"
#include "engine/routing/ZLVPathPostProcessing.h"
#include "engine/routing/__ZLVAStar.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVSearchCostModel.h"

namespace {

using PathfinderNode = __ZLVInternalSiteGraph::Node;

// Same entries, each building's configuration equal by value.
bool pathfinderSameConfigurations(const __ZLVPathfinderHelper::Configurations& current,
                                  const __ZLVPathfinderHelper::Configurations& candidate) {
    if (current.size() != candidate.size()) {
        return false;
    }
    for (const auto& [buildingId, configuration] : current) {
        const auto found = candidate.find(buildingId);
        if (found == candidate.end()) {
            return false;
        }
        if (configuration == found->second) {
            continue;
        }
        if (!configuration || !found->second || !(*configuration == *found->second)) {
            return false;
        }
    }
    return true;
}

// A route node made from a position alone.
__ZLVInternalPathNode pathfinderPlainNode(const __ZLVInternalPosition& position) {
    return __ZLVInternalPathNode(position);
}

// One graph search over state numbers: below the adjacency's size the graph's nodes as numbered before
// the join, then the nodes the join added (and the two ends), then one state per portal clone. Nodes the
// join linked to, and the added ones, are read from their own link maps; all others from the adjacency.
// The neighbours, costs and estimates are those of the search over the nodes themselves, in the same
// order, so the route is the same.
class PathfinderSearch {
public:
    using Adjacency = __ZLVGraphAdjacency;

    PathfinderSearch(const __ZLVGraphProcessor& processor, const __ZLVInternalSiteGraph& graph,
                     const PathfinderNode& start, const PathfinderNode& goal,
                     const __ZLVPathfinderHelper::Configurations& configurations, __ZLVPathfindingMode mode)
        : _adjacency(processor.getAdjacency()),
          _costs(configurations, graph, *goal, processor.getSmallestLevelChangeTime()), _mode(mode),
          _baseCount(static_cast<uint32_t>(_adjacency.size())) {
        const std::vector<__ZLVUuid>& added = processor.getAddedNodes();
        _overlay.reserve(added.size() + 2);
        _overlayIndexes.reserve(added.size());
        for (const __ZLVUuid& id : added) {
            if (PathfinderNode node = graph.getNode(id)) {
                _overlayIndexes.emplace(id, _baseCount + static_cast<uint32_t>(_overlay.size()));
                _overlay.push_back(std::move(node));
            }
        }
        _start = overlayState(start);
        _goal = overlayState(goal);
        _cloneBase = _baseCount + static_cast<uint32_t>(_overlay.size());
    }

    std::vector<PathfinderNode> run() {
        __ZLVAStar<uint32_t, Steps> search(Steps{this});
        search.reserve(_cloneBase + 16);
        const std::vector<uint32_t> states = search.findPath(_start);
        std::vector<PathfinderNode> nodes;
        nodes.reserve(states.size());
        for (const uint32_t state : states) {
            nodes.push_back(nodeOf(state));
        }
        return nodes;
    }

private:
    // What the search calls at each step, without going through std::function.
    struct Steps {
        PathfinderSearch* search;
        void neighbors(uint32_t state, uint32_t parent, std::vector<uint32_t>& next) const {
            search->neighbors(state, parent, next);
        }
        double heuristic(uint32_t state) const { return search->heuristic(state); }
        double cost(uint32_t from, uint32_t to) const { return search->cost(from, to); }
        bool isGoal(uint32_t state) const { return state == search->_goal; }
    };

    // The end's number among the added nodes, or a number of its own when it is not in the graph.
    uint32_t overlayState(const PathfinderNode& node) {
        for (size_t i = 0; i < _overlay.size(); ++i) {
            if (_overlay[i] == node) {
                return _baseCount + static_cast<uint32_t>(i);
            }
        }
        _overlay.push_back(node);
        return _baseCount + static_cast<uint32_t>(_overlay.size() - 1);
    }

    // The node (base or added) a state stands for; a clone stands for the node it was made from.
    uint32_t origin(uint32_t state) const {
        return state < _cloneBase ? state : _cloneOrigins[state - _cloneBase];
    }

    const PathfinderNode& nodeOf(uint32_t state) const {
        const uint32_t node = origin(state);
        return node < _baseCount ? _adjacency.node(node) : _overlay[node - _baseCount];
    }

    bool readsAdjacency(uint32_t node) const { return node < _baseCount && !_adjacency.isChanged(node); }

    // The number of a node of the graph met through a link, kNoIndex when it is not in the graph.
    uint32_t lookUp(const __ZLVUuid& id) const {
        const uint32_t base = _adjacency.indexOf(id);
        if (base != Adjacency::kNoIndex) {
            return base;
        }
        const auto found = _overlayIndexes.find(id);
        return found == _overlayIndexes.end() ? Adjacency::kNoIndex : found->second;
    }

    void neighbors(uint32_t state, uint32_t parent, std::vector<uint32_t>& next) {
        const uint32_t node = origin(state);
        // Reached on foot (or the start): the portal can only be ridden through its group. The node object
        // is only read for a portal or a node the join changed: most steps touch the numbered links alone.
        const bool entering =
            isPortal(node) && (parent == __ZLVAStar<uint32_t>::kNoState || !isPortal(origin(parent)));
        const __ZLVUuid* group =
            entering ? &static_cast<const __ZLVInternalPortalNode&>(*nodeOf(state)).getPortalGroupId()
                     : nullptr;
        const auto consider = [&](uint32_t target) {
            if (isPortal(target)) {
                const auto& portal = static_cast<const __ZLVInternalPortalNode&>(*nodeOf(target));
                if (!__ZLVPathfinderHelper::isPortalAllowed(portal, _mode)) {
                    return;
                }
                if (entering) {
                    if (portal.getPortalGroupId() == *group) {
                        // A state of its own: arriving by riding differs from walking up to it.
                        next.push_back(_cloneBase + static_cast<uint32_t>(_cloneOrigins.size()));
                        _cloneOrigins.push_back(target);
                    }
                    return;
                }
            } else if (entering) {
                return;
            }
            next.push_back(target);
        };
        if (readsAdjacency(node)) {
            for (const Adjacency::Link* link = _adjacency.linksBegin(node); link != _adjacency.linksEnd(node);
                 ++link) {
                consider(link->target);
            }
            return;
        }
        for (const auto& [id, link] : nodeOf(state)->neighbors()) {
            const uint32_t target = lookUp(id);
            if (target != Adjacency::kNoIndex) {
                consider(target);
            }
        }
    }

    // A node read from the adjacency was not linked to by the join, so it has no link to the goal.
    double heuristic(uint32_t state) const {
        const uint32_t node = origin(state);
        if (readsAdjacency(node)) {
            return _costs.heuristicWithoutLink(_adjacency.position(node));
        }
        return _costs.heuristic(*nodeOf(state));
    }

    bool isPortal(uint32_t node) const {
        return node < _baseCount ? _adjacency.isPortal(node) : _overlay[node - _baseCount]->isPortal();
    }

    double cost(uint32_t from, uint32_t to) const {
        const uint32_t node = origin(from);
        const uint32_t target = origin(to);
        if (readsAdjacency(node)) {
            for (const Adjacency::Link* link = _adjacency.linksBegin(node); link != _adjacency.linksEnd(node);
                 ++link) {
                if (link->target == target) {
                    // Only a step between two portals can be a ride; any other is read from the positions.
                    if (!_adjacency.isPortal(node) || !isPortal(target)) {
                        return _costs.walkCost(_adjacency.position(node), _adjacency.position(target),
                                               link->speed);
                    }
                    return _costs.travelCost(*nodeOf(from), *nodeOf(to), &link->speed);
                }
            }
            return _costs.travelCost(*nodeOf(from), *nodeOf(to), nullptr);
        }
        return _costs.travelCost(*nodeOf(from), *nodeOf(to));
    }

    const Adjacency& _adjacency;
    __ZLVSearchCostModel _costs; // towards the goal
    __ZLVPathfindingMode _mode;
    uint32_t _baseCount;
    std::vector<PathfinderNode> _overlay; // the added nodes, then an end that is not in the graph
    std::unordered_map<__ZLVUuid, uint32_t> _overlayIndexes; // the added nodes in the graph
    uint32_t _start = 0;
    uint32_t _goal = 0;
    uint32_t _cloneBase = 0;
    std::vector<uint32_t> _cloneOrigins; // per clone state, the node it was made from
};

std::vector<PathfinderNode> pathfinderSearch(const __ZLVGraphProcessor& processor,
                                             const __ZLVInternalSiteGraph& graph, const PathfinderNode& start,
                                             const PathfinderNode& goal,
                                             const __ZLVPathfinderHelper::Configurations& configurations,
                                             __ZLVPathfindingMode mode) {
    PathfinderSearch search(processor, graph, start, goal, configurations, mode);
    return search.run();
}

} // namespace

__ZLVPathfinder::__ZLVPathfinder(std::shared_ptr<__ZLVInternalSiteGraph> graph,
                                 const ObstaclePolygons& obstaclePolygons,
                                 const Configurations& configurations, __ZLVPathfindingMode pathfindingMode,
                                 std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager)
    : _graph(std::move(graph)), _obstacleTrees(__ZLVPathfinderHelper::createObstacleTrees(obstaclePolygons)),
      _configurations(configurations), _pathfindingMode(pathfindingMode),
      _siteBuildingManager(std::move(siteBuildingManager)) {
    initializeProcessors();
}

void __ZLVPathfinder::updateGraph(const std::shared_ptr<__ZLVInternalSiteGraph>& graph) {
    if (_graph && graph && (_graph == graph || *_graph == *graph)) {
        return;
    }
    _graph = graph;
    initializeProcessors();
}

void __ZLVPathfinder::updateObstacles(const ObstaclePolygons& obstaclePolygons) {
    _obstacleTrees = __ZLVPathfinderHelper::createObstacleTrees(obstaclePolygons);
    initializeProcessors();
}

void __ZLVPathfinder::updateConfigurations(const Configurations& configurations) {
    if (configurations.empty() || pathfinderSameConfigurations(_configurations, configurations)) {
        ZLV_LOG_VERBOSE("Configurations did not change, won't update");
        return;
    }
    _configurations = configurations;
    initializeProcessors();
}

bool __ZLVPathfinder::isReady(bool logWarnings) const {
    if (_configurations.empty()) {
        if (logWarnings) {
            ZLV_LOG_WARNING("Configurations are not set, pathfinding won't work");
        }
        return false;
    }
    // No obstacle tree is no refusal: a site without obstacles is open space, as the graph processor
    // treats a level without a tree.
    if (!_graph || _graph->nodes().empty()) {
        if (logWarnings) {
            ZLV_LOG_WARNING("Pathfinding graph does not exist, pathfinding won't work");
        }
        return false;
    }
    return true;
}

void __ZLVPathfinder::initializeProcessors() {
    if (!isReady(false)) {
        return;
    }
    _directionCalculator = std::make_shared<__ZLVDirectionCalculator>(_configurations, _siteBuildingManager);
    _graphProcessor = std::make_shared<__ZLVGraphProcessor>(_graph, _obstacleTrees, _configurations);
}

std::shared_ptr<__ZLVInternalPath> __ZLVPathfinder::findPath(const __ZLVInternalPosition& source,
                                                             const __ZLVInternalPosition& destination,
                                                             double heading, __ZLVTime::TimePoint now) {
    if (!isReady(true) || !_graphProcessor || !_directionCalculator) {
        return nullptr;
    }
    const __ZLVPathfindingMode mode = _pathfindingMode;
    std::vector<PathfinderNode> sequence;
    {
        // The processor's graph is extended for this search only: other searches wait.
        const std::lock_guard<std::mutex> lock(*_searchMutex);
        // Restores the processor's graph when the search ends, whatever its outcome.
        const __ZLVGraphProcessor::ScopedSourceDestination joined(*_graphProcessor, source, destination);
        const PathfinderNode start = joined.getPair().source;
        const PathfinderNode goal = joined.getPair().destination;
        if (!start || !goal) {
            return nullptr;
        }
        const std::shared_ptr<__ZLVInternalSiteGraph> graph = _graphProcessor->getProcessedGraph();
        if (!graph) {
            ZLV_LOG_WARNING("Cannot find path, pathfinding graph could not be processed");
            return nullptr;
        }
        sequence = pathfinderSearch(*_graphProcessor, *graph, start, goal, _configurations, mode);
    }
    if (sequence.empty()) {
        ZLV_LOG_WARNING("Could not find path between two valid nodes");
        return nullptr;
    }
    auto path = std::make_shared<__ZLVInternalPath>();
    path->setMetroNodes(__ZLVInternalGraphHelper::toInternalPathNodes(sequence));
    path->setNodes(ZLV::smoothPath(path->getMetroNodes(), _obstacleTrees, _configurations));
    const std::vector<__ZLVInternalPathNode> directional =
        ZLV::simplifyPath(path->getNodes(), _obstacleTrees, _configurations);
    path->setDirectionalNodes(directional);
    path->setDirections(_directionCalculator->calculateDirections(directional, mode, heading));
    path->setLastDirectionsUpdateTime(now);
    path->setWalkingDistance(__ZLVPathfinderHelper::getPathLength(directional));
    path->setTravelTime(__ZLVPathfinderHelper::getPathTravelTime(directional, _configurations));
    path->setLastUpdateTime(now);
    return path;
}

bool __ZLVPathfinder::updatePath(const __ZLVInternalPosition& source,
                                 std::shared_ptr<__ZLVInternalPath>& path, __ZLVTime::TimePoint now,
                                 double heading) {
    if (!applyMinorPathUpdateIfPossible(source, path)) {
        return false;
    }
    path->setNodes(ZLV::smoothPath(path->getMetroNodes(), _obstacleTrees, _configurations));
    const auto section =
        __ZLVPathfinderHelper::getPathManagerConfiguration(_configurations, source.getBuildingId());
    const double elapsed = __ZLVTime::toSeconds(now - path->getLastDirectionsUpdateTime());
    if (elapsed > section->getFloat("directionsUpdateIntervalInSeconds") && _directionCalculator) {
        const std::vector<__ZLVInternalPathNode> directional =
            ZLV::simplifyPath(path->getNodes(), _obstacleTrees, _configurations);
        path->setDirectionalNodes(directional);
        path->setDirections(
            _directionCalculator->calculateDirections(directional, _pathfindingMode, heading));
        path->setLastDirectionsUpdateTime(now);
        path->setWalkingDistance(__ZLVPathfinderHelper::getPathLength(directional));
        path->setTravelTime(__ZLVPathfinderHelper::getPathTravelTime(directional, _configurations));
    }
    path->setLastUpdateTime(now);
    return true;
}

bool __ZLVPathfinder::applyMinorPathUpdateIfPossible(const __ZLVInternalPosition& source,
                                                     const std::shared_ptr<__ZLVInternalPath>& path) {
    if (!path) {
        return false;
    }
    const std::vector<__ZLVInternalPathNode> metro = path->getMetroNodes();
    const size_t count = metro.size();
    if (count < 2) {
        return false;
    }
    const double originalLength = __ZLVPathfinderHelper::getPathLength(metro);
    if (count == 2) {
        const std::vector<__ZLVInternalPathNode> moved{pathfinderPlainNode(source), metro[1]};
        path->setMetroNodes(moved);
        return __ZLVPathfinderHelper::getPathLength(moved) <= originalLength;
    }
    const __ZLVInternalPosition& first = metro[0].getPosition();
    if (source.getBuildingId() != first.getBuildingId() || source.getLevelIndex() != first.getLevelIndex()) {
        return false;
    }
    if (first.distanceTo(source.getPoint()) < 0.1) {
        return true;
    }
    const auto tree = __ZLVPathfinderHelper::getObstacleTree(source, _obstacleTrees);
    if (!tree) {
        ZLV_LOG_WARNING("Failed to get BSP tree for building %d, level %d", source.getBuildingId(),
                        source.getLevelIndex());
        return false;
    }
    double bestDistance = -1.0;
    __ZLVPoint bestPoint = source.getPoint();
    size_t bestIndex = 0;
    bool found = false;
    // The first segment is never considered: the route's first node is the old source itself.
    for (size_t i = 1; i + 1 < count; ++i) {
        const __ZLVInternalPosition& end = metro[i + 1].getPosition();
        if (end.getLevelIndex() != source.getLevelIndex() || end.getBuildingId() != source.getBuildingId()) {
            break;
        }
        const auto projection = __ZLVPathfinderHelper::projectPointOnLine(
            source.getPoint(), __ZLVLine(metro[i].getPosition().getPoint(), end.getPoint()), 1.0, 1.0);
        if ((bestDistance < 0 || projection.getDistance() < bestDistance) &&
            !tree->crossesObstacle(__ZLVLine(source.getPoint(), projection.point))) {
            bestDistance = projection.getDistance();
            bestPoint = projection.point;
            bestIndex = i;
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    std::vector<__ZLVInternalPathNode> moved{
        pathfinderPlainNode(source),
        pathfinderPlainNode(__ZLVInternalPosition(bestPoint, source.getLevelIndex(), source.getSiteId(),
                                                  source.getBuildingId()))};
    moved.insert(moved.end(), metro.begin() + static_cast<std::ptrdiff_t>(bestIndex) + 1, metro.end());
    if (__ZLVPathfinderHelper::getPathLength(moved) > originalLength) {
        return false;
    }
    path->setMetroNodes(moved);
    return true;
}
