#include "engine/routing/__ZLVObstacleManager.h"

#include <utility>

#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"
#include "engine/routing/__ZLVContentChangeScope.h"

__ZLVObstacleManager::__ZLVObstacleManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                           std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("ObstacleManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)) {}

__ZLVObstacleManager::~__ZLVObstacleManager() {
    stopQueue();
}

void __ZLVObstacleManager::start() {
    setStarted(
        true,
        [this] {
            if (auto dataManager = _dataManager.lock()) {
                dataManager->addListener(
                    std::static_pointer_cast<__ZLVDataManagerListener>(shared_from_this()), _queue);
            }
            ZLV_LOG_VERBOSE("ObstacleManager initialized");
        },
        [] { ZLV_LOG_WARNING("ObstacleManager already started, won't start again"); });
}

void __ZLVObstacleManager::stop() {
    setStarted(
        false,
        [this] {
            if (auto dataManager = _dataManager.lock()) {
                dataManager->removeListener(
                    std::static_pointer_cast<__ZLVDataManagerListener>(shared_from_this()));
            }
            _obstacles.clear();
            ZLV_LOG_VERBOSE("ObstacleManager stopped");
        },
        [] {});
}

__ZLVObstacleManager::SiteObstacles __ZLVObstacleManager::getObstaclesForSite(int32_t siteId) {
    SiteObstacles obstacles;
    const bool ran = _queue->dispatchSync([&] {
        if (_obstacles.find(siteId) == _obstacles.end()) {
            loadObstaclesFromStorage(siteId);
        }
        if (const auto cached = _obstacles.find(siteId); cached != _obstacles.end()) {
            obstacles = cached->second;
        }
    });
    // As the graph manager does: from the calling thread, never from the manager queue.
    if (ran) {
        askForContentUpdate(siteId);
    }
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
    return std::move(building->second);
}

bool __ZLVObstacleManager::hasContentForSite(int32_t siteId) {
    bool hasContent = false;
    _queue->dispatchSync([&] {
        hasContent = _obstacles.find(siteId) != _obstacles.end() || loadObstaclesFromStorage(siteId);
    });
    return hasContent;
}

void __ZLVObstacleManager::resetCache() {
    _queue->dispatchSync([this] {
        _obstacles.clear();
        ZLV_LOG_VERBOSE("ObstacleManager cache reset");
    });
}

void __ZLVObstacleManager::resetCache(int32_t siteId) {
    _queue->dispatchSync([this, siteId] { _obstacles.erase(siteId); });
}

void __ZLVObstacleManager::setShouldLoadContentLazily(bool shouldLoadContentLazily) {
    _queue->dispatchSync(
        [this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
}

bool __ZLVObstacleManager::getShouldLoadContentLazily() const {
    bool shouldLoadContentLazily = false;
    _queue->dispatchSync([&] { shouldLoadContentLazily = _shouldLoadContentLazily; });
    return shouldLoadContentLazily;
}

void __ZLVObstacleManager::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType, bool /*dataFromOnline*/, bool isSuccessful,
    const std::vector<std::string>& /*errorMessages*/) {
    if (dataType != __ZLVDataType::Obstacles || !isSuccessful || !site) {
        return;
    }
    // Arrives as a job on the manager queue, where this runs at once.
    _queue->dispatchSync([&] {
        const int32_t siteId = site->getInternalIdentifier();
        ZLV_LOG_VERBOSE("Obstacle data updated for siteId = %d, reloading from storage", siteId);
        resetCache(siteId);
        if (!_shouldLoadContentLazily) {
            loadObstaclesFromStorage(siteId);
        }
        advertiseChangedObstaclesForSite(site);
    });
}

void __ZLVObstacleManager::advertiseChangedObstaclesForSite(const std::shared_ptr<__ZLVSite>& site) {
    const int32_t siteId = site ? site->getInternalIdentifier() : ZLV::kUnset;
    advertiseToAllListeners([site, siteId](__ZLVObstacleManagerListener* listener) {
        const __ZLVContentChangeScope handling(siteId);
        listener->onObstacleManagerChangedObstaclesForSite(site);
    });
}

bool __ZLVObstacleManager::loadObstaclesFromStorage(int32_t siteId) {
    const auto stored = _dataStorage ? _dataStorage->getObstacles(siteId) : std::vector<__ZLVObstacle>();
    if (stored.empty()) {
        ZLV_LOG_VERBOSE("Obstacles for siteId = %d not found in storage", siteId);
        return false;
    }
    SiteObstacles grouped;
    for (const auto& obstacle : stored) {
        const __ZLVLocation location = obstacle.getLocation();
        grouped[location.getBuildingId()][location.getLevelIndex()].push_back(obstacle);
    }
    _obstacles[siteId] = std::move(grouped);
    return true;
}

void __ZLVObstacleManager::askForContentUpdate(int32_t siteId) const {
    if (siteId == ZLV::kUnset || __ZLVContentChangeScope::isHandling(siteId)) {
        return;
    }
    if (auto dataManager = _dataManager.lock()) {
        dataManager->loadDataForSite(siteId, true);
    }
}
