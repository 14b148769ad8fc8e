/*
 * Builds the codec list from storage and hands out copies of it. Start, resetCache and a finished
 * content step all run loadCodecs and then advertiseCodecsUpdated in one job on the manager queue,
 * so the new list is in place before listeners hear of it. That queue is the only guard of the
 * list, so new code that reads or replaces it has to run there too.
 */
#include "engine/input/__ZLVBeaconCodecManager.h"

#include <utility>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/__ZLVBeaconCodecInterface.h"
#include "engine/input/__ZLVJsonBeaconCodec.h"

__ZLVBeaconCodecManager::__ZLVBeaconCodecManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                                 std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("BeaconManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)) {}

__ZLVBeaconCodecManager::~__ZLVBeaconCodecManager() {
    // Jobs on the queue use this object, so the queue is stopped here, while the list and the
    // storage pointer still exist; the base destructor runs only after they are gone.
    stopQueue();
}

__ZLVBeaconCodecManager::Codecs __ZLVBeaconCodecManager::getCodecs() const {
    Codecs codecs;
    // The copy is made inside the job so that it cannot overlap a rebuild; the call waits for the
    // job, which keeps the captured local valid.
    _queue->dispatchSync([&] { codecs = _codecs; });
    return codecs;
}

void __ZLVBeaconCodecManager::start() {
    setFollowing(
        true, _dataManager,
        [this] {
            loadCodecs();
            advertiseCodecsUpdated();
            ZLV_LOG_VERBOSE("BeaconCodecManager initialized");
        },
        [] { ZLV_LOG_INFO("Already started, skipping start"); });
}

void __ZLVBeaconCodecManager::stop() {
    setFollowing(
        false, _dataManager, [] { ZLV_LOG_VERBOSE("BeaconCodecManager stopped"); },
        [] { ZLV_LOG_VERBOSE("Not started, skipping stop"); });
}

void __ZLVBeaconCodecManager::resetCache() {
    _queue->dispatchSync([this] {
        ZLV_LOG_VERBOSE("BeaconCodecManager cache reset");
        loadCodecs();
        advertiseCodecsUpdated();
    });
}

void __ZLVBeaconCodecManager::advertiseCodecsUpdated() {
    advertiseToAllListeners([](const std::shared_ptr<__ZLVBeaconCodecManagerListener>& listener) {
        listener->onBeaconCodecManagerUpdatedCodecs();
    });
}

void __ZLVBeaconCodecManager::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> /*site*/, __ZLVDataType dataType, bool /*dataFromOnline*/, bool isSuccessful,
    const std::vector<std::string>& /*errorMessages*/) {
    // A failed step leaves the list as it was and advertises nothing.
    if (!isSuccessful || (dataType != __ZLVDataType::Beacons && dataType != __ZLVDataType::Codec)) {
        return;
    }
    // Arrives as a job on the manager queue, where this runs at once.
    _queue->dispatchSync([this] {
        loadCodecs();
        advertiseCodecsUpdated();
    });
}

void __ZLVBeaconCodecManager::loadCodecs() {
    Codecs codecs;
    // The conditional yields a temporary list that lives as long as the loop, so moving entries
    // out of it does not touch the stored list. Without storage it is empty and the fallback below
    // applies.
    for (auto& codec : _dataStorage ? _dataStorage->getBeaconCodecs() : Codecs()) {
        // An empty entry of the stored list decodes nothing and would only be dereferenced.
        if (!codec) {
            continue;
        }
        if (codec->getSerializedType() == __ZLVSerializedType::JsonBeaconCodec) {
            codecs.push_back(std::make_shared<__ZLVJsonBeaconCodec>(_dataStorage));
        } else {
            codecs.push_back(std::move(codec));
        }
    }
    if (codecs.empty()) {
        codecs.push_back(std::make_shared<__ZLVJsonBeaconCodec>(_dataStorage));
    }
    // Replaced in one move at the end; lists handed out earlier keep their own codecs alive
    // through the shared pointers.
    _codecs = std::move(codecs);
}
