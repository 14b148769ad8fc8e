#include "engine/services/__ZLVAppStateManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVAppStateManager::__ZLVAppStateManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager)
    : __ZLVManagerBase("AppStateManager"), _configurationManager(std::move(configurationManager)) {}

__ZLVAppStateManager::~__ZLVAppStateManager() {
    stopQueue();
}

void __ZLVAppStateManager::start() {
    queue_->dispatchSync([this] {
        if (_isStarted) {
            ZLV_LOG_INFO("Already started, skipping start");
            return;
        }
        _isStarted = true;
        ZLV_LOG_VERBOSE("AppStateManager initialized");
    });
}

void __ZLVAppStateManager::stop() {
    queue_->dispatchSync([this] {
        if (!_isStarted) {
            ZLV_LOG_VERBOSE("Not started, skipping stop");
            return;
        }
        _isStarted = false;
        ZLV_LOG_VERBOSE("AppStateManager stopped");
    });
}
