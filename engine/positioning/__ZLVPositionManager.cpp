#include "engine/positioning/__ZLVPositionManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVPositionManager::__ZLVPositionManager(std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier,
                                           std::weak_ptr<__ZLVSensorDataSupplier> sensorDataSupplier,
                                           std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                                           std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                           std::shared_ptr<__ZLVAppStateManager> appStateManager,
                                           std::shared_ptr<__ZLVObstacleManager> obstacleManager,
                                           std::shared_ptr<__ZLVGraphManager> graphManager)
    : __ZLVPeriodicManagerBase("PositionManager", std::chrono::seconds(1)),
      _locationDataSupplier(std::move(locationDataSupplier)),
      _sensorDataSupplier(std::move(sensorDataSupplier)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _configurationManager(std::move(configurationManager)), _appStateManager(std::move(appStateManager)),
      _obstacleManager(std::move(obstacleManager)), _graphManager(std::move(graphManager)) {}

__ZLVPositionManager::~__ZLVPositionManager() {
    stopQueue();
}

void __ZLVPositionManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("PositionManager initialized"); },
        [] { ZLV_LOG_WARNING("PositionManager already started, won't start again"); });
}

void __ZLVPositionManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("PositionManager stopped"); }, [] {});
}

void __ZLVPositionManager::onTimerTick() {
    // The timer stays paused: this manager has no periodic work yet.
}

__ZLVCalculatedLocation __ZLVPositionManager::getCurrentCalculatedLocation() const {
    std::lock_guard lock(_locationMutex);
    return _currentCalculatedLocation;
}

__ZLVCalculatedLocation __ZLVPositionManager::getLastValidCalculatedLocation() const {
    std::lock_guard lock(_lastValidLocationMutex);
    return _lastValidCalculatedLocation;
}
