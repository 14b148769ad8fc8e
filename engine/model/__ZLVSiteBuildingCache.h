#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/model/__ZLVGeoPoint.h"

class __ZLVBuilding;
class __ZLVLevel;
class __ZLVSite;
class __ZLVSiteBuildingManager;

// The site-building manager's answers kept beside a caller that asks the same questions many times a
// second (the position manager). Each miss costs one synchronous job on the manager's queue; hits and
// recorded misses are a local map search.
//
// An entry, once made, stays until clear: an empty entry records that the manager had no answer, and
// the cache never notices that the manager's data changed. Its owner clears it on the manager's change
// notification.
//
// Not locked: every call, clear included, comes from the owner's one serial queue. The manager may be
// empty: then every lookup answers empty.
class __ZLVSiteBuildingCache {
public:
    explicit __ZLVSiteBuildingCache(std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager);

    // Empty for ZLV::kUnset (nothing asked, nothing stored) and for identifiers the manager does not know.
    std::shared_ptr<__ZLVSite> getSite(int32_t siteId);
    std::shared_ptr<__ZLVBuilding> getBuilding(int32_t buildingId);
    // The building's level of that index; empty when either number is ZLV::kUnset or nothing matches.
    std::shared_ptr<__ZLVLevel> getLevel(int32_t buildingId, int32_t levelIndex);
    // The identifier of the site the building links to; ZLV::kUnset when the building is unknown or its
    // site is gone.
    int32_t resolveSiteIdFromBuilding(int32_t buildingId);
    // The site's centre; the unset point when the site is unknown.
    __ZLVGeoPoint getSiteCenter(int32_t siteId);
    void clear();

private:
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::unordered_map<int32_t, std::shared_ptr<__ZLVSite>> _sites;
    std::unordered_map<int32_t, std::shared_ptr<__ZLVBuilding>> _buildings;
    // Keyed by (building identifier, level index).
    std::map<std::pair<int32_t, int32_t>, std::shared_ptr<__ZLVLevel>> _levels;
};
