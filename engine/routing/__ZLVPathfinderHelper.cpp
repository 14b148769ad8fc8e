/*
 * Turns building configurations, obstacles and graph links into the seconds, metres and obstacle
 * trees that routing works with. Obstacles pass through getObstaclePolygons and
 * createObstacleTrees before getObstacleTree can look them up by building and level. Step costs
 * and estimates read the same configuration keys and convert minutes to seconds on the way, so a
 * change of unit in one has to be made in the other. getSmallestLevelChangeTime has to run on the
 * graph first, because the estimates take its result as an argument. The key strings are the sole
 * lasting data, so results depend on the arguments alone.
 */
#include "engine/routing/__ZLVPathfinderHelper.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVPolygonHelper.h"

namespace {

const std::string& pathfinderObstacleOffsetKey() {
    static const std::string key = "obstaclePreprocessingOffset"; // metres
    return key;
}

// The building's path-manager section without building a default configuration when it has one.
__ZLVConfiguration::Section pathfinderSection(const __ZLVPathfinderHelper::Configurations& configurations,
                                              int32_t buildingId) {
    // Costs one map lookup for each call, so functions that need several values fetch the section
    // once and keep it.
    return __ZLVPathfinderHelper::getPathManagerConfiguration(configurations, buildingId);
}

// A configured transition of 0.5 minutes becomes 30 seconds, the unit in which costs are added up.
double pathfinderMinutesToSeconds(double minutes) {
    return minutes * 60.0;
}

} // namespace

// Made once, so that the per-step cost reads allocate nothing.
const std::string& __ZLVPathfinderHelper::walkingSpeedKey() {
    static const std::string key = "typicalWalkingSpeed";
    return key;
}
const std::string& __ZLVPathfinderHelper::facilityTransitionTimeKey() {
    static const std::string key = "typicalFacilityTransitionTime";
    return key;
}
const std::string& __ZLVPathfinderHelper::levelTransitionTimeKey() {
    static const std::string key = "typicalLevelTransitionTime";
    return key;
}

std::shared_ptr<__ZLVConfiguration>
__ZLVPathfinderHelper::getConfiguration(const Configurations& configurations, int32_t buildingId) {
    const auto found = configurations.find(buildingId);
    // An entry that holds a null pointer counts as missing, so callers can use the result without
    // a null check.
    if (found != configurations.end() && found->second) {
        return found->second;
    }
    ZLV_LOG_WARNING("Configuration for buildingId %d does not exist, returning default configuration",
                    buildingId);
    // The default is not put into the map: changes made to it are gone once the caller drops it,
    // and the next call builds another.
    return std::make_shared<__ZLVConfiguration>(true);
}

__ZLVConfiguration::Section
__ZLVPathfinderHelper::getPathManagerConfiguration(const Configurations& configurations, int32_t buildingId) {
    return getConfiguration(configurations, buildingId)->getPathManagerConfiguration();
}

std::shared_ptr<__ZLVTypedBspTree>
__ZLVPathfinderHelper::getObstacleTree(const __ZLVInternalPosition& position, const ObstacleTrees& trees) {
    const auto building = trees.find(position.getBuildingId());
    if (building == trees.end()) {
        return nullptr;
    }
    const auto level = building->second.find(position.getLevelIndex());
    // Null means that no tree was made for this level. A level listed without polygons is a
    // different case, since createObstacleTrees gives it a tree of its own.
    return level == building->second.end() ? nullptr : level->second;
}

__ZLVPathfinderHelper::ObstaclePolygons
__ZLVPathfinderHelper::getObstaclePolygons(const Obstacles& obstacles, const __ZLVGeoPoint& reference,
                                           const Configurations& configurations) {
    ObstaclePolygons polygons;
    for (const auto& [buildingId, levels] : obstacles) {
        // Fetched once per building, so that a building without a configuration logs one warning
        // here and not one for each level.
        const __ZLVConfiguration::Section section = getPathManagerConfiguration(configurations, buildingId);
        // Creates the entry even when the building has no levels, so the result has the same
        // buildings as the input.
        auto& building = polygons[buildingId];
        for (const auto& [levelIndex, levelObstacles] : levels) {
            building[levelIndex] = getObstaclePolygonsByType(levelObstacles, reference, section);
        }
    }
    return polygons;
}

std::unordered_map<std::string, __ZLVMultiPolygon> __ZLVPathfinderHelper::getObstaclePolygonsByType(
    const std::vector<__ZLVObstacle>& obstacles, const __ZLVGeoPoint& reference,
    const __ZLVConfiguration::Section& pathManagerConfiguration) {
    // Ordered by type so that the result does not depend on hashing; the order within a type is kept.
    std::map<std::string, std::vector<__ZLVObstacle>> byType;
    for (const __ZLVObstacle& obstacle : obstacles) {
        byType[obstacle.getTypeCode()].push_back(obstacle);
    }
    // Read once for the level, so every type is closed up with the same distance.
    const double offset = pathManagerConfiguration->getFloat(pathfinderObstacleOffsetKey());
    std::unordered_map<std::string, __ZLVMultiPolygon> polygons;
    for (const auto& [type, typeObstacles] : byType) {
        // Obstacles are merged within one type but not across types, because the trees later
        // report which types contain a piece of a line.
        __ZLVMultiPolygon merged = __ZLVPolygonHelper::getObstaclesUnion(typeObstacles, reference);
        // Growing has to come first: shrinking first would wipe out obstacles thinner than twice
        // the offset. With an offset of 0.25 m, two walls 0.4 m apart overlap after growing and
        // stay joined after shrinking, while a 0.6 m gap narrows to 0.1 m and opens to 0.6 m
        // again. Zero or a negative value leaves the union as it is.
        if (offset > 0) {
            merged = __ZLVPolygonHelper::offset(merged, offset, __ZLVPolygonHelper::Miter);
            merged = __ZLVPolygonHelper::offset(merged, -offset, __ZLVPolygonHelper::Miter);
        }
        // Types are unique in byType, so emplace cannot drop a result over a duplicate key.
        polygons.emplace(type, std::move(merged));
    }
    return polygons;
}

__ZLVPathfinderHelper::ObstacleTrees
__ZLVPathfinderHelper::createObstacleTrees(const ObstaclePolygons& polygons) {
    ObstacleTrees trees;
    for (const auto& [buildingId, levels] : polygons) {
        auto& building = trees[buildingId];
        for (const auto& [levelIndex, byType] : levels) {
            // Runs for an empty byType as well; getObstaclePieces then supplies the free piece
            // that such a tree does not report.
            building[levelIndex] = std::make_shared<__ZLVTypedBspTree>(byType);
        }
    }
    return trees;
}

std::vector<__ZLVTypedBspTree::Piece> __ZLVPathfinderHelper::getObstaclePieces(const __ZLVTypedBspTree& tree,
                                                                               const __ZLVLine& line) {
    std::vector<__ZLVTypedBspTree::Piece> pieces = tree.getIntersections(line);
    // The length test separates the two reasons for an empty answer: a line that met no obstacle
    // data and a line with no extent. The empty type set marks the added piece as free.
    if (pieces.empty() && line.getLength() > 0) {
        pieces.emplace_back(line, std::set<std::string>());
    }
    return pieces;
}

bool __ZLVPathfinderHelper::isPortalAllowed(const __ZLVInternalPortalNode& portal,
                                            __ZLVPathfindingMode mode) {
    // Modes without a case of their own reach the default and filter nothing, so a new restricting
    // mode needs a case here.
    switch (mode) {
    case __ZLVPathfindingMode::Comfortable:
        return portal.isComfortable();
    case __ZLVPathfindingMode::Accessible:
        return portal.isAccessible();
    default:
        return true;
    }
}

double __ZLVPathfinderHelper::getTravelCost(const __ZLVInternalGraphNode& from,
                                            const __ZLVInternalGraphNode& to,
                                            const Configurations& configurations) {
    // Links are read in one direction: a link stored only on the to-node counts as no link, and
    // the step is then costed at the configured walking speed.
    const auto& links = from.neighbors();
    const auto link = links.find(to.getId());
    if (link == links.end()) {
        return getTravelCost(from, to, nullptr, configurations);
    }
    // The pointer passed on refers to this local copy, so the callee may use it during the call
    // but must not keep it.
    const double speed = link->second.getSpeed();
    return getTravelCost(from, to, &speed, configurations);
}

const __ZLVInternalPortalNode* __ZLVPathfinderHelper::portalStep(const __ZLVInternalGraphNode& from,
                                                                 const __ZLVInternalGraphNode& to) {
    // Both checks must precede the casts, which are unchecked and need nodes that really are
    // portals. The result points into the from-node and lives no longer than it does.
    if (!from.isPortal() || !to.isPortal()) {
        return nullptr;
    }
    const auto& fromPortal = static_cast<const __ZLVInternalPortalNode&>(from);
    const auto& toPortal = static_cast<const __ZLVInternalPortalNode&>(to);
    return fromPortal.getPortalGroupId() == toPortal.getPortalGroupId() ? &fromPortal : nullptr;
}

double __ZLVPathfinderHelper::getTravelCost(const __ZLVInternalGraphNode& from,
                                            const __ZLVInternalGraphNode& to, const double* linkSpeed,
                                            const Configurations& configurations) {
    // Portal steps are settled before any distance is measured. Two lift doors on top of each
    // other are 0 m apart and would otherwise cost nothing. The link's speed plays no part in such
    // a step.
    if (const __ZLVInternalPortalNode* portal = portalStep(from, to)) {
        // A travel time of zero or less means that the portal has none of its own, and the
        // configured time takes its place.
        if (portal->getTravelTime() > 0) {
            return portal->getTravelTime();
        }
        const auto section = pathfinderSection(configurations, from.getPosition().getBuildingId());
        return pathfinderMinutesToSeconds(section->getFloat(
            portal->isInterBuildingPortal() ? facilityTransitionTimeKey() : levelTransitionTimeKey()));
    }
    const double distance = from.getPosition().distanceTo(to.getPosition().getPoint());
    // A link's speed is already in metres per second, so 30 m at 1.5 takes 20 s. It has to be
    // above zero, as it is the divisor.
    if (linkSpeed) {
        return distance / *linkSpeed;
    }
    const auto section = pathfinderSection(configurations, from.getPosition().getBuildingId());
    // The configured speed is per minute, hence the 60: 84 metres per minute are 1.4 metres per
    // second, and 42 m take 30 s.
    return distance / (section->getFloat(__ZLVPathfinderHelper::walkingSpeedKey()) / 60.0);
}

namespace {

// The straight walk from a to b at a's building's walking speed, plus `levelChange` seconds when the levels
// differ.
double pathfinderWalk(const __ZLVInternalPosition& a, const __ZLVInternalPosition& b,
                      const __ZLVConfiguration::Section& section, double levelChange) {
    double time =
        a.distanceTo(b.getPoint()) / section->getFloat(__ZLVPathfinderHelper::walkingSpeedKey()) * 60.0;
    // Added once, however many levels lie between: going from level 0 to 4 costs the same as 0 to
    // 1. One ride may span several levels, so charging per level could push an estimate above the
    // real cost.
    if (a.getLevelIndex() != b.getLevelIndex()) {
        time += levelChange;
    }
    return time;
}

// The estimate's walk: a level change costs no more than the quickest one the graph has.
double pathfinderEstimatedWalk(const __ZLVInternalPosition& a, const __ZLVInternalPosition& b,
                               const __ZLVPathfinderHelper::Configurations& configurations,
                               double levelChangeTime) {
    // The section of a's building sets speed and level time for the whole walk, so both ends
    // should lie in one building, as they do in the calls below.
    const auto section = pathfinderSection(configurations, a.getBuildingId());
    // With 60 s configured and a quickest graph step of 20 s, 20 s are used. When the graph has no
    // step between levels, levelChangeTime is kNoConnectionCost and the configured time wins.
    return pathfinderWalk(a, b, section,
                          std::min(pathfinderMinutesToSeconds(
                                       section->getFloat(__ZLVPathfinderHelper::levelTransitionTimeKey())),
                                   levelChangeTime));
}

// A portal's crossing time: its own when positive, else the configured one of `buildingId` (seconds).
double pathfinderCrossingTime(const __ZLVInternalPortalNode& portal,
                              const __ZLVPathfinderHelper::Configurations& configurations,
                              int32_t buildingId) {
    // The fallback is the facility time and never the level time, so this suits portals between
    // buildings.
    if (portal.getTravelTime() > 0) {
        return portal.getTravelTime();
    }
    return pathfinderMinutesToSeconds(pathfinderSection(configurations, buildingId)
                                          ->getFloat(__ZLVPathfinderHelper::facilityTransitionTimeKey()));
}

} // namespace

double __ZLVPathfinderHelper::getWalkingTime(const __ZLVInternalPosition& a, const __ZLVInternalPosition& b,
                                             const Configurations& configurations) {
    // Charges the full configured level time without regard to quicker steps in the graph, so the
    // result can exceed a real route's cost. The search estimate goes through
    // pathfinderEstimatedWalk for that reason.
    const auto section = pathfinderSection(configurations, a.getBuildingId());
    return pathfinderWalk(
        a, b, section,
        pathfinderMinutesToSeconds(section->getFloat(__ZLVPathfinderHelper::levelTransitionTimeKey())));
}

double __ZLVPathfinderHelper::getHeuristic(const __ZLVInternalGraphNode& node,
                                           const __ZLVInternalGraphNode& destination,
                                           const Configurations& configurations,
                                           const __ZLVInternalSiteGraph& graph, double levelChangeTime) {
    // Shares the cost function of the step itself, so link speed and portal time count here, which
    // a straight walk would miss.
    if (node.hasNeighbor(destination.getId())) {
        return getTravelCost(node, destination, configurations);
    }
    return getHeuristicWithoutLink(node, destination, configurations, graph, levelChangeTime);
}

double __ZLVPathfinderHelper::getHeuristicWithoutLink(const __ZLVInternalGraphNode& node,
                                                      const __ZLVInternalGraphNode& destination,
                                                      const Configurations& configurations,
                                                      const __ZLVInternalSiteGraph& graph,
                                                      double levelChangeTime) {
    const __ZLVInternalPosition& from = node.getPosition();
    const __ZLVInternalPosition& to = destination.getPosition();
    // A straight walk is used only inside one building; between buildings the time to cross a
    // portal has to be part of the estimate.
    if (from.getBuildingId() == to.getBuildingId()) {
        return pathfinderEstimatedWalk(from, to, configurations, levelChangeTime);
    }
    return getInterBuildingHeuristic(from, to, configurations, graph, levelChangeTime);
}

double __ZLVPathfinderHelper::getSmallestLevelChangeTime(const __ZLVInternalSiteGraph& graph,
                                                         const Configurations& configurations) {
    // Starting from this large value lets the smaller configured time win in
    // pathfinderEstimatedWalk when no link changes level.
    double smallest = kNoConnectionCost;
    for (const auto& [id, from] : graph.nodes()) {
        const __ZLVInternalPosition& position = from->getPosition();
        const auto section = pathfinderSection(configurations, position.getBuildingId());
        const double walkingSpeed =
            section->getFloat(__ZLVPathfinderHelper::walkingSpeedKey()) / 60.0; // metres per second
        for (const auto& [targetId, link] : from->neighbors()) {
            const auto to = graph.getNode(targetId);
            // Skips links whose target is not in the graph and links within a level. Buildings are
            // not compared, so a crossing to another building with a different level index counts
            // too.
            if (!to || to->getPosition().getLevelIndex() == position.getLevelIndex()) {
                continue;
            }
            const double speed = link.getSpeed();
            // A ride whose ends lie apart (an escalator) also carries the rider that far.
            const double spared = position.distanceTo(to->getPosition().getPoint()) / walkingSpeed;
            // The straight walk in the estimate already covers the ride's planar length, so it is
            // taken off here. A 30 s escalator whose ends lie 14 m apart, at 1.4 metres per
            // second, spares 10 s and counts as 20 s; adding the full 30 s would estimate 40 s for
            // a 30 s ride. The floor of 0 keeps a long, quick ride from making the estimate
            // negative.
            smallest =
                std::min(smallest, std::max(0.0, getTravelCost(*from, *to, &speed, configurations) - spared));
        }
    }
    return smallest;
}

double __ZLVPathfinderHelper::getInterBuildingHeuristic(const __ZLVInternalPosition& from,
                                                        const __ZLVInternalPosition& to,
                                                        const Configurations& configurations,
                                                        const __ZLVInternalSiteGraph& graph,
                                                        double levelChangeTime) {
    double best = kNoConnectionCost;
    for (const auto& [id, portal] : graph.interBuildingPortalNodesForBuilding(from.getBuildingId())) {
        // A portal that leads only to some third building gives null and is skipped.
        const auto across = findInterBuildingPortalNeighbor(*portal, to.getBuildingId(), graph);
        if (!across) {
            continue;
        }
        // Each walk stays in its own building and uses that building's speed: 40 s to the portal,
        // 25 s from the far side and 60 s to cross make 125 s.
        const double candidate =
            pathfinderEstimatedWalk(from, portal->getPosition(), configurations, levelChangeTime) +
            pathfinderEstimatedWalk(across->getPosition(), to, configurations, levelChangeTime) +
            pathfinderCrossingTime(*portal, configurations, from.getBuildingId());
        best = std::min(best, candidate);
    }
    // Exact comparison works because best still holds the untouched constant unless a smaller
    // candidate replaced it.
    if (best != kNoConnectionCost) {
        return best;
    }
    // The way then leads through other buildings, and the stretch between the two exits is left
    // out of the sum. A building without such portals adds 999999 for its half, which ranks the
    // node far behind others but keeps the value finite.
    return getTimeToNearestInterBuildingPortal(from, configurations, graph, levelChangeTime) +
           getTimeToNearestInterBuildingPortal(to, configurations, graph, levelChangeTime);
}

std::shared_ptr<__ZLVInternalPortalNode> __ZLVPathfinderHelper::findInterBuildingPortalNeighbor(
    const __ZLVInternalPortalNode& portal, int32_t buildingId, const __ZLVInternalSiteGraph& graph) {
    for (const auto& [id, link] : portal.neighbors()) {
        const auto node = graph.getNode(id);
        // The null test comes first because a link may name an id the graph does not have, and the
        // portal test has to pass before the cast below.
        if (node && node->getPosition().getBuildingId() == buildingId && node->isPortal()) {
            auto candidate = std::static_pointer_cast<__ZLVInternalPortalNode>(node);
            if (candidate->isInterBuildingPortal()) {
                return candidate;
            }
        }
    }
    return nullptr;
}

double __ZLVPathfinderHelper::getTimeToNearestInterBuildingPortal(const __ZLVInternalPosition& position,
                                                                  const Configurations& configurations,
                                                                  const __ZLVInternalSiteGraph& graph,
                                                                  double levelChangeTime) {
    double best = kNoConnectionCost;
    for (const auto& [id, portal] : graph.interBuildingPortalNodesForBuilding(position.getBuildingId())) {
        // Walk and crossing are compared as a sum, so the closest portal need not win: 20 s of
        // walking plus 60 s to cross loses to 35 s plus 30 s.
        best = std::min(
            best, pathfinderEstimatedWalk(position, portal->getPosition(), configurations, levelChangeTime) +
                      pathfinderCrossingTime(*portal, configurations, position.getBuildingId()));
    }
    return best;
}

double __ZLVPathfinderHelper::getDistance(const __ZLVInternalPathNode& a, const __ZLVInternalPathNode& b) {
    // Two portals one above the other are 0 m apart, so a lift ride adds time to a route but no
    // length.
    return a.getPosition().distanceTo(b.getPosition().getPoint());
}

double __ZLVPathfinderHelper::getTravelTime(const __ZLVInternalPathNode& a, const __ZLVInternalPathNode& b,
                                            const Configurations& configurations) {
    const auto section = pathfinderSection(configurations, a.getPosition().getBuildingId());
    // Group ids are compared only once both nodes are known to be portals. The time comes from the
    // node being left, as in the graph search.
    if (a.isPortal() && b.isPortal() && a.getPortalGroupId() == b.getPortalGroupId()) {
        if (a.getTravelTime() > 0) {
            return a.getTravelTime();
        }
        // Path nodes are told apart by their buildings here, while getTravelCost asks the portal
        // whether it joins buildings.
        const bool sameBuilding = a.getPosition().getBuildingId() == b.getPosition().getBuildingId();
        return pathfinderMinutesToSeconds(
            section->getFloat(sameBuilding ? __ZLVPathfinderHelper::levelTransitionTimeKey()
                                           : __ZLVPathfinderHelper::facilityTransitionTimeKey()));
    }
    // Uses the configured speed for every walk, so the total can differ from the search's own cost
    // where links have other speeds.
    return getDistance(a, b) / (section->getFloat(__ZLVPathfinderHelper::walkingSpeedKey()) / 60.0);
}

double __ZLVPathfinderHelper::getPathLength(const std::vector<__ZLVInternalPathNode>& nodes) {
    double length = 0.0;
    // Starts at the second node and looks back, so an empty list or a single node gives 0.
    for (size_t i = 1; i < nodes.size(); ++i) {
        length += getDistance(nodes[i - 1], nodes[i]);
    }
    return length;
}

double __ZLVPathfinderHelper::getPathTravelTime(const std::vector<__ZLVInternalPathNode>& nodes,
                                                const Configurations& configurations) {
    double time = 0.0;
    // The order of the nodes matters: each step takes its speed and portal time from the earlier
    // node, so a reversed path can take a different time.
    for (size_t i = 1; i < nodes.size(); ++i) {
        time += getTravelTime(nodes[i - 1], nodes[i], configurations);
    }
    return time;
}

__ZLVPathfinderHelper::LineProjection __ZLVPathfinderHelper::projectPointOnLine(const __ZLVPoint& point,
                                                                                const __ZLVLine& segment,
                                                                                double scaleX,
                                                                                double scaleY) {
    const __ZLVPoint a = segment.getStart();
    const __ZLVPoint d = segment.getEnd() - a;
    const double lengthSquared = d.getX() * d.getX() + d.getY() * d.getY();
    __ZLVPoint closest = a;
    ProjectionType type = ProjectionType::Start;
    // A segment of zero length would divide by zero below; it keeps its start point and the type
    // Start.
    if (lengthSquared != 0) {
        const __ZLVPoint ap = point - a;
        // t is the position along the segment, 0 at the start and 1 at the end. For the segment
        // (0,0) to (10,0) and the point (4,3), t is 40 / 100 = 0.4 and the closest point is (4,0).
        // A negative t matches neither branch and keeps the start.
        const double t = (ap.getX() * d.getX() + ap.getY() * d.getY()) / lengthSquared;
        if (t > 1) {
            closest = segment.getEnd();
            type = ProjectionType::End;
        } else if (t >= 0) {
            closest = a + d * t;
            type = ProjectionType::Middle;
        }
    }
    // The scales affect the returned distance alone; the closest point was chosen in unscaled
    // coordinates. In the example above the distance is 3, or 6 with a scaleY of 2.
    const double dx = scaleX * (point.getX() - closest.getX());
    const double dy = scaleY * (point.getY() - closest.getY());
    return {closest, type, std::sqrt(dx * dx + dy * dy)};
}
