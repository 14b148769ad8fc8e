#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVDataManagerSubscription.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/model/__ZLVSiteBuildingManagerListener.h"

class __ZLVBuilding;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVLevel;
class __ZLVLocation;
class __ZLVMappedBeacon;
class __ZLVSite;

// The engine's index of every stored site, its buildings and their levels (the data storage's site
// list): lookups by internal and external identifier, the site of a building, the cached objects of a
// location. The index is rebuilt when the stored list differs from the one last loaded (at start, at
// resetCache, after the data manager stored new sites), and every rebuild is told to the listeners
// (onSiteBuildingManagerDataChanged, always posted, never called inline).
//
// After a rebuild every building links weakly to its site and every level to its building; of two
// entries under one identifier the later one in the stored list wins.
//
// Concurrency: the tables and the started flag are touched only by jobs on the manager queue
// ("SiteBuildingManagerQueue"), the load inside the constructor aside, which runs before the manager is
// shared. Each lookup runs as one synchronous job there and answers empty (or ZLV::kUnset) when the
// queue is stopped. The manager never waits on another manager's queue, so any manager may look things
// up from its own jobs; data-manager events reach it as jobs on its own queue.
class __ZLVSiteBuildingManager
    : public __ZLVManagerBase<__ZLVSiteBuildingManager, __ZLVSiteBuildingManagerListener>,
      public __ZLVDataManagerListener {
public:
    // Loads the stored sites once, on this thread (nothing when the storage is not open yet). Either
    // pointer may be empty.
    __ZLVSiteBuildingManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                             std::weak_ptr<__ZLVDataManager> dataManager);
    ~__ZLVSiteBuildingManager() override;

    // Reloads the sites as if none had been loaded (so the listeners are told whenever any site is
    // stored) and listens to the data manager on this manager's queue. A second start only logs
    // "Already started - skipping start" (verbose).
    void start();
    // Stops listening to the data manager; the index stays. When not started only logs "Not started -
    // skipping stop" (verbose).
    void stop();
    // Reloads the stored sites; rebuilds and tells the listeners only when they changed.
    void resetCache();

    // The lookups are virtual so that tests can stand in an index of their own.

    // Every site, in no particular order.
    std::vector<std::shared_ptr<__ZLVSite>> getSites() const;
    // The site of that internal identifier; empty when it is not known.
    virtual std::shared_ptr<__ZLVSite> getSite(int32_t siteIdentifier) const;
    // The site of that external identifier; empty when it is not known (never for the empty text).
    std::shared_ptr<__ZLVSite> getSite(const std::string& externalIdentifier) const;
    // The building of that internal identifier; empty when it is not known.
    virtual std::shared_ptr<__ZLVBuilding> getBuilding(int32_t buildingIdentifier) const;
    // The building of that external identifier; empty when it is not known (never for the empty text).
    std::shared_ptr<__ZLVBuilding> getBuilding(const std::string& externalIdentifier) const;
    // The level stored under exactly that index for that building; empty when there is none.
    virtual std::shared_ptr<__ZLVLevel> getLevel(int32_t buildingIdentifier, int32_t levelIndex) const;
    // The internal identifier of the building's site; ZLV::kUnset when the building is not known.
    virtual int32_t resolveSiteFromBuilding(int32_t buildingIdentifier) const;

    // The stored mapped beacons of a site, building and level (each ZLV::kUnset for any), straight from
    // the data storage on this thread; empty without a storage.
    std::vector<std::shared_ptr<__ZLVMappedBeacon>>
    getMappedBeacons(int32_t siteIdentifier, int32_t buildingIdentifier, int32_t levelIndex) const;

    // Fills the cached level (by building identifier and level index), building (the level's, else by
    // building identifier) and site (the building's, else by site identifier) of `location`, each empty
    // when not found; the identifiers stay. Runs on this thread with up to three lookups, so a rebuild
    // may fall between them.
    void populateLocation(__ZLVLocation& location) const;

    // Stored sites (success only): reloads them. Every other event is ignored.
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;

private:
    // Runs on the manager queue (or in the constructor). Rebuilds the tables and tells the listeners
    // when the stored site list differs from the last loaded one.
    void reloadSites();
    void rebuildTables(const std::vector<std::shared_ptr<__ZLVSite>>& sites);

    std::unordered_map<int32_t, int32_t> _buildingToSite;
    std::unordered_map<std::string, int32_t> _buildingExternalIdentifiers;
    std::unordered_map<std::string, int32_t> _siteExternalIdentifiers;
    std::unordered_map<int32_t, std::shared_ptr<__ZLVSite>> _sites;
    std::unordered_map<int32_t, std::shared_ptr<__ZLVBuilding>> _buildings;
    // Building identifier -> level index -> level.
    std::unordered_map<int32_t, std::map<int32_t, std::shared_ptr<__ZLVLevel>>> _levels;
    const std::shared_ptr<__ZLVDataStorage> _dataStorage;
    const __ZLVDataManagerSubscription _dataManager;
    // The list as last read from the storage, holding the same objects as the tables.
    std::vector<std::shared_ptr<__ZLVSite>> _lastLoadedSites;
};
