/*
 * Groups a site's stored obstacles by building and level and serves them through the site content
 * cache, which gets loadObstaclesFromStorage as its loader. The getters ask the cache and return
 * copies. When a data step for a site ends, the cache base is asked to reload, with a callback
 * that tells the listeners about the change.
 */
#include "engine/routing/__ZLVObstacleManager.h"

#include <utility>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"
#include "engine/routing/__ZLVContentChangeScope.h"

// Bases are constructed before members, so `dataManager` is still intact when the cache base
// receives it and is moved from only afterwards. For the same reason the loader must not run
// during base construction: it reads _dataStorage, which is not yet set.
__ZLVObstacleManager::__ZLVObstacleManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                           std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("ObstacleManager"),
      __ZLVSiteContentCache(_queue, __ZLVDataType::Obstacles, dataManager,
                            [this](int32_t siteId) { return loadObstaclesFromStorage(siteId); }),
      _dataStorage(std::move(dataStorage)), _dataManager(std::move(dataManager)) {}

// Stops the queue in the destructor body, while the members that the loader reaches through `this`
// still exist.
__ZLVObstacleManager::~__ZLVObstacleManager() {
    stopQueue();
}

void __ZLVObstacleManager::start() {
    setFollowing(
        true, _dataManager, [] { ZLV_LOG_VERBOSE("ObstacleManager initialized"); },
        [] { ZLV_LOG_WARNING("ObstacleManager already started, won't start again"); });
}

// The cached content is dropped in the first callback, as part of stopping. The empty second one
// keeps a stop without effect silent, where a repeated start logs a warning.
void __ZLVObstacleManager::stop() {
    setFollowing(
        false, _dataManager,
        [this] {
            resetAllContent();
            ZLV_LOG_VERBOSE("ObstacleManager stopped");
        },
        [] {});
}

// The callback copies the content into a local captured by reference, so it has to run before
// requestContent returns. A null `cached` leaves the result empty.
__ZLVObstacleManager::SiteObstacles __ZLVObstacleManager::getObstaclesForSite(int32_t siteId) {
    SiteObstacles obstacles;
    requestContent(siteId, [&](const SiteObstacles* cached) {
        if (cached) {
            obstacles = *cached;
        }
    });
    return obstacles;
}

__ZLVObstacleManager::LevelObstacles __ZLVObstacleManager::getObstaclesForBuilding(int32_t siteId,
                                                                                   int32_t buildingId) {
    auto siteObstacles = getObstaclesForSite(siteId);
    if (siteObstacles.empty()) {
        ZLV_LOG_VERBOSE("Could not find obstacles for buildingId = %d, site obstacles are empty", buildingId);
        return {};
    }
    const auto building = siteObstacles.find(buildingId);
    if (building == siteObstacles.end()) {
        ZLV_LOG_WARNING(
            "Could not find obstacles for buildingId = %d, building does not exist among site obstacles",
            buildingId);
        return {};
    }
    // Moves out of this call's own copy of the site, so the cache keeps its obstacles. Without the
    // move the building's lists would be copied a second time.
    return std::move(building->second);
}

void __ZLVObstacleManager::resetCache() {
    if (resetAllContent()) {
        ZLV_LOG_VERBOSE("ObstacleManager cache reset");
    }
}

void __ZLVObstacleManager::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType, bool /*dataFromOnline*/, bool isSuccessful,
    const std::vector<std::string>& /*errorMessages*/) {
    reloadAfterStep(
        site, dataType, isSuccessful,
        [](int32_t siteId) {
            ZLV_LOG_VERBOSE("Obstacle data updated for siteId = %d, reloading from storage", siteId);
        },
        [this, &site] { advertiseChangedObstaclesForSite(site); });
}

void __ZLVObstacleManager::advertiseChangedObstaclesForSite(const std::shared_ptr<__ZLVSite>& site) {
    const int32_t siteId = site ? site->getInternalIdentifier() : ZLV::kUnset;
    // Captures the site by value, so the shared pointer keeps it alive for the listeners.
    advertiseToAllListeners([site, siteId](__ZLVObstacleManagerListener* listener) {
        // A named object, so the scope lasts until the listener returns; an unnamed temporary
        // would end before the call.
        const __ZLVContentChangeScope handling(siteId);
        listener->onObstacleManagerChangedObstaclesForSite(site);
    });
}

// A missing storage object and a site without stored obstacles both give nullopt, not an empty
// map.
std::optional<__ZLVObstacleManager::SiteObstacles>
__ZLVObstacleManager::loadObstaclesFromStorage(int32_t siteId) const {
    auto stored = _dataStorage ? _dataStorage->getObstacles(siteId) : std::vector<__ZLVObstacle>();
    if (stored.empty()) {
        ZLV_LOG_VERBOSE("Obstacles for siteId = %d not found in storage", siteId);
        return std::nullopt;
    }
    // Built once: each level's list made at its final size, then the records read moved into it, so
    // the site's obstacles are never held twice nor in lists grown by doubling. Order within a level
    // stays the stored order.
    SiteObstacles grouped;
    // Obstacles per building and level: two on level 0 and one on level 2 of building 7 give {7:
    // {0: 2, 2: 1}}, so lists of capacity at least 2 and 1 are reserved.
    std::unordered_map<int32_t, std::unordered_map<int32_t, size_t>> counts;
    for (const auto& obstacle : stored) {
        const __ZLVLocation location = obstacle.getLocation();
        ++counts[location.getBuildingId()][location.getLevelIndex()];
    }
    for (const auto& [buildingId, levels] : counts) {
        for (const auto& [levelIndex, count] : levels) {
            grouped[buildingId][levelIndex].reserve(count);
        }
    }
    for (auto& obstacle : stored) {
        // Read into a local before the obstacle is moved from, since both keys come from it.
        const __ZLVLocation location = obstacle.getLocation();
        grouped[location.getBuildingId()][location.getLevelIndex()].push_back(std::move(obstacle));
    }
    return grouped;
}
