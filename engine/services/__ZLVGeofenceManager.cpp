#include "engine/services/__ZLVGeofenceManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVGeofenceManager::__ZLVGeofenceManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                           std::weak_ptr<__ZLVDataManager> dataManager,
                                           std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                           std::weak_ptr<__ZLVPositionManager> positionManager,
                                           std::weak_ptr<__ZLVAppStateManager> appStateManager,
                                           std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                                           std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier)
    : __ZLVManagerBase("GeofenceManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)), _configurationManager(std::move(configurationManager)),
      _positionManager(std::move(positionManager)), _appStateManager(std::move(appStateManager)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _locationDataSupplier(std::move(locationDataSupplier)) {}

__ZLVGeofenceManager::~__ZLVGeofenceManager() {
    stopQueue();
}

void __ZLVGeofenceManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("GeofenceManager initialized"); },
        [] { ZLV_LOG_WARNING("GeofenceManager already started, won't start again"); });
}

void __ZLVGeofenceManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("GeofenceManager stopped"); }, [] {});
}

void __ZLVGeofenceManager::resetCache() {
    // Nothing is cached before content is loaded.
    _queue->dispatchSync([] { ZLV_LOG_VERBOSE("GeofenceManager cache reset"); });
}
