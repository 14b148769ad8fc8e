#pragma once

#include <memory>
#include <mutex>

#include "engine/core/__ZLVTime.h"
#include "engine/routing/__ZLVDirectionCalculator.h"
#include "engine/routing/__ZLVGraphProcessor.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVPathfinderHelper.h"
#include "engine/routing/__ZLVPathfindingMode.h"

class __ZLVSiteBuildingManager;

// Finds walking routes inside one site. A full search (findPath) joins source and destination to the
// graph processor's copy of the site graph, runs A* with the portal rules below and the cost model of
// __ZLVPathfinderHelper, restores the copy, smooths and simplifies the result and computes its directions,
// length and travel time. updatePath is the cheap alternative while a user walks along a route: it
// re-attaches the moved source to the existing route without a search.
//
// Portal rules of the search: a portal reached on foot (or the start, when it is a portal) can only be
// left through its own portal group, and what it reaches that way is a fresh clone of the other portal,
// a search state of its own from which the walkable nodes of that level open up. With the pathfinding
// mode Comfortable or Accessible only portals with that flag are entered; walkable nodes are never
// filtered.
//
// Positions are metres of the site's local plane about the site's centre, the same reference as the
// graph's; times are seconds; headings engine radians (counter-clockwise from east), ZLV::kUnsetReal when
// unknown.
//
// A site without any obstacle is routed as open space; only a missing configuration or graph makes the
// pathfinder not ready. The processors (graph processor, direction calculator) are rebuilt whenever the
// graph, the obstacles or the configurations change while the pathfinder is ready; rebuilding is costly,
// so a graph or configuration map equal by value to the current one changes nothing.
//
// Searches may come from several threads: a search extends the graph processor's graph while it runs, so
// searches take turns. Updates (graph, obstacles, configurations) are not safe beside a search; the path
// manager makes those calls from its own queue.
class __ZLVPathfinder {
public:
    using Configurations = __ZLVPathfinderHelper::Configurations;
    using ObstaclePolygons = __ZLVPathfinderHelper::ObstaclePolygons;
    using ObstacleTrees = __ZLVPathfinderHelper::ObstacleTrees;

    // `graph` may be empty; the manager only serves the direction calculator's titles (may be empty).
    __ZLVPathfinder(std::shared_ptr<__ZLVInternalSiteGraph> graph, const ObstaclePolygons& obstaclePolygons,
                    const Configurations& configurations, __ZLVPathfindingMode pathfindingMode,
                    std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager);

    // Nothing happens when both graphs exist and are equal; otherwise the new one (even an empty one) is
    // taken.
    void updateGraph(const std::shared_ptr<__ZLVInternalSiteGraph>& graph);
    void updateObstacles(const ObstaclePolygons& obstaclePolygons);
    // An empty map, or one equal to the current one, is ignored.
    void updateConfigurations(const Configurations& configurations);
    // Read by each search when it starts.
    void setPathfindingMode(__ZLVPathfindingMode mode) { _pathfindingMode = mode; }
    __ZLVPathfindingMode getPathfindingMode() const { return _pathfindingMode; }

    // Configurations and a graph with nodes exist (warnings name what is missing when asked for).
    bool isReady(bool logWarnings) const;

    // A new route, stamped `now`; empty (with a log line) when none can be found.
    std::shared_ptr<__ZLVInternalPath> findPath(const __ZLVInternalPosition& source,
                                                const __ZLVInternalPosition& destination, double heading,
                                                __ZLVTime::TimePoint now);
    // Re-attaches the moved source and smooths again; directions, length and travel time are recomputed at
    // most once per "directionsUpdateIntervalInSeconds". False (path unchanged but for the two-node case of
    // applyMinorPathUpdateIfPossible) when the route cannot be kept.
    bool updatePath(const __ZLVInternalPosition& source, std::shared_ptr<__ZLVInternalPath>& path,
                    __ZLVTime::TimePoint now, double heading);
    // Moves the start of the route's search result (metro nodes) to the source: onto the closest segment
    // of the route on the source's level that can be reached without crossing an obstacle, when that does
    // not make the route longer. A two-node route is always rewritten to start at the source.
    bool applyMinorPathUpdateIfPossible(const __ZLVInternalPosition& source,
                                        const std::shared_ptr<__ZLVInternalPath>& path);

private:
    void initializeProcessors();

    std::shared_ptr<__ZLVInternalSiteGraph> _graph;
    ObstacleTrees _obstacleTrees; // one tree per building level that has obstacles
    Configurations _configurations;
    __ZLVPathfindingMode _pathfindingMode;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::shared_ptr<__ZLVDirectionCalculator> _directionCalculator;
    std::shared_ptr<__ZLVGraphProcessor> _graphProcessor;
    std::unique_ptr<std::mutex> _searchMutex = std::make_unique<std::mutex>(); // one search at a time
};
