#include "engine/services/__ZLVLocationSharingManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVLocationSharingManager::__ZLVLocationSharingManager(
    std::shared_ptr<__ZLVDataManager> dataManager, std::shared_ptr<__ZLVDataStorage> dataStorage,
    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
    std::shared_ptr<__ZLVAppStateManager> appStateManager, std::weak_ptr<__ZLVUserManager> userManager)
    : __ZLVPeriodicManagerBase("LocationSharingManager", std::chrono::seconds(10)),
      _dataManager(std::move(dataManager)), _dataStorage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)), _appStateManager(std::move(appStateManager)),
      _userManager(std::move(userManager)) {}

__ZLVLocationSharingManager::~__ZLVLocationSharingManager() {
    stopQueue();
}

void __ZLVLocationSharingManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("LocationSharingManager initialized"); },
        [] { ZLV_LOG_WARNING("LocationSharingManager already started, won't start again"); });
}

void __ZLVLocationSharingManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("LocationSharingManager stopped"); }, [] {});
}

void __ZLVLocationSharingManager::onTimerTick() {
    // The timer stays paused: this manager has no periodic work yet.
}
