/*
 * Prices single steps and estimates the remaining time for a search towards one fixed destination.
 * Both kinds of query draw on one lazily filled list of buildings: building() reads speed and
 * transition times, and buildingWithPortals() adds exits and bridges once an estimate between
 * buildings needs them. The query methods are const yet fill these mutable caches, so the first
 * question about a building does the reading and later ones reuse it.
 */
#include "engine/routing/__ZLVSearchCostModel.h"

#include <algorithm>

namespace {

double searchCostMinutesToSeconds(double minutes) {
    return minutes * 60.0;
}

} // namespace

__ZLVSearchCostModel::__ZLVSearchCostModel(const Configurations& configurations,
                                           const __ZLVInternalSiteGraph& graph,
                                           const __ZLVInternalGraphNode& destination, double levelChangeTime)
    : _configurations(configurations), _graph(graph), _destinationNode(destination),
      _destination(destination.getPosition()), _levelChangeTime(levelChangeTime) {}

__ZLVSearchCostModel::Building& __ZLVSearchCostModel::building(int32_t id) const {
    // Consecutive queries in the same building skip the scan below.
    if (_last && _last->id == id) {
        return *_last;
    }
    for (const auto& known : _buildings) {
        if (known->id == id) {
            _last = known.get();
            return *known;
        }
    }
    // Warns once here when the building has no configuration.
    const __ZLVConfiguration::Section section =
        __ZLVPathfinderHelper::getPathManagerConfiguration(_configurations, id);
    // Held by pointer so that growing the list moves no entry; _last and the references already
    // handed out depend on this.
    auto entry = std::make_unique<Building>();
    entry->id = id;
    entry->walkingSpeed = section->getFloat(__ZLVPathfinderHelper::walkingSpeedKey());
    entry->levelTransition =
        searchCostMinutesToSeconds(section->getFloat(__ZLVPathfinderHelper::levelTransitionTimeKey()));
    entry->facilityTransition =
        searchCostMinutesToSeconds(section->getFloat(__ZLVPathfinderHelper::facilityTransitionTimeKey()));
    // With a configured transition of 60 s and a smallest level change of 45 s in the graph, the
    // estimate uses 45 s.
    entry->estimatedLevelChange = std::min(entry->levelTransition, _levelChangeTime);
    _buildings.push_back(std::move(entry));
    _last = _buildings.back().get();
    return *_last;
}

const __ZLVSearchCostModel::Building& __ZLVSearchCostModel::buildingWithPortals(int32_t id) const {
    Building& entry = building(id);
    if (entry.hasPortals) {
        return entry;
    }
    // A flag rather than a test for empty lists, so a building without portals is not gathered
    // again at each estimate.
    entry.hasPortals = true;
    const int32_t destinationBuilding = _destination.getBuildingId();
    for (const auto& [portalId, portal] : _graph.interBuildingPortalNodesForBuilding(id)) {
        // A portal's own time wins when positive; zero or less falls back to the building's
        // transition time.
        const double crossing =
            portal->getTravelTime() > 0 ? portal->getTravelTime() : entry.facilityTransition;
        const __ZLVInternalPosition position = portal->getPosition();
        entry.exits.push_back(Exit{position, crossing});
        const auto across =
            __ZLVPathfinderHelper::findInterBuildingPortalNeighbor(*portal, destinationBuilding, _graph);
        if (across) {
            // May add the destination's building: `entry` stays valid, the list holds pointers.
            entry.bridges.push_back(
                Bridge{position, estimatedWalk(across->getPosition(), _destination), crossing});
        }
    }
    return entry;
}

double __ZLVSearchCostModel::travelCost(const __ZLVInternalGraphNode& from, const __ZLVInternalGraphNode& to,
                                        const double* linkSpeed) const {
    if (const __ZLVInternalPortalNode* portal = __ZLVPathfinderHelper::portalStep(from, to)) {
        if (portal->getTravelTime() > 0) {
            return portal->getTravelTime();
        }
        // The building being left supplies the default, so the two directions of one portal may
        // cost differently.
        const Building& own = building(from.getPosition().getBuildingId());
        return portal->isInterBuildingPortal() ? own.facilityTransition : own.levelTransition;
    }
    if (linkSpeed) {
        return walkCost(from.getPosition(), to.getPosition(), *linkSpeed);
    }
    const double distance = from.getPosition().distanceTo(to.getPosition().getPoint());
    // The configured speed is per minute: at 60, a 30 m step takes 30 / (60 / 60) = 30 s.
    // estimatedWalk() divides and multiplies in another order, which can round differently, so
    // merging the two formulas could break the bit-for-bit match.
    return distance / (building(from.getPosition().getBuildingId()).walkingSpeed / 60.0);
}

double __ZLVSearchCostModel::travelCost(const __ZLVInternalGraphNode& from,
                                        const __ZLVInternalGraphNode& to) const {
    const auto& links = from.neighbors();
    const auto link = links.find(to.getId());
    if (link == links.end()) {
        return travelCost(from, to, nullptr);
    }
    const double speed = link->second.getSpeed();
    return travelCost(from, to, &speed);
}

double __ZLVSearchCostModel::heuristic(const __ZLVInternalGraphNode& node) const {
    // Next to the destination the exact step cost is known, including a portal's crossing time, so
    // no estimate is needed.
    if (node.hasNeighbor(_destinationNode.getId())) {
        return travelCost(node, _destinationNode);
    }
    return heuristicWithoutLink(node);
}

double __ZLVSearchCostModel::heuristicWithoutLink(const __ZLVInternalGraphNode& node) const {
    return heuristicWithoutLink(node.getPosition());
}

double __ZLVSearchCostModel::heuristicWithoutLink(const __ZLVInternalPosition& from) const {
    if (from.getBuildingId() == _destination.getBuildingId()) {
        return estimatedWalk(from, _destination);
    }
    return interBuildingHeuristic(from);
}

double __ZLVSearchCostModel::estimatedWalk(const __ZLVInternalPosition& a,
                                           const __ZLVInternalPosition& b) const {
    const Building& own = building(a.getBuildingId());
    double time = a.distanceTo(b.getPoint()) / own.walkingSpeed * 60.0;
    // One level change is added however many levels lie between: 90 m at 60 m per minute with a 45
    // s change gives 90 + 45 = 135 s.
    if (a.getLevelIndex() != b.getLevelIndex()) {
        time += own.estimatedLevelChange;
    }
    return time;
}

double __ZLVSearchCostModel::timeToNearestExit(const __ZLVInternalPosition& position) const {
    double best = __ZLVPathfinderHelper::kNoConnectionCost;
    for (const Exit& exit : buildingWithPortals(position.getBuildingId()).exits) {
        best = std::min(best, estimatedWalk(position, exit.position) + exit.crossing);
    }
    return best;
}

double __ZLVSearchCostModel::interBuildingHeuristic(const __ZLVInternalPosition& from) const {
    double best = __ZLVPathfinderHelper::kNoConnectionCost;
    for (const Bridge& bridge : buildingWithPortals(from.getBuildingId()).bridges) {
        best = std::min(best, estimatedWalk(from, bridge.position) + bridge.walkAcross + bridge.crossing);
    }
    // The start value survives when no bridge gave a lower time, which includes a building without
    // bridges.
    if (best != __ZLVPathfinderHelper::kNoConnectionCost) {
        return best;
    }
    // Without a bridge the estimate is the way out of this building plus the way from the
    // destination to its nearest exit, leaving out the stretch between. The second part is the
    // same for every node, so it is computed once.
    if (!_hasDestinationExit) {
        _destinationExit = timeToNearestExit(_destination);
        _hasDestinationExit = true;
    }
    return timeToNearestExit(from) + _destinationExit;
}
