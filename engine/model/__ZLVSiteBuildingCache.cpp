#include "engine/model/__ZLVSiteBuildingCache.h"

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"

__ZLVSiteBuildingCache::__ZLVSiteBuildingCache(std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager)
    : _siteBuildingManager(std::move(siteBuildingManager)) {}

std::shared_ptr<__ZLVSite> __ZLVSiteBuildingCache::getSite(int32_t siteId) {
    if (siteId == ZLV::kUnset) {
        return nullptr;
    }
    if (const auto found = _sites.find(siteId); found != _sites.end()) {
        return found->second;
    }
    auto site = _siteBuildingManager ? _siteBuildingManager->getSite(siteId) : nullptr;
    _sites.emplace(siteId, site);
    return site;
}

std::shared_ptr<__ZLVBuilding> __ZLVSiteBuildingCache::getBuilding(int32_t buildingId) {
    if (buildingId == ZLV::kUnset) {
        return nullptr;
    }
    if (const auto found = _buildings.find(buildingId); found != _buildings.end()) {
        return found->second;
    }
    auto building = _siteBuildingManager ? _siteBuildingManager->getBuilding(buildingId) : nullptr;
    _buildings.emplace(buildingId, building);
    return building;
}

std::shared_ptr<__ZLVLevel> __ZLVSiteBuildingCache::getLevel(int32_t buildingId, int32_t levelIndex) {
    if (buildingId == ZLV::kUnset || levelIndex == ZLV::kUnset) {
        return nullptr;
    }
    const auto key = std::make_pair(buildingId, levelIndex);
    if (const auto found = _levels.find(key); found != _levels.end()) {
        return found->second;
    }
    std::shared_ptr<__ZLVLevel> level;
    if (const auto building = getBuilding(buildingId)) {
        for (const auto& candidate : building->getLevels()) {
            if (candidate && candidate->getIndex() == levelIndex) {
                level = candidate;
                break;
            }
        }
    }
    _levels.emplace(key, level);
    return level;
}

int32_t __ZLVSiteBuildingCache::resolveSiteIdFromBuilding(int32_t buildingId) {
    const auto building = getBuilding(buildingId);
    const auto site = building ? building->getSite() : nullptr;
    return site ? site->getInternalIdentifier() : ZLV::kUnset;
}

__ZLVGeoPoint __ZLVSiteBuildingCache::getSiteCenter(int32_t siteId) {
    const auto site = getSite(siteId);
    return site ? site->getCenter() : __ZLVGeoPoint();
}

void __ZLVSiteBuildingCache::clear() {
    _sites.clear();
    _buildings.clear();
    _levels.clear();
}
