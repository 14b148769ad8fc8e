#include "engine/routing/__ZLVPathfinder.h"

#include <utility>
#include <vector>

#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVLine.h"
#include "engine/routing/ZLVPathPostProcessing.h"
#include "engine/routing/__ZLVAStar.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"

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
        const Configurations& configurations = _configurations;
        __ZLVAStar<PathfinderNode> search(
            [&graph, mode](const PathfinderNode& node, const PathfinderNode& parent) {
                // Reached on foot (or the start): the portal can only be ridden through its group.
                const bool entering = node->isPortal() && (!parent || !parent->isPortal());
                const __ZLVUuid* group =
                    entering ? &static_cast<const __ZLVInternalPortalNode&>(*node).getPortalGroupId()
                             : nullptr;
                std::vector<PathfinderNode> next;
                next.reserve(node->neighbors().size());
                for (const auto& [id, link] : node->neighbors()) {
                    PathfinderNode neighbor = graph->getNode(id);
                    if (!neighbor) {
                        continue;
                    }
                    if (neighbor->isPortal()) {
                        const auto& portal = static_cast<const __ZLVInternalPortalNode&>(*neighbor);
                        if (!__ZLVPathfinderHelper::isPortalAllowed(portal, mode)) {
                            continue;
                        }
                        if (entering) {
                            if (portal.getPortalGroupId() == *group) {
                                // A state of its own: arriving by riding differs from walking up to it.
                                next.push_back(portal.clone());
                            }
                            continue;
                        }
                    } else if (entering) {
                        continue;
                    }
                    next.push_back(std::move(neighbor));
                }
                return next;
            },
            [&graph, &goal, &configurations](const PathfinderNode& node) {
                return __ZLVPathfinderHelper::getHeuristic(*node, *goal, configurations, *graph);
            },
            [&configurations](const PathfinderNode& from, const PathfinderNode& to) {
                return __ZLVPathfinderHelper::getTravelCost(*from, *to, configurations);
            },
            [&goal](const PathfinderNode& node) { return node.get() == goal.get(); });
        sequence = search.findPath(start);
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
