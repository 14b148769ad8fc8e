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
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("BeaconCodecManager initialized"); },
        [] { ZLV_LOG_INFO("Already started, skipping start"); });
}

void __ZLVBeaconCodecManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("BeaconCodecManager stopped"); },
        [] { ZLV_LOG_VERBOSE("Not started, skipping stop"); });
}

void __ZLVBeaconCodecManager::resetCache() {
    // Nothing is cached before content is loaded.
    _queue->dispatchSync([] { ZLV_LOG_VERBOSE("BeaconCodecManager cache reset"); });
}
