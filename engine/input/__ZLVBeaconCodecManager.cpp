#include "engine/input/__ZLVBeaconCodecManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVBeaconCodecManager::__ZLVBeaconCodecManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                                 std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("BeaconManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)) {}

__ZLVBeaconCodecManager::~__ZLVBeaconCodecManager() {
    stopQueue();
}

void __ZLVBeaconCodecManager::start() {
    queue_->dispatchSync([this] {
        if (_isStarted) {
            ZLV_LOG_INFO("Already started, skipping start");
            return;
        }
        _isStarted = true;
        ZLV_LOG_VERBOSE("BeaconCodecManager initialized");
    });
}

void __ZLVBeaconCodecManager::stop() {
    queue_->dispatchSync([this] {
        if (!_isStarted) {
            ZLV_LOG_VERBOSE("Not started, skipping stop");
            return;
        }
        _isStarted = false;
        ZLV_LOG_VERBOSE("BeaconCodecManager stopped");
    });
}

void __ZLVBeaconCodecManager::resetCache() {
    // Nothing is cached before content is loaded.
    queue_->dispatchSync([] {});
}
