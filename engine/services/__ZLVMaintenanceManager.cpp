#include "engine/services/__ZLVMaintenanceManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVMaintenanceManager::__ZLVMaintenanceManager(
    std::shared_ptr<__ZLVDataManager> dataManager,
    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
    std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier,
    std::weak_ptr<__ZLVPositionManager> positionManager)
    : __ZLVPeriodicManagerBase("MaintenanceManager", std::chrono::seconds(300)),
      _dataManager(std::move(dataManager)), _configurationManager(std::move(configurationManager)),
      _locationDataSupplier(std::move(locationDataSupplier)), _positionManager(std::move(positionManager)) {}

__ZLVMaintenanceManager::~__ZLVMaintenanceManager() {
    stopQueue();
}

void __ZLVMaintenanceManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("MaintenanceManager initialized"); },
        [] { ZLV_LOG_WARNING("Maintenance manager already started, won't start again"); });
}

void __ZLVMaintenanceManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("MaintenanceManager stopped"); }, [] {});
}

void __ZLVMaintenanceManager::onTimerTick() {
    // The timer stays paused: this manager has no periodic work yet.
}
