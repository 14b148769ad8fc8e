#include "engine/services/__ZLVAnalyticsManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVAnalyticsManager::__ZLVAnalyticsManager(std::shared_ptr<__ZLVDataManager> dataManager,
                                             std::shared_ptr<__ZLVDataStorage> dataStorage,
                                             std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                             std::shared_ptr<__ZLVAppStateManager> appStateManager,
                                             std::shared_ptr<__ZLVPathManager> pathManager,
                                             std::shared_ptr<__ZLVPoiManager> poiManager,
                                             std::shared_ptr<__ZLVGeofenceManager> geofenceManager,
                                             std::shared_ptr<__ZLVPositionManager> positionManager)
    : __ZLVPeriodicManagerBase("AnalyticsManager", std::chrono::seconds(300)),
      _dataManager(std::move(dataManager)), _dataStorage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)), _appStateManager(std::move(appStateManager)),
      _pathManager(std::move(pathManager)), _poiManager(std::move(poiManager)),
      _geofenceManager(std::move(geofenceManager)), _positionManager(std::move(positionManager)) {}

__ZLVAnalyticsManager::~__ZLVAnalyticsManager() {
    stopQueue();
}

void __ZLVAnalyticsManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("AnalyticsManager initialized"); },
        [] { ZLV_LOG_WARNING("Analytics manager already started, skipping start"); });
}

void __ZLVAnalyticsManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("AnalyticsManager stopped"); },
        [] { ZLV_LOG_VERBOSE("Not started, skipping stop"); });
}

void __ZLVAnalyticsManager::onTimerTick() {
    // The timer stays paused: this manager has no periodic work yet.
}
