#include "engine/services/__ZLVAppStateManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVAppStateManager::__ZLVAppStateManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager)
    : __ZLVManagerBase("AppStateManager"), _configurationManager(std::move(configurationManager)) {}

__ZLVAppStateManager::~__ZLVAppStateManager() {
    stopQueue();
}

void __ZLVAppStateManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("AppStateManager initialized"); },
        [] { ZLV_LOG_INFO("Already started, skipping start"); });
}

void __ZLVAppStateManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("AppStateManager stopped"); },
        [] { ZLV_LOG_VERBOSE("Not started, skipping stop"); });
}
