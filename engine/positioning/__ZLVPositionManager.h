#pragma once

#include <memory>
#include <mutex>

#include "ar/engine/__ZLVARControllerListener.h"
#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"

class __ZLVAppStateManager;
class __ZLVConfigurationManager;
class __ZLVGraphManager;
class __ZLVLocationDataSupplier;
class __ZLVObstacleManager;
class __ZLVSensorDataSupplier;
class __ZLVSiteBuildingManager;

// Turns beacon, satellite and motion input into calculated locations and publishes them to its
// listeners; follows the augmented-reality controller as one of its listeners.
//
// Concurrency: its state is touched only by jobs on the manager queue ("PositionManagerQueue").
class __ZLVPositionManager
    : public __ZLVPeriodicManagerBase<__ZLVPositionManager, __ZLVPositionManagerListener>,
      public __ZLVARControllerListener {
public:
    __ZLVPositionManager(std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier,
                         std::weak_ptr<__ZLVSensorDataSupplier> sensorDataSupplier,
                         std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                         std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                         std::shared_ptr<__ZLVAppStateManager> appStateManager,
                         std::shared_ptr<__ZLVObstacleManager> obstacleManager,
                         std::shared_ptr<__ZLVGraphManager> graphManager);
    ~__ZLVPositionManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing.
    void start();
    void stop();

    void onTimerTick() override;

    // A copy of the current calculated location, taken under `_locationMutex` without waiting on the
    // manager queue; every field unset until a position has been published.
    virtual __ZLVCalculatedLocation getCurrentCalculatedLocation() const;
    // A copy of the last valid calculated location, taken under `_lastValidLocationMutex` without waiting
    // on the manager queue; every field unset before the first valid position.
    virtual __ZLVCalculatedLocation getLastValidCalculatedLocation() const;

private:
    std::weak_ptr<__ZLVLocationDataSupplier> _locationDataSupplier;
    std::weak_ptr<__ZLVSensorDataSupplier> _sensorDataSupplier;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVAppStateManager> _appStateManager;
    std::shared_ptr<__ZLVObstacleManager> _obstacleManager;
    std::shared_ptr<__ZLVGraphManager> _graphManager;

    // Guards `_currentCalculatedLocation`, which other managers read from their own threads.
    mutable std::mutex _locationMutex;
    __ZLVCalculatedLocation _currentCalculatedLocation;
    // Guards `_lastValidCalculatedLocation`, read from other threads as the current one is.
    mutable std::mutex _lastValidLocationMutex;
    __ZLVCalculatedLocation _lastValidCalculatedLocation;
};
