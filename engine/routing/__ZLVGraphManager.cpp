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
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("GraphManager initialized"); },
        [] { ZLV_LOG_WARNING("GraphManager already started, won't start again"); });
}

void __ZLVGraphManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("GraphManager stopped"); }, [] {});
}

void __ZLVGraphManager::resetCache() {
    // Nothing is cached before content is loaded.
    _queue->dispatchSync([] { ZLV_LOG_VERBOSE("GraphManager cache reset"); });
}

void __ZLVGraphManager::setShouldLoadContentLazily(bool shouldLoadContentLazily) {
    _queue->dispatchSync(
        [this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
}

bool __ZLVGraphManager::getShouldLoadContentLazily() const {
    bool shouldLoadContentLazily = false;
    _queue->dispatchSync([&] { shouldLoadContentLazily = _shouldLoadContentLazily; });
    return shouldLoadContentLazily;
}
