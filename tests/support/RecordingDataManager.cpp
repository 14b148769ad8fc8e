/*
 * Keeps what it is asked for in vectors under one mutex and hands out copies, so a test may read
 * them while other threads still add to them. No content is loaded here: a test sends the
 * end-of-processing event itself through announceEndProcessing, which reads none of the recorded
 * state.
 */
#include "support/RecordingDataManager.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/model/__ZLVSite.h"

void RecordingDataManager::onBuildingChanged(int32_t buildingIdentifier) {
    std::function<void(int32_t)> hook;
    {
        std::lock_guard lock(_mutex);
        _buildingsAsked.push_back(buildingIdentifier);
        hook = _hook;
    }
    // Runs on a copy of the hook and outside the lock, so the hook may itself call
    // buildingsAsked() or setOnBuildingChanged(); with the mutex held that would deadlock. The
    // building is already recorded by then.
    if (hook) {
        hook(buildingIdentifier);
    }
}

std::vector<int32_t> RecordingDataManager::buildingsAsked() const {
    std::lock_guard lock(_mutex);
    return _buildingsAsked;
}

void RecordingDataManager::loadDataForSite(int32_t siteIdentifier, bool respectCachePolicy) {
    std::lock_guard lock(_mutex);
    _sitesLoaded.emplace_back(siteIdentifier, respectCachePolicy);
}

std::vector<std::pair<int32_t, bool>> RecordingDataManager::sitesLoaded() const {
    std::lock_guard lock(_mutex);
    return _sitesLoaded;
}

void RecordingDataManager::setOnBuildingChanged(std::function<void(int32_t)> hook) {
    std::lock_guard lock(_mutex);
    _hook = std::move(hook);
}

void RecordingDataManager::announceEndProcessing(int32_t siteIdentifier, __ZLVDataType dataType,
                                                 bool successful) {
    auto site = std::make_shared<__ZLVSite>(siteIdentifier, "", "");
    std::vector<std::string> messages;
    if (!successful) {
        messages.push_back("err_json_format [OK (200)]");
    }
    // Captures by value, since a listener's queue may run this after the function has returned.
    advertiseToAllListeners([=](const std::shared_ptr<__ZLVDataManagerListener>& listener) {
        listener->onDataManagerEndProcessingDataForSite(site, dataType, true, successful, messages);
    });
}
