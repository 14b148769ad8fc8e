#pragma once

// Walks along the routes the library itself finds over the sample mall: between two places (points of
// interest named by title, or two locations with levels) the walker follows, node after node, the drawn
// route of __ZLVPathfinder over sample_mall::routing(), in the pathfinding mode asked for, climbing its
// stairs and riding its lifts (Mall::routeWalk). Places without a route give no walk and say why.
//
// The pathfinder works about the site's centre, the walk about the Mall's reference: route nodes are
// carried over through their geographic points. One RouteWalks serves one thread at a time; it reads the
// mall's content once, at construction (throws when a reader refuses it), and refers to `mall`, which
// must outlive it.

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "engine/routing/__ZLVPathfindingMode.h"
#include "tools/walk-simulator/SampleMall.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace walk_simulator {

// A walk along a route, or why there is none.
struct RouteWalk {
    bool found = false;
    std::string reason; // set when nothing was found
    Walk walk;
    // The pathfinder's route, about the routing's centre (sample_mall::Routing::centre).
    std::shared_ptr<__ZLVInternalPath> route;
};

class RouteWalks {
public:
    explicit RouteWalks(const Mall& mall, const std::string& folder = sample_mall::defaultContentFolder())
        : _mall(mall), _routing(sample_mall::routing(folder)),
          _pathfinder(std::make_unique<__ZLVPathfinder>(
              _routing.graph, _routing.obstacles, _routing.configurations, __ZLVPathfindingMode::All,
              std::make_shared<sample_mall::Buildings>(_routing.site))) {}

    const sample_mall::Routing& routing() const { return _routing; }

    // From the point of interest titled `from` to the one titled `to`.
    RouteWalk walk(uint32_t seed, const std::string& from, const std::string& to,
                   __ZLVPathfindingMode mode = __ZLVPathfindingMode::All, const Sensors& sensors = {}) {
        __ZLVLocation source;
        __ZLVLocation destination;
        try {
            source = _routing.locationOf(from);
            destination = _routing.locationOf(to);
        } catch (const std::exception& error) {
            return refused(error.what());
        }
        return walk(seed, source, destination, mode, sensors);
    }

    // Between two locations of the mall's building, each on its level.
    RouteWalk walk(uint32_t seed, const __ZLVLocation& from, const __ZLVLocation& to,
                   __ZLVPathfindingMode mode = __ZLVPathfindingMode::All, const Sensors& sensors = {}) {
        const auto route = findRoute(from, to, mode);
        if (!route) {
            return refused("no route from level " + std::to_string(from.getLevelIndex()) + " to level " +
                           std::to_string(to.getLevelIndex()) + " in pathfinding mode " +
                           std::to_string(static_cast<int32_t>(mode)));
        }
        const auto nodes = route->getNodes();
        std::vector<RouteNode> walked;
        for (const __ZLVInternalPathNode& node : nodes) {
            const __ZLVLocation location = node.getPosition().toLocation(_routing.centre);
            const std::string& type = node.getTypeCode();
            const bool lift =
                type.find("lift") != std::string::npos || type.find("elevator") != std::string::npos;
            walked.push_back(
                {__ZLVConversionHelper::toInternalCoordinates(location.getGeoPoint(), _mall.reference()),
                 node.getPosition().getLevelIndex(), node.isPortal(),
                 lift ? PortalKind::Lift : PortalKind::Stairs});
        }
        if (walked.size() < 2 || __ZLVPathfinderHelper::getPathLength(nodes) <= 0.0) {
            return refused("the route has no length: the two places are one");
        }
        RouteWalk result;
        result.found = true;
        result.walk = _mall.routeWalk(seed, walked, sensors);
        result.route = route;
        return result;
    }

    // A seed picks two points of interest on different levels with a route between them (the first such
    // pair of its draws, at most 100 tries).
    RouteWalk seededWalk(uint32_t seed, __ZLVPathfindingMode mode = __ZLVPathfindingMode::All,
                         const Sensors& sensors = {}) {
        std::mt19937 random(seed ^ 0x9e3779b9u);
        const auto& pois = _routing.pois;
        if (pois.size() < 2) {
            return refused("the mall has fewer than two points of interest");
        }
        std::uniform_int_distribution<size_t> pick(0, pois.size() - 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const __ZLVLocation from = pois[pick(random)].getLocation();
            const __ZLVLocation to = pois[pick(random)].getLocation();
            if (from.getLevelIndex() == to.getLevelIndex()) {
                continue;
            }
            RouteWalk result = walk(seed, from, to, mode, sensors);
            if (result.found) {
                return result;
            }
        }
        return refused(
            "no two points of interest on different levels with a route between them in 100 tries");
    }

private:
    static RouteWalk refused(const std::string& reason) {
        RouteWalk result;
        result.reason = reason;
        return result;
    }

    std::shared_ptr<__ZLVInternalPath> findRoute(const __ZLVLocation& from, const __ZLVLocation& to,
                                                 __ZLVPathfindingMode mode) {
        _pathfinder->setPathfindingMode(mode);
        return _pathfinder->findPath(__ZLVInternalPosition::fromLocation(from, _routing.centre),
                                     __ZLVInternalPosition::fromLocation(to, _routing.centre),
                                     ZLV::kUnsetReal, __ZLVTime::now());
    }

    const Mall& _mall;
    sample_mall::Routing _routing;
    std::unique_ptr<__ZLVPathfinder> _pathfinder;
};

} // namespace walk_simulator
