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
    queue_->dispatchSync([this] {
        if (_isStarted) {
            ZLV_LOG_WARNING("ObstacleManager already started, won't start again");
            return;
        }
        _isStarted = true;
        ZLV_LOG_VERBOSE("ObstacleManager initialized");
    });
}

void __ZLVObstacleManager::stop() {
    queue_->dispatchSync([this] {
        if (!_isStarted) {
            return;
        }
        _isStarted = false;
        ZLV_LOG_VERBOSE("ObstacleManager stopped");
    });
}

void __ZLVObstacleManager::resetCache() {
    // Nothing is cached before content is loaded.
    queue_->dispatchSync([] {});
}

void __ZLVObstacleManager::setShouldLoadContentLazily(bool shouldLoadContentLazily) {
    queue_->dispatchSync(
        [this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
}
