/*
 * Answers repeated site, building and level lookups from three maps, one for each kind, going to
 * the site-building manager only when a key has no entry yet. The site of a building and the
 * centre of a site are worked out on top of those lookups, so they fill and reuse the same
 * entries.
 */
#include "engine/model/__ZLVSiteBuildingCache.h"

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"

__ZLVSiteBuildingCache::__ZLVSiteBuildingCache(std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager)
    : _siteBuildingManager(std::move(siteBuildingManager)) {}

std::shared_ptr<__ZLVSite> __ZLVSiteBuildingCache::getSite(int32_t siteIdentifier) {
    if (siteIdentifier == ZLV::kUnset || !_siteBuildingManager) {
        return nullptr;
    }
    const auto [position, inserted] = _sites.try_emplace(siteIdentifier);
    // The test is on insertion, not on the pointer: an entry holding an empty pointer is a
    // remembered "not known", and testing the pointer would ask the manager again each time.
    if (inserted) {
        position->second = _siteBuildingManager->getSite(siteIdentifier);
    }
    return position->second;
}

std::shared_ptr<__ZLVBuilding> __ZLVSiteBuildingCache::getBuilding(int32_t buildingIdentifier) {
    if (buildingIdentifier == ZLV::kUnset || !_siteBuildingManager) {
        return nullptr;
    }
    const auto [position, inserted] = _buildings.try_emplace(buildingIdentifier);
    if (inserted) {
        position->second = _siteBuildingManager->getBuilding(buildingIdentifier);
    }
    return position->second;
}

std::shared_ptr<__ZLVLevel> __ZLVSiteBuildingCache::getLevel(int32_t buildingIdentifier, int32_t levelIndex) {
    if (buildingIdentifier == ZLV::kUnset || levelIndex == ZLV::kUnset || !_siteBuildingManager) {
        return nullptr;
    }
    // The pair keeps equal level indexes of different buildings apart: level 2 of building 7 is
    // {7, 2}, that of building 8 is {8, 2}.
    const auto [position, inserted] = _levels.try_emplace({buildingIdentifier, levelIndex});
    if (inserted) {
        position->second = _siteBuildingManager->getLevel(buildingIdentifier, levelIndex);
    }
    return position->second;
}

int32_t __ZLVSiteBuildingCache::resolveSiteIdFromBuilding(int32_t buildingIdentifier) {
    const std::shared_ptr<__ZLVBuilding> building = getBuilding(buildingIdentifier);
    const std::shared_ptr<__ZLVSite> site = building ? building->getSite() : nullptr;
    return site ? site->getInternalIdentifier() : ZLV::kUnset;
}

__ZLVGeoPoint __ZLVSiteBuildingCache::getSiteCenter(int32_t siteIdentifier) {
    const std::shared_ptr<__ZLVSite> site = getSite(siteIdentifier);
    return site ? site->getCenter() : __ZLVGeoPoint(ZLV::kUnsetReal, ZLV::kUnsetReal);
}

void __ZLVSiteBuildingCache::clear() {
    // All three go together, since a building kept from before a rebuild would still lead to its
    // earlier site object.
    _sites.clear();
    _buildings.clear();
    _levels.clear();
}
