#include "engine/poi/__ZLVPoiManager.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVPoiManager::__ZLVPoiManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                 std::weak_ptr<__ZLVDataManager> dataManager,
                                 std::weak_ptr<__ZLVUserManager> userManager,
                                 std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                 std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                                 std::weak_ptr<__ZLVPositionManager> positionManager,
                                 std::shared_ptr<__ZLVPathManager> pathManager)
    : __ZLVManagerBase("PoiManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)), _userManager(std::move(userManager)),
      _configurationManager(std::move(configurationManager)),
      _siteBuildingManager(std::move(siteBuildingManager)), _positionManager(std::move(positionManager)),
      _pathManager(std::move(pathManager)) {}

__ZLVPoiManager::~__ZLVPoiManager() {
    stopQueue();
}

void __ZLVPoiManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("PoiManager initialized"); },
        [] { ZLV_LOG_WARNING("PoiManager already started, won't start again"); });
}

void __ZLVPoiManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("PoiManager stopped"); },
        [] { ZLV_LOG_VERBOSE("PoiManager is already stopped, won't stop again"); });
}

void __ZLVPoiManager::resetCache() {
    // Nothing is cached before content is loaded.
    _queue->dispatchSync([] { ZLV_LOG_VERBOSE("PoiManager cache reset"); });
}

void __ZLVPoiManager::setShouldLoadContentLazily(bool shouldLoadContentLazily) {
    _queue->dispatchSync(
        [this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
}

bool __ZLVPoiManager::getShouldLoadContentLazily() const {
    bool shouldLoadContentLazily = false;
    _queue->dispatchSync([&] { shouldLoadContentLazily = _shouldLoadContentLazily; });
    return shouldLoadContentLazily;
}
