#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/routing/__ZLVGraphManagerListener.h"
#include "engine/routing/__ZLVObstacleManagerListener.h"
#include "engine/routing/__ZLVPathManagerListener.h"
#include "engine/routing/__ZLVPathSessionListener.h"
#include "engine/routing/__ZLVPathfindingMode.h"

class __ZLVCalculatedLocation;
class __ZLVConfigurationManager;
class __ZLVGraphManager;
class __ZLVLocation;
class __ZLVLocationAware;
class __ZLVObstacleManager;
class __ZLVPath;
class __ZLVPathfinder;
class __ZLVPathSession;
class __ZLVPositionManager;
class __ZLVSiteBuildingManager;

// Finds routes between locations and runs the path session that follows the user to a destination.
//
// Keeps one pathfinder per site, built on first need (the first route of the site, or the user's first
// location in one of its buildings) and then updated in place when the site's graph, obstacles or
// configuration or the pathfinding mode change; building one is the expensive step.
//
// Concurrency: its state is touched only by jobs on the manager queue ("PathManagerQueue"): start, stop,
// startPathSession and calculatePath run there synchronously (inline when called from the queue),
// setCurrentMode is posted there, the tick runs there, and every listener callback arrives there (the
// manager registers with its own queue). getApproximateDistance runs on the caller's thread. The timer
// runs only while a path session exists; each tick re-plans it. Must be owned by a shared pointer before
// start.
class __ZLVPathManager : public __ZLVPeriodicManagerBase<__ZLVPathManager, __ZLVPathManagerListener>,
                         public __ZLVConfigurationManagerListener,
                         public __ZLVGraphManagerListener,
                         public __ZLVObstacleManagerListener,
                         public __ZLVPositionManagerListener,
                         public __ZLVPathSessionListener {
public:
    using Destinations = std::vector<std::shared_ptr<__ZLVLocationAware>>;

    __ZLVPathManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                     std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                     std::shared_ptr<__ZLVGraphManager> graphManager,
                     std::shared_ptr<__ZLVObstacleManager> obstacleManager,
                     std::weak_ptr<__ZLVPositionManager> positionManager);
    ~__ZLVPathManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing. Start registers with the configuration, graph, obstacle and position managers; stop
    // leaves them, aborts the path session and pauses the timer.
    void start();
    void stop();

    // Re-plans the current path session.
    void onTimerTick() override;

    // A session following the user (from the last calculated location) to the destination of `destinations`
    // with the shortest route; empty (with a warning) when not started or no route is found. A running
    // session is aborted first.
    std::shared_ptr<__ZLVPathSession> startPathSession(const Destinations& destinations);
    // A route from the last calculated location (or from `source`) to the destination with the shortest
    // travel time among the "closestPathCalculationLimit" nearest by approximate distance (destinations of
    // another site than the source's are not considered when there are several); empty, with a warning,
    // when there is none.
    std::shared_ptr<__ZLVPath> calculatePath(const Destinations& destinations);
    std::shared_ptr<__ZLVPath> calculatePath(const std::shared_ptr<__ZLVLocationAware>& source,
                                             const Destinations& destinations);
    // Posted; applies to every pathfinder, now and later.
    void setCurrentMode(__ZLVPathfindingMode mode);

    // A walking distance estimate without routing, in metres: the geodesic distance between the two
    // points plus, per level change, the distance walked in the time one takes (typicalLevelTransitionTime
    // minutes x typicalWalkingSpeed metres per minute of the building's "PathManager" section). Within one
    // building the level difference counts; otherwise each location counts its way to level 0 of its own
    // building (nothing without building or level). ZLV::kUnsetReal, with a warning, when either location
    // has no valid point. Runs on the caller's thread. Virtual so that tests can stand in distances.
    virtual double getApproximateDistance(const __ZLVLocation& first, const __ZLVLocation& second) const;

    void onConfigurationManagerChangedConfiguration() override;
    void onGraphManagerChangedGraphForSite(std::shared_ptr<__ZLVSite> site) override;
    void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__ZLVSite> site) override;
    void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) override;
    void onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession> session,
                                   __ZLVPathSessionState state) override;

protected:
    // The site's pathfinder from its graph, obstacles and configurations; empty, with a warning, when the
    // site or its centre is missing. Virtual so that tests can stand in a pathfinder built from fixtures.
    virtual std::shared_ptr<__ZLVPathfinder> createPathfinder(int32_t siteId);

private:
    std::shared_ptr<__ZLVPathfinder> getPathfinder(int32_t siteId);
    std::shared_ptr<__ZLVLocationAware>
    getClosestDestination(const std::shared_ptr<__ZLVLocationAware>& source,
                          const Destinations& destinations);
    std::shared_ptr<__ZLVPath> findPath(const std::shared_ptr<__ZLVPathfinder>& pathfinder,
                                        const std::shared_ptr<__ZLVLocationAware>& source,
                                        const std::shared_ptr<__ZLVLocationAware>& destination) const;
    void configureForLocation(const __ZLVLocation& location);
    void advertiseStartedPathSession(const std::shared_ptr<__ZLVPathSession>& session);
    // Leaves the current session's listeners, aborts and releases it.
    void endPathSession();
    void pauseTimerIfRunning();
    void resumeTimerIfPaused();

    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::shared_ptr<__ZLVGraphManager> _graphManager;
    std::shared_ptr<__ZLVObstacleManager> _obstacleManager;
    std::weak_ptr<__ZLVPositionManager> _positionManager;
    // The fields below are the manager queue's.
    std::unordered_map<int32_t, std::shared_ptr<__ZLVPathfinder>> _pathfinders; // by site; never removed
    std::shared_ptr<__ZLVPathSession> _pathSession;                             // at most one
    __ZLVPathfindingMode _currentMode = __ZLVPathfindingMode::All;
    std::shared_ptr<__ZLVCalculatedLocation> _lastCalculatedLocation;
};
