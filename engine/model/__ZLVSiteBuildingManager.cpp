#include "engine/model/__ZLVSiteBuildingManager.h"

#include <utility>

#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"

__ZLVSiteBuildingManager::__ZLVSiteBuildingManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                                   std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("SiteBuildingManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)) {}

__ZLVSiteBuildingManager::~__ZLVSiteBuildingManager() {
    stopQueue();
}

void __ZLVSiteBuildingManager::start() {
    queue_->dispatchSync([this] {
        if (_isStarted) {
            ZLV_LOG_VERBOSE("Already started - skipping start");
            return;
        }
        _isStarted = true;
    });
}

void __ZLVSiteBuildingManager::stop() {
    queue_->dispatchSync([this] {
        if (!_isStarted) {
            ZLV_LOG_VERBOSE("Not started - skipping stop");
            return;
        }
        _isStarted = false;
    });
}

void __ZLVSiteBuildingManager::resetCache() {
    queue_->dispatchSync([this] {
        _buildingToSite.clear();
        _sites.clear();
    });
}

int32_t __ZLVSiteBuildingManager::resolveSiteFromBuilding(int32_t buildingIdentifier) const {
    int32_t siteIdentifier = -999999;
    queue_->dispatchSync([&] {
        const auto found = _buildingToSite.find(buildingIdentifier);
        if (found != _buildingToSite.end()) {
            siteIdentifier = found->second;
        }
    });
    return siteIdentifier;
}

std::shared_ptr<__ZLVSite> __ZLVSiteBuildingManager::getSite(int32_t siteIdentifier) const {
    std::shared_ptr<__ZLVSite> site;
    queue_->dispatchSync([&] {
        const auto found = _sites.find(siteIdentifier);
        if (found != _sites.end()) {
            site = found->second;
        }
    });
    return site;
}
