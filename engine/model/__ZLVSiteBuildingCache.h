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

// The site-building manager's answers kept beside a caller that asks the same questions very often
// (the position manager). A miss asks the manager once (one synchronous job on its queue) and keeps the
// answer, an empty one included, until clear: the cache never checks whether the manager's data
// changed, so its owner clears it when the manager tells it so. ZLV::kUnset identifiers are answered
// empty at once, without asking and without an entry.
//
// Concurrency: no lock. One thread at a time (the owner's serial queue), clear included.
class __ZLVSiteBuildingCache {
public:
    // The manager is held for the cache's whole life.
    explicit __ZLVSiteBuildingCache(std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager);

    std::shared_ptr<__ZLVSite> getSite(int32_t siteIdentifier);
    std::shared_ptr<__ZLVBuilding> getBuilding(int32_t buildingIdentifier);
    std::shared_ptr<__ZLVLevel> getLevel(int32_t buildingIdentifier, int32_t levelIndex);
    // The site the cached building links to (not the manager's building-to-site table); ZLV::kUnset
    // when the building is not known or its site object is gone.
    int32_t resolveSiteIdFromBuilding(int32_t buildingIdentifier);
    // A copy of the site's centre; the unset point when the site is not known or its centre was never
    // computed.
    __ZLVGeoPoint getSiteCenter(int32_t siteIdentifier);
    // Forgets every answer; the next lookup of each key asks the manager again.
    void clear();

private:
    const std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::unordered_map<int32_t, std::shared_ptr<__ZLVSite>> _sites;
    std::unordered_map<int32_t, std::shared_ptr<__ZLVBuilding>> _buildings;
    // (building identifier, level index) -> level.
    std::map<std::pair<int32_t, int32_t>, std::shared_ptr<__ZLVLevel>> _levels;
};
