#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/core/ZLVUnset.h"

#include <utility>

#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVSite.h"

__ZLVSiteBuildingManager::__ZLVSiteBuildingManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                                   std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("SiteBuildingManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)) {}

__ZLVSiteBuildingManager::~__ZLVSiteBuildingManager() {
    stopQueue();
}

void __ZLVSiteBuildingManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("SiteBuildingManager initialized"); },
        [] { ZLV_LOG_VERBOSE("Already started - skipping start"); });
}

void __ZLVSiteBuildingManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("SiteBuildingManager stopped"); },
        [] { ZLV_LOG_VERBOSE("Not started - skipping stop"); });
}

void __ZLVSiteBuildingManager::resetCache() {
    _queue->dispatchSync([this] {
        _buildingToSite.clear();
        _sites.clear();
        ZLV_LOG_VERBOSE("SiteBuildingManager cache reset");
    });
}

int32_t __ZLVSiteBuildingManager::resolveSiteFromBuilding(int32_t buildingIdentifier) const {
    int32_t siteIdentifier = ZLV::kUnset;
    _queue->dispatchSync([&] {
        const auto found = _buildingToSite.find(buildingIdentifier);
        if (found != _buildingToSite.end()) {
            siteIdentifier = found->second;
        }
    });
    return siteIdentifier;
}

std::shared_ptr<__ZLVSite> __ZLVSiteBuildingManager::getSite(int32_t siteIdentifier) const {
    std::shared_ptr<__ZLVSite> site;
    _queue->dispatchSync([&] {
        const auto found = _sites.find(siteIdentifier);
        if (found != _sites.end()) {
            site = found->second;
        }
    });
    return site;
}

std::shared_ptr<__ZLVBuilding> __ZLVSiteBuildingManager::getBuilding(int32_t buildingIdentifier) const {
    std::shared_ptr<__ZLVBuilding> building;
    _queue->dispatchSync([&] {
        const auto siteFound = _buildingToSite.find(buildingIdentifier);
        if (siteFound == _buildingToSite.end()) {
            return;
        }
        const auto site = _sites.find(siteFound->second);
        if (site == _sites.end() || !site->second) {
            return;
        }
        for (const auto& candidate : site->second->getBuildings()) {
            if (candidate && candidate->getInternalIdentifier() == buildingIdentifier) {
                building = candidate;
                return;
            }
        }
    });
    return building;
}

void __ZLVSiteBuildingManager::populateLocation(__ZLVLocation& location) const {
    const std::shared_ptr<__ZLVBuilding> building = getBuilding(location.getBuildingId());
    location.setLevel(getLevel(location.getBuildingId(), location.getLevelIndex()));
    location.setBuilding(building);
    std::shared_ptr<__ZLVSite> site = building ? building->getSite() : nullptr;
    location.setSite(site ? site : getSite(location.getSiteId()));
}

std::shared_ptr<__ZLVLevel> __ZLVSiteBuildingManager::getLevel(int32_t buildingIdentifier,
                                                               int32_t levelIndex) const {
    const std::shared_ptr<__ZLVBuilding> building = getBuilding(buildingIdentifier);
    if (!building) {
        return nullptr;
    }
    // A building's levels never change once it is shared, so the scan needs no job on the queue.
    const auto levels = building->getLevels();
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        if (*level && (*level)->getIndex() == levelIndex) {
            return *level;
        }
    }
    return nullptr;
}
