#include "engine/routing/__ZLVGraphManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVGraphManager::__ZLVGraphManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                     std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("GraphManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)) {}

__ZLVGraphManager::~__ZLVGraphManager() {
    stopQueue();
}

void __ZLVGraphManager::start() {
    queue_->dispatchSync([this] {
        if (_isStarted) {
            ZLV_LOG_WARNING("GraphManager already started, won't start again");
            return;
        }
        _isStarted = true;
        ZLV_LOG_VERBOSE("GraphManager initialized");
    });
}

void __ZLVGraphManager::stop() {
    queue_->dispatchSync([this] {
        if (!_isStarted) {
            return;
        }
        _isStarted = false;
        ZLV_LOG_VERBOSE("GraphManager stopped");
    });
}

void __ZLVGraphManager::resetCache() {
    // Nothing is cached before content is loaded.
    queue_->dispatchSync([] {});
}

void __ZLVGraphManager::setShouldLoadContentLazily(bool shouldLoadContentLazily) {
    queue_->dispatchSync(
        [this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
}
