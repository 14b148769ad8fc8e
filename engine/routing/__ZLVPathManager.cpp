#include "engine/routing/__ZLVPathManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVPathManager::__ZLVPathManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                   std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                                   std::shared_ptr<__ZLVGraphManager> graphManager,
                                   std::shared_ptr<__ZLVObstacleManager> obstacleManager,
                                   std::weak_ptr<__ZLVPositionManager> positionManager)
    : __ZLVPeriodicManagerBase("PathManager", std::chrono::milliseconds(250)),
      _configurationManager(std::move(configurationManager)),
      _siteBuildingManager(std::move(siteBuildingManager)), _graphManager(std::move(graphManager)),
      _obstacleManager(std::move(obstacleManager)), _positionManager(std::move(positionManager)) {}

__ZLVPathManager::~__ZLVPathManager() {
    stopQueue();
}

void __ZLVPathManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("PathManager initialized"); },
        [] { ZLV_LOG_WARNING("PathManager already started, won't start again"); });
}

void __ZLVPathManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("PathManager stopped"); }, [] {});
}

void __ZLVPathManager::onTimerTick() {
    // The timer stays paused: this manager has no periodic work yet.
}
