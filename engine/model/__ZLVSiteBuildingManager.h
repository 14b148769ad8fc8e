#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/model/__ZLVSiteBuildingManagerListener.h"

class __ZLVBuilding;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVLocation;
class __ZLVLevel;
class __ZLVSite;

// The engine's index of sites and their buildings: answers which site a building belongs to and
// hands out sites by identifier.
//
// Concurrency: the tables are touched only by jobs on the manager queue ("SiteBuildingManagerQueue");
// every lookup runs as one synchronous job there. The manager never waits on another manager's
// queue, so other managers may look things up from jobs of their own queues.
class __ZLVSiteBuildingManager
    : public __ZLVManagerBase<__ZLVSiteBuildingManager, __ZLVSiteBuildingManagerListener> {
public:
    __ZLVSiteBuildingManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                             std::weak_ptr<__ZLVDataManager> dataManager);
    ~__ZLVSiteBuildingManager() override;

    // Each runs as one synchronous job on the manager queue. A second start and a stop while stopped only
    // log (verbose).
    void start();
    void stop();
    // Drops the cached sites and buildings.
    void resetCache();

    // The lookups are virtual so that tests can stand in an index of their own.

    // The internal identifier of the site of the building; ZLV::kUnset when the building is not known
    // (or the queue is stopped).
    virtual int32_t resolveSiteFromBuilding(int32_t buildingIdentifier) const;
    // The site of that internal identifier; empty when it is not known (or the queue is stopped).
    virtual std::shared_ptr<__ZLVSite> getSite(int32_t siteIdentifier) const;
    // The building of that internal identifier; empty when it is not known (or the queue is stopped).
    virtual std::shared_ptr<__ZLVBuilding> getBuilding(int32_t buildingIdentifier) const;
    // Fills the location's cached building (by its building identifier), level (that building's level
    // of the location's level index) and site (the building's site, else by the site identifier); each
    // is left empty when not known. The identifiers are not changed. Runs on the caller's thread, each
    // lookup a synchronous job of its own.
    void populateLocation(__ZLVLocation& location) const;
    // The level with exactly that index in the building (getBuilding's; of two levels with one index the
    // later in the building's list); empty when either is not known.
    virtual std::shared_ptr<__ZLVLevel> getLevel(int32_t buildingIdentifier, int32_t levelIndex) const;

private:
    std::unordered_map<int32_t, int32_t> _buildingToSite;
    std::unordered_map<int32_t, std::shared_ptr<__ZLVSite>> _sites;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::weak_ptr<__ZLVDataManager> _dataManager;
};
