#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/content/__ZLVDataManagementError.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/content/__ZLVDataType.h"
#include "engine/content/__ZLVDataTypeVersions.h"
#include "engine/content/__ZLVDataUpdater.h"
#include "engine/core/__ZLVManagerBase.h"

class __ZLVConfigurationManager;
class __ZLVConfigurationSection;
class __ZLVDataRetriever;
class __ZLVDataStorage;
class __ZLVNetworkCoordinator;
class __ZLVSiteBuildingManager;

// Keeps the cached content of every site (and of the global scope, site ZLV::kUnset) up to date. One
// cycle per site: the offline phase (the version records of the unpacked content archive, then every
// out-of-date type from the archive), then the online phase (the same from the backend). Every step is
// announced to the listeners (__ZLVDataManagerListener, the order is stated there). A cycle whose online
// phase ended without a real failure (only codes 200 and 404) marks the site completed: the time is kept
// in the key-value store under "lastSiteUpdateTimestamp" + site, and a load that respects the cache
// policy leaves the site alone until `dataCacheMaxAgeSeconds` have passed.
//
// The manager fetches, parses and stores nothing itself: the retriever fetches version records, the
// updater fetches, reads and stores one type. It also lends the request set of the backend's
// non-content endpoints to the managers that report to the backend.
//
// Concurrency: the sites in progress, the last update times and the configuration are touched only by
// jobs on the manager queue ("DataManagerQueue"); the updater answers there too. Listeners are always
// posted to, never called inline, so they may call back. While on its queue the manager waits only on the
// site-building manager's queue (for the site of an event), which never waits on anyone: no cycle. The
// site-building and configuration managers are handed over once, while the engine root builds its
// managers, before any job reads them.
class __ZLVDataManager : public __ZLVManagerBase<__ZLVDataManager, __ZLVDataManagerListener>,
                         public __ZLVConfigurationManagerListener {
public:
    using VersionMap = std::unordered_map<int32_t, __ZLVDataTypeVersions>;
    using ErrorList = std::vector<__ZLVDataManagementError>;
    // Called once per phase, on the manager queue, with the errors of every type of the phase.
    using Completion = std::function<void(const ErrorList& errors)>;

    // With a non-empty archive path and offline data folder the offline content is set up at once (not
    // required). Any pointer may be empty (tests): without a storage nothing is stored or remembered.
    __ZLVDataManager(std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator,
                     std::shared_ptr<__ZLVDataStorage> dataStorage,
                     std::weak_ptr<__ZLVConfigurationManager> configurationManager,
                     const std::string& archivePath, const std::string& offlineDataFolder);
    ~__ZLVDataManager() override;

    // Unpacks the archive into the offline folder (when not done for this archive already) and stores
    // the archive's configuration and site list when the cache holds none or older ones; returns when
    // they are stored (unless called on the manager queue). A missing archive stops at once, with the
    // error "ZelvorContent zip is required but does not exist" when `required`.
    void initOfflineDataDirectories(const std::string& archivePath, const std::string& offlineDataFolder,
                                    bool required);
    // The client identifier of the content requests.
    void setClientInternalIdentifier(const std::string& clientInternalIdentifier);
    // Forgets the sites in progress and the in-memory last update times (the stored ones stay).
    void resetCache();
    void setConfigurationManager(const std::weak_ptr<__ZLVConfigurationManager>& configurationManager);
    void setSiteBuildingManager(const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager);
    // Listens to the configuration manager on this manager's queue, takes its data-manager section and
    // loads the global content (cache policy respected). Every call does so again.
    void start();
    // Returns when the updater has no pending update. Not on the manager queue.
    void waitUntilDone();
    // Returns when no site's cycle runs (those asked for before the call included) and no update is
    // pending: the engine root waits for this when it stops, so that no content work is left running
    // once the stop has returned. The network coordinator is stopped first, so an online phase then ends
    // at once. Not on the manager queue.
    void waitUntilIdle();
    // True while some site's cycle runs.
    bool isRunning();

    // Starts the cycle of a site (ZLV::kUnset: the global content); returns at once. Nothing happens
    // when the site's cycle runs already, or, with `respectCachePolicy`, when its last completed cycle
    // is younger than the cache age.
    virtual void loadDataForSite(int32_t siteIdentifier, bool respectCachePolicy);
    // loadDataForSite with the cache policy; nothing for ZLV::kUnset.
    virtual void onSiteChanged(int32_t siteIdentifier);
    // onSiteChanged with the building's site; a building of no known site does nothing.
    virtual void onBuildingChanged(int32_t buildingIdentifier);
    // loadDataForSite of the global content, with the cache policy.
    virtual void loadGlobalData();

    // Whether the stored content of the site is usable: points of interest, obstacles and graph stored
    // for every building (false for the global content). Any thread.
    bool isContentReadyForSite(int32_t siteIdentifier) const;
    // The network coordinator's answer; false without one.
    bool hasInternet() const;
    // The request set of the backend's non-content endpoints. Any thread.
    __ZLVNonVersionedRequests& getNonVersionedRequests() { return _nonVersionedRequests; }

    // Takes the data-manager section of the new global configuration.
    void onConfigurationManagerChangedConfiguration() override;

private:
    // What the type updates of one phase share: the types still running, the errors, and the mutex
    // that guards the error list.
    struct PhaseProgress {
        std::shared_ptr<std::atomic<int32_t>> counter;
        std::shared_ptr<ErrorList> errors;
        std::shared_ptr<std::mutex> lock;
    };

    // All of these run on the manager queue.
    void takeConfiguration();
    void startManagement(int32_t siteIdentifier, bool online);
    // After a phase: the offline phase starts the online one; the online phase ends the cycle and marks
    // the site as up to date when `updated`.
    void endManagementPhase(int32_t siteIdentifier, bool online, bool updated);
    void startDataUpdatesWithVersions(int32_t siteIdentifier, bool online, const VersionMap& versions,
                                      const Completion& completion);
    void updateType(__ZLVDataType type, int32_t siteIdentifier, bool online,
                    const __ZLVDataTypeVersions& versions, const Completion& completion,
                    const PhaseProgress& progress);
    void markSiteAsCompleted(int32_t siteIdentifier);
    bool isSiteCacheFresh(int32_t siteIdentifier);
    void preloadOfflineContent(const VersionMap& versions);
    void reloadKnownSites();
    // Counts a cycle begun or ended for waitUntilIdle.
    void countCycle(int step);

    // The site as the site-building manager knows it, else a new one with the identifier only.
    std::shared_ptr<__ZLVSite> siteForEvent(int32_t siteIdentifier) const;
    void advertiseReadyForSite(int32_t siteIdentifier);
    void advertiseStartDataManagementForSite(int32_t siteIdentifier, bool dataFromOnline);
    void advertiseCompleteAllForSite(int32_t siteIdentifier, bool isSuccessful, bool dataFromOnline,
                                     const std::vector<std::string>& errorMessages);
    void advertiseBeginProcessingDataForSite(int32_t siteIdentifier, __ZLVDataType dataType,
                                             bool dataFromOnline);
    void advertiseEndProcessingDataForSite(int32_t siteIdentifier, __ZLVDataType dataType,
                                           bool dataFromOnline, bool isSuccessful,
                                           const std::vector<std::string>& errorMessages);
    void advertiseVersionsRetrieved(int32_t siteIdentifier, bool dataFromOnline,
                                    const __ZLVDataTypeVersions& versions);

    std::shared_ptr<__ZLVNetworkCoordinator> _networkCoordinator;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::weak_ptr<__ZLVConfigurationManager> _configurationManager;
    __ZLVNonVersionedRequests _nonVersionedRequests;
    std::shared_ptr<__ZLVDataRetriever> _retriever;
    __ZLVDataUpdater _updater;
    // Sites whose cycle has started and not yet ended.
    std::set<int32_t> _sitesInProgress;
    // Site -> end of its last completed cycle (seconds since the epoch), read from the key-value store on
    // first use.
    std::unordered_map<int32_t, double> _lastUpdateTimes;
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
    // Cycles begun and not yet ended, for waitUntilIdle on another thread. Counted apart from the sites in
    // progress, which resetCache forgets while their cycles still run.
    std::mutex _cycleMutex;
    std::condition_variable _cycleEnded;
    int32_t _cyclesRunning = 0; // guarded by _cycleMutex
};
