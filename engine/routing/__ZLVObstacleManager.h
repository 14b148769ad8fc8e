#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVDataManagerSubscription.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/routing/__ZLVObstacleManagerListener.h"
#include "engine/routing/__ZLVSiteContentCache.h"

class __ZLVDataManager;
class __ZLVDataStorage;

// Keeps the obstacles of each site in memory, grouped by building and level, and hands out copies of
// them. Works as the graph manager does (see __ZLVGraphManager): a site's obstacles are read from the
// cache database when first asked for, kept until the data manager reports a successful Obstacles step
// for the site, then reloaded (unless content loads lazily) and announced; every read asks the data
// manager for an update of the site, except from a thread that handles the announced change of that
// site's routing content (see __ZLVContentChangeScope).
//
// Concurrency: the cache, the lazy-loading flag and the started flag are touched only by jobs on the
// manager queue ("ObstacleManagerQueue"), where the public operations run synchronously and the data
// manager's events arrive. getObstaclesForBuilding picks its building from its own copy of the site's
// map on the calling thread. Every caller gets its own copies of the obstacles.
//
// hasContentForSite (whether the site has stored obstacles), resetCache of one site and the lazy-loading
// flag come with the site cache (see __ZLVSiteContentCache).
class __ZLVObstacleManager
    : public __ZLVManagerBase<__ZLVObstacleManager, __ZLVObstacleManagerListener>,
      public __ZLVDataManagerListener,
      // Of SiteObstacles, spelt out: the alias is declared inside.
      public __ZLVSiteContentCache<
          std::unordered_map<int32_t, std::unordered_map<int32_t, std::vector<__ZLVObstacle>>>> {
public:
    // Level index -> the level's obstacles, in storage order.
    using LevelObstacles = std::unordered_map<int32_t, std::vector<__ZLVObstacle>>;
    // Building identifier -> its levels. Obstacles without building or level are under ZLV::kUnset.
    using SiteObstacles = std::unordered_map<int32_t, LevelObstacles>;

    __ZLVObstacleManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                         std::weak_ptr<__ZLVDataManager> dataManager);
    ~__ZLVObstacleManager() override;

    // Registers with the data manager, when it still exists; a second start only logs a warning.
    void start();
    // Unregisters from the data manager and empties the cache; a stop while stopped does nothing.
    void stop();

    // A copy of the site's obstacles; empty when none is stored.
    SiteObstacles getObstaclesForSite(int32_t siteId);
    // A copy of one building's obstacles; empty, with a log line, when the site has none or none of
    // that building.
    LevelObstacles getObstaclesForBuilding(int32_t siteId, int32_t buildingId);
    // Drops every site's cached obstacles.
    void resetCache();
    using __ZLVSiteContentCache::resetCache;

    // A successful Obstacles step drops the site's cached obstacles, reloads them unless loading lazily,
    // and announces the change; every other event is ignored.
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;

    // Posts onObstacleManagerChangedObstaclesForSite with `site` to every listener.
    void advertiseChangedObstaclesForSite(const std::shared_ptr<__ZLVSite>& site);

private:
    // On the manager queue: the site's stored obstacles, grouped, when there is at least one; empty
    // otherwise.
    std::optional<SiteObstacles> loadObstaclesFromStorage(int32_t siteId) const;

    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    __ZLVDataManagerSubscription _dataManager;
};
