#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routing/__ZLVInternalGraphNode.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

// The step costs and the estimate of one graph search towards one destination, made once per search: each
// building's walking speed and transition times are read from its configuration the first time the search
// meets the building, and its inter-building portals (with their crossing times and, for the destination's
// building, the walk from the portal across to the destination) are gathered once, instead of at every
// step. GIVES BIT FOR BIT THE ANSWERS OF __ZLVPathfinderHelper::getTravelCost, getHeuristic AND
// getHeuristicWithoutLink for the same graph, configurations and level change time: the same operations in
// the same order, only read once.
//
// A building without a configuration takes the catalogue defaults, with one warning per search (the helper
// warns at every step).
//
// Times are seconds, distances metres of the site's local plane. The graph, the destination and the
// configurations must not change while the model is used (the graph is read while the search runs). One
// search, one thread; no lock.
class __ZLVSearchCostModel {
public:
    using Configurations = __ZLVPathfinderHelper::Configurations;

    // `levelChangeTime`: the graph's smallest level change (seconds), as the helper's estimate takes it.
    __ZLVSearchCostModel(const Configurations& configurations, const __ZLVInternalSiteGraph& graph,
                         const __ZLVInternalGraphNode& destination, double levelChangeTime);

    // As __ZLVPathfinderHelper::getTravelCost with the link's speed (metres per second), or null when
    // `from` has no link to `to`.
    double travelCost(const __ZLVInternalGraphNode& from, const __ZLVInternalGraphNode& to,
                      const double* linkSpeed) const;
    // The same, finding the link in `from`'s links.
    double travelCost(const __ZLVInternalGraphNode& from, const __ZLVInternalGraphNode& to) const;
    // The same for a step known not to be a portal step (one end is not a portal), from the two nodes'
    // positions and the link's speed.
    double walkCost(const __ZLVInternalPosition& from, const __ZLVInternalPosition& to,
                    double linkSpeed) const {
        return from.distanceTo(to.getPoint()) / linkSpeed;
    }
    // As getHeuristic towards the destination.
    double heuristic(const __ZLVInternalGraphNode& node) const;
    // As getHeuristicWithoutLink: for a node known to have no link to the destination.
    double heuristicWithoutLink(const __ZLVInternalGraphNode& node) const;
    // The same from the node's position.
    double heuristicWithoutLink(const __ZLVInternalPosition& from) const;

private:
    struct Exit {
        __ZLVInternalPosition position; // of the inter-building portal
        double crossing;                // its crossing time
    };
    struct Bridge {
        __ZLVInternalPosition position; // of the portal in the node's building
        double walkAcross;              // from the portal it links to in the destination's building
        double crossing;
    };
    struct Building {
        int32_t id;
        double walkingSpeed;         // metres per minute, as configured
        double levelTransition;      // seconds
        double facilityTransition;   // seconds
        double estimatedLevelChange; // seconds: the configured transition or levelChangeTime, the smaller
        bool hasPortals = false;     // exits and bridges gathered
        std::vector<Exit> exits;     // its inter-building portals, in the graph's order
        std::vector<Bridge> bridges; // those that link to the destination's building
    };

    // Made on first use; the reference stays valid while the model lives.
    Building& building(int32_t id) const;
    // With its portals gathered.
    const Building& buildingWithPortals(int32_t id) const;
    double estimatedWalk(const __ZLVInternalPosition& a, const __ZLVInternalPosition& b) const;
    double timeToNearestExit(const __ZLVInternalPosition& position) const;
    double interBuildingHeuristic(const __ZLVInternalPosition& from) const;

    const Configurations& _configurations;
    const __ZLVInternalSiteGraph& _graph;
    const __ZLVInternalGraphNode& _destinationNode;
    __ZLVInternalPosition _destination;
    double _levelChangeTime;
    // Met so far; a handful per site, so a list.
    mutable std::vector<std::unique_ptr<Building>> _buildings;
    mutable Building* _last = nullptr; // the one asked for last
    mutable bool _hasDestinationExit = false;
    mutable double _destinationExit = 0.0; // timeToNearestExit of the destination, once asked for
};
