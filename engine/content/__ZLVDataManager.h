#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVManagerBase.h"

class __ZLVConfigurationManager;
class __ZLVConfigurationSection;
class __ZLVDataStorage;
class __ZLVNetworkCoordinator;
class __ZLVSiteBuildingManager;

// Keeps the cached content of every site up to date and announces each step to its listeners
// (__ZLVDataManagerListener), each on the queue it registered with.
//
// Concurrency: the sites in progress, the last update times, the client identifier and the
// configuration are touched only by jobs on the manager queue ("DataManagerQueue"). The site-building
// and configuration managers are handed over once, while the engine root builds its managers, before
// any job reads them.
class __ZLVDataManager : public __ZLVManagerBase<__ZLVDataManager, __ZLVDataManagerListener>,
                         public __ZLVConfigurationManagerListener {
public:
    // With a non-empty archive path and offline data folder the offline content is set up at once (not
    // required).
    __ZLVDataManager(std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator,
                     std::shared_ptr<__ZLVDataStorage> dataStorage,
                     std::weak_ptr<__ZLVConfigurationManager> configurationManager,
                     const std::string& archivePath, const std::string& offlineDataFolder);
    ~__ZLVDataManager() override;

    // Sets the offline content archive and the folder it is unpacked into. A missing archive stops
    // here, with the error "ZelvorContent zip is required but does not exist" when `required`.
    void initOfflineDataDirectories(const std::string& archivePath, const std::string& offlineDataFolder,
                                    bool required);
    // The client identifier of the content requests.
    void setClientInternalIdentifier(const std::string& clientInternalIdentifier);
    // Forgets the sites in progress and the in-memory last update times (the stored ones stay).
    void resetCache();
    void setConfigurationManager(const std::weak_ptr<__ZLVConfigurationManager>& configurationManager);
    void setSiteBuildingManager(const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager);
    // Listens to the configuration manager on this manager's queue and takes its data-manager section.
    void start();
    // Returns when no content update is pending.
    void waitUntilDone();

    // Asks for the content of the building's site; returns at once. A building of no known site
    // does nothing.
    virtual void onBuildingChanged(int32_t buildingIdentifier);
    // Starts the content update of a site (ZLV::kUnset: the global content); returns at once. With
    // `respectCachePolicy`, a site updated less than the configured cache age ago is left alone.
    virtual void loadDataForSite(int32_t siteIdentifier, bool respectCachePolicy);

    // Takes the data-manager section of the new global configuration.
    void onConfigurationManagerChangedConfiguration() override;

private:
    void takeConfiguration();

    std::shared_ptr<__ZLVNetworkCoordinator> _networkCoordinator;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::weak_ptr<__ZLVConfigurationManager> _configurationManager;
    std::string _clientInternalIdentifier;
    // Sites whose content cycle has started and not yet ended.
    std::set<int32_t> _sitesInProgress;
    // Site -> end of its last completed cycle (seconds since the epoch).
    std::unordered_map<int32_t, double> _lastUpdateTimes;
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
};
