#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ZLVLocation;
class ZLVLocationAware;
class ZLVPath;
class ZLVPathSession;

// Which portals routes may use, with the engine's numbers.
enum ZLVPathfindingMode : int32_t {
    ZLVPathfindingModeAll = 0,         // every portal
    ZLVPathfindingModeComfortable = 1, // only portals marked comfortable
    ZLVPathfindingModeAccessible = 2,  // only portals marked accessible
};

// What the application holds of the path manager facade. It has no delegates: a running route is
// followed through the delegates of the session that startPathSessionWithDestinations returns.
//
// THE ROUTE OPERATIONS BLOCK THE CALLING THREAD until the engine's path manager has run them on its own
// queue: with several destinations, a full route search to each of the "closestPathCalculationLimit"
// nearest (3 by default) to choose the fastest, then the route to it. That can take a noticeable time on
// a large site, so user-interface code never calls them on the main thread.
//
// Destinations are location-aware objects (locations, calculated locations, points of interest, path
// nodes); each goes to the engine as its cppLocation, in list order, an empty reference for none.
class ZLVPathManagerInterface {
public:
    using LocationList = std::vector<std::shared_ptr<ZLVLocationAware>>;

    virtual ~ZLVPathManagerInterface() = default;

    // A session guiding the user from the latest calculated location to the nearest destination; none
    // when the engine started none (not started, no position, no route: its log says why). A running
    // session is aborted first, also when this call then fails. Blocks (see above).
    virtual std::shared_ptr<ZLVPathSession>
    startPathSessionWithDestinations(const LocationList& destinations) = 0;
    // For every later route and the running session's next re-plan; a value outside the enumeration is
    // ZLVPathfindingModeAll. Returns at once.
    virtual void setCurrentMode(ZLVPathfindingMode mode) = 0;
    // The route from the latest calculated location (or from `source`) to the nearest destination; none
    // when there is none. Blocks (see above).
    virtual std::shared_ptr<ZLVPath>
    calculatePathToNearestLocationInArray(const LocationList& destinations) = 0;
    virtual std::shared_ptr<ZLVPath>
    calculatePathFromLocation(const std::shared_ptr<ZLVLocationAware>& source,
                              const LocationList& destinations) = 0;
    // A walking distance estimate in metres without routing: the geodesic distance plus, per level
    // changed, the metres walked meanwhile by the building's path-manager configuration (60 by default).
    // ZLV::kUnset for a missing location or one without valid coordinates. On the calling thread, at once.
    virtual float approximateDistanceFrom(const std::shared_ptr<ZLVLocation>& from,
                                          const std::shared_ptr<ZLVLocation>& to) const = 0;
};
