#include "engine/routing/__ZLVObstacleManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVObstacleManager::__ZLVObstacleManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                           std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("ObstacleManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)) {}

__ZLVObstacleManager::~__ZLVObstacleManager() {
    stopQueue();
}

void __ZLVObstacleManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("ObstacleManager initialized"); },
        [] { ZLV_LOG_WARNING("ObstacleManager already started, won't start again"); });
}

void __ZLVObstacleManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("ObstacleManager stopped"); }, [] {});
}

void __ZLVObstacleManager::resetCache() {
    // Nothing is cached before content is loaded.
    _queue->dispatchSync([] { ZLV_LOG_VERBOSE("ObstacleManager cache reset"); });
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
