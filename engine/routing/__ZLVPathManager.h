#pragma once

#include <memory>

#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/routing/__ZLVPathManagerListener.h"

class __ZLVConfigurationManager;
class __ZLVGraphManager;
class __ZLVLocation;
class __ZLVObstacleManager;
class __ZLVPositionManager;
class __ZLVSiteBuildingManager;

// Finds routes between locations and runs the path session that follows the user to a destination.
//
// Concurrency: its state is touched only by jobs on the manager queue ("PathManagerQueue").
class __ZLVPathManager : public __ZLVPeriodicManagerBase<__ZLVPathManager, __ZLVPathManagerListener> {
public:
    __ZLVPathManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                     std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                     std::shared_ptr<__ZLVGraphManager> graphManager,
                     std::shared_ptr<__ZLVObstacleManager> obstacleManager,
                     std::weak_ptr<__ZLVPositionManager> positionManager);
    ~__ZLVPathManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing.
    void start();
    void stop();

    void onTimerTick() override;

    // A walking distance estimate without routing, in metres: the geodesic distance between the two
    // points plus, per level change, the distance walked in the time one takes (typicalLevelTransitionTime
    // minutes x typicalWalkingSpeed metres per minute of the building's "PathManager" section). Within one
    // building the level difference counts; otherwise each location counts its way to level 0 of its own
    // building (nothing without building or level). ZLV::kUnsetReal, with a warning, when either location
    // has no valid point. Runs on the caller's thread. Virtual so that tests can stand in distances.
    virtual double getApproximateDistance(const __ZLVLocation& first, const __ZLVLocation& second) const;

private:
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::shared_ptr<__ZLVGraphManager> _graphManager;
    std::shared_ptr<__ZLVObstacleManager> _obstacleManager;
    std::weak_ptr<__ZLVPositionManager> _positionManager;
};
