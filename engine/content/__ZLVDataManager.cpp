#include "engine/content/__ZLVDataManager.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVDataManager::__ZLVDataManager(std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator,
                                   std::shared_ptr<__ZLVDataStorage> dataStorage,
                                   std::weak_ptr<__ZLVConfigurationManager> configurationManager,
                                   const std::string& archivePath, const std::string& offlineDataFolder)
    : __ZLVManagerBase("DataManager"), _networkCoordinator(std::move(networkCoordinator)),
      _dataStorage(std::move(dataStorage)), _configurationManager(std::move(configurationManager)),
      _configuration(std::make_shared<__ZLVDataManagerConfiguration>(true)) {
    if (!archivePath.empty() && !offlineDataFolder.empty()) {
        initOfflineDataDirectories(archivePath, offlineDataFolder, false);
    }
}

__ZLVDataManager::~__ZLVDataManager() {
    stopQueue();
}

void __ZLVDataManager::initOfflineDataDirectories(const std::string& archivePath,
                                                  const std::string& offlineDataFolder, bool required) {
    (void)offlineDataFolder;
    if (!__ZLVFileHelper::fileExists(archivePath)) {
        if (required) {
            ZLV_LOG_ERROR("ZelvorContent zip is required but does not exist");
        }
        return;
    }
    // Unpacking the archive and preloading its configuration and sites belong to the content
    // retriever, which this build does not have yet.
}

void __ZLVDataManager::setClientInternalIdentifier(const std::string& clientInternalIdentifier) {
    _queue->dispatchSync([&] { _clientInternalIdentifier = clientInternalIdentifier; });
}

void __ZLVDataManager::resetCache() {
    _queue->dispatchSync([this] {
        _sitesInProgress.clear();
        _lastUpdateTimes.clear();
        ZLV_LOG_VERBOSE("DataManager cache reset");
    });
}

void __ZLVDataManager::setConfigurationManager(
    const std::weak_ptr<__ZLVConfigurationManager>& configurationManager) {
    _configurationManager = configurationManager;
}

void __ZLVDataManager::setSiteBuildingManager(
    const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager) {
    _siteBuildingManager = siteBuildingManager;
}

void __ZLVDataManager::start() {
    _queue->dispatchSync([this] {
        ZLV_LOG_VERBOSE("DataManager started");
        if (auto configurationManager = _configurationManager.lock()) {
            configurationManager->addListener(
                std::static_pointer_cast<__ZLVConfigurationManagerListener>(shared_from_this()), _queue);
            takeConfiguration();
        }
    });
}

void __ZLVDataManager::waitUntilDone() {
    // No content update runs in this build, so none is ever pending.
}

void __ZLVDataManager::onBuildingChanged(int32_t buildingIdentifier) {
    // No content cycle runs yet, so there is nothing to schedule.
    (void)buildingIdentifier;
}

void __ZLVDataManager::loadDataForSite(int32_t siteIdentifier, bool respectCachePolicy) {
    // No content cycle runs yet, so there is nothing to start.
    (void)siteIdentifier;
    (void)respectCachePolicy;
}

void __ZLVDataManager::onConfigurationManagerChangedConfiguration() {
    takeConfiguration();
}

void __ZLVDataManager::takeConfiguration() {
    if (auto configurationManager = _configurationManager.lock()) {
        _configuration = configurationManager->getGlobalConfiguration()->getDataManagerConfiguration();
    }
}
