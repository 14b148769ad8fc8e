#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygon.h"
#include "engine/model/__ZLVTypedBspTree.h"
#include "engine/routing/__ZLVInternalPathNode.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVPathfindingMode.h"

class __ZLVGeoPoint;
class __ZLVObstacle;

// The cost model and the shared questions of routing: which configuration applies to a building, which
// obstacle geometry a level has, how long a step or a path takes, and where the closest point of a segment
// lies. Times are seconds; distances and coordinates metres of the site's local plane (about the site's
// centre). Link speeds are metres per second; the configured walking speed is metres per minute and the
// configured transition times minutes ("PathManager" section of the building's configuration).
//
// Stateless: any thread, on maps and graphs that nobody changes meanwhile. Nothing throws.
class __ZLVPathfinderHelper {
public:
    using Configurations = std::unordered_map<int32_t, std::shared_ptr<__ZLVConfiguration>>;
    // building -> level index -> obstacle type code -> polygons
    using ObstaclePolygons =
        std::unordered_map<int32_t,
                           std::unordered_map<int32_t, std::unordered_map<std::string, __ZLVMultiPolygon>>>;
    // building -> level index -> tree (one BSP tree per obstacle type)
    using ObstacleTrees =
        std::unordered_map<int32_t, std::unordered_map<int32_t, std::shared_ptr<__ZLVTypedBspTree>>>;
    // building -> level index -> obstacles of that level
    using Obstacles = std::unordered_map<int32_t, std::unordered_map<int32_t, std::vector<__ZLVObstacle>>>;

    // Stands for "no connection found" in the estimates across buildings (seconds).
    static constexpr double kNoConnectionCost = 999999.0;

    enum class ProjectionType : uint8_t {
        Start = 0,  // the closest point is the segment's first end
        End = 1,    // its second end
        Middle = 2, // a point between, the ends included when the parameter is exactly 0 or 1
    };

    struct LineProjection {
        __ZLVPoint point;
        ProjectionType type;
        double distance; // metres, scaled per axis as asked
        double getDistance() const { return distance; }
    };

    // Keys of the "PathManager" section that the step costs and estimates read.
    static const std::string& walkingSpeedKey();           // metres per minute
    static const std::string& facilityTransitionTimeKey(); // minutes
    static const std::string& levelTransitionTimeKey();    // minutes

    // The building's configuration; a fresh mutable one with catalogue defaults (and a warning, at every
    // call) when the map has none.
    static std::shared_ptr<__ZLVConfiguration> getConfiguration(const Configurations& configurations,
                                                                int32_t buildingId);
    static __ZLVConfiguration::Section getPathManagerConfiguration(const Configurations& configurations,
                                                                   int32_t buildingId);

    // The tree of the position's building and level; empty when either is missing.
    static std::shared_ptr<__ZLVTypedBspTree> getObstacleTree(const __ZLVInternalPosition& position,
                                                              const ObstacleTrees& trees);
    // Obstacle polygons of a site about `reference`, each building with its own path-manager section.
    static ObstaclePolygons getObstaclePolygons(const Obstacles& obstacles, const __ZLVGeoPoint& reference,
                                                const Configurations& configurations);
    // One level: per type code, the union of that type's obstacles; with "obstaclePreprocessingOffset" d
    // above 0, grown by d and shrunk by d again (miter joins), which closes gaps narrower than about 2d.
    static std::unordered_map<std::string, __ZLVMultiPolygon>
    getObstaclePolygonsByType(const std::vector<__ZLVObstacle>& obstacles, const __ZLVGeoPoint& reference,
                              const __ZLVConfiguration::Section& pathManagerConfiguration);
    // One tree per building and level of the polygons, a level without polygons included.
    static ObstacleTrees createObstacleTrees(const ObstaclePolygons& polygons);
    // The pieces of `line` in order from its start, each with the obstacle types that contain it. Unlike
    // the tree's own answer, a line of non-zero length over a tree without obstacles is one free piece, so
    // that lengths and costs summed over the pieces are never lost; a zero-length line has none.
    static std::vector<__ZLVTypedBspTree::Piece> getObstaclePieces(const __ZLVTypedBspTree& tree,
                                                                   const __ZLVLine& line);

    static bool isPortalAllowed(const __ZLVInternalPortalNode& portal, __ZLVPathfindingMode mode);

    // The from-node as a portal when both nodes are portals of one group (a step between levels or
    // buildings, costed by the portal's time); null for any other step.
    static const __ZLVInternalPortalNode* portalStep(const __ZLVInternalGraphNode& from,
                                                     const __ZLVInternalGraphNode& to);
    // The step cost (seconds) of the graph search between adjacent nodes: a portal pair of one group
    // costs the from-node's travel time (or the configured transition time); any other step its planar
    // length over the link's speed (or the configured walking speed when there is no link).
    static double getTravelCost(const __ZLVInternalGraphNode& from, const __ZLVInternalGraphNode& to,
                                const Configurations& configurations);
    // The same with the from-node's link to `to` already found: its speed (metres per second), or null
    // when the from-node has no link to it.
    static double getTravelCost(const __ZLVInternalGraphNode& from, const __ZLVInternalGraphNode& to,
                                const double* linkSpeed, const Configurations& configurations);
    // The estimate (seconds) of the graph search from `node` to `destination`: the exact step over a link to
    // it, else the straight walk at the walking speed plus, when the levels differ, the smaller of the
    // configured level transition and `levelChangeTime` (getSmallestLevelChangeTime of `graph`). THE SEARCH
    // IS ONLY OPTIMAL WHILE THIS NEVER OVERESTIMATES: with levelChangeTime from the graph that holds as long
    // as no link is faster than the walking speed of its building.
    static double getHeuristic(const __ZLVInternalGraphNode& node, const __ZLVInternalGraphNode& destination,
                               const Configurations& configurations, const __ZLVInternalSiteGraph& graph,
                               double levelChangeTime);
    // The estimate of a node known to have no link to the destination (getHeuristic without its first step).
    static double getHeuristicWithoutLink(const __ZLVInternalGraphNode& node,
                                          const __ZLVInternalGraphNode& destination,
                                          const Configurations& configurations,
                                          const __ZLVInternalSiteGraph& graph, double levelChangeTime);
    // The least any step between two levels of `graph` costs (seconds), less the walk its own planar
    // length spares at the from-node's walking speed, and never below 0: however quick a lift or stairs,
    // a route that changes level pays at least this once on top of the straight walk. kNoConnectionCost
    // when no step changes level. One pass over every link.
    static double getSmallestLevelChangeTime(const __ZLVInternalSiteGraph& graph,
                                             const Configurations& configurations);
    // Planar distance at the walking speed, plus one level transition ("typicalLevelTransitionTime") when
    // the levels differ.
    static double getWalkingTime(const __ZLVInternalPosition& a, const __ZLVInternalPosition& b,
                                 const Configurations& configurations);
    // Best walk to an inter-building portal of the from-building whose link leads to the to-building,
    // across, and on to `to`; the sum of both nearest-exit times when no portal links the two buildings.
    // The walks count a level change as the smaller of the configured time and `levelChangeTime`.
    static double getInterBuildingHeuristic(const __ZLVInternalPosition& from,
                                            const __ZLVInternalPosition& to,
                                            const Configurations& configurations,
                                            const __ZLVInternalSiteGraph& graph, double levelChangeTime);
    // The first linked node (in link order) that is an inter-building portal in `buildingId`; empty when
    // none.
    static std::shared_ptr<__ZLVInternalPortalNode>
    findInterBuildingPortalNeighbor(const __ZLVInternalPortalNode& portal, int32_t buildingId,
                                    const __ZLVInternalSiteGraph& graph);
    // Walk to the nearest inter-building portal of the position's building plus its crossing time (a level
    // change counted as in getInterBuildingHeuristic); kNoConnectionCost when the building has none.
    static double getTimeToNearestInterBuildingPortal(const __ZLVInternalPosition& position,
                                                      const Configurations& configurations,
                                                      const __ZLVInternalSiteGraph& graph,
                                                      double levelChangeTime);

    // Path measures (levels ignored by the distance; no link speeds).
    static double getDistance(const __ZLVInternalPathNode& a, const __ZLVInternalPathNode& b);
    static double getTravelTime(const __ZLVInternalPathNode& a, const __ZLVInternalPathNode& b,
                                const Configurations& configurations);
    static double getPathLength(const std::vector<__ZLVInternalPathNode>& nodes);
    static double getPathTravelTime(const std::vector<__ZLVInternalPathNode>& nodes,
                                    const Configurations& configurations);

    // The closest point of `segment` to `point`, clamped to the segment.
    static LineProjection projectPointOnLine(const __ZLVPoint& point, const __ZLVLine& segment, double scaleX,
                                             double scaleY);

    static double feetFromMeters(double metres) { return metres * 3.28084; }
    static double milesFromMeters(double metres) { return metres * 6.21371e-4; }
};
