/*
 * Runs a content update cycle per site on the manager's queue and tells listeners how it goes. A
 * load that is neither under way nor still fresh asks the retriever for versions, compares them
 * with the stored ones and hands each outdated type to the updater. With an offline archive this
 * happens twice, first from the archive and then from the backend. The online phase ends the cycle
 * and, without failures, stamps the site's time, against which later loads are checked. Sites in
 * progress and time stamps are touched in queue jobs; the count of running cycles has its own
 * mutex for waiting threads.
 */
#include "engine/content/__ZLVDataManager.h"

#include <utility>

#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "engine/content/__ZLVDataRetriever.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"

namespace {

// The key-value entry of a site's last completed cycle: the prefix and the identifier in decimal.
const char* const kDataManagerLastUpdateKeyPrefix = "lastSiteUpdateTimestamp";
// Identifier of `dataCacheMaxAgeSeconds` in the data-manager section.
constexpr int32_t kDataManagerCacheMaxAgeItem = 0;
// How often waitUntilIdle looks again when no cycle's end woke it.
constexpr int64_t kDataManagerIdleStepMicroseconds = 10'000;
// Stands in for a missing global version of the archive's configuration and site list during the
// preload: newer than nothing stored, equal to what an earlier preload stored, older than any real one.
constexpr int32_t kDataManagerPreloadVersion = ZLV::kUnset + 1;

// Site 12 gives "lastSiteUpdateTimestamp12". The stamp is written and read back under this key, so
// a changed form would make stored stamps unfindable.
std::string dataManagerLastUpdateKey(int32_t siteIdentifier) {
    return kDataManagerLastUpdateKeyPrefix + std::to_string(siteIdentifier);
}

std::string dataManagerSiteText(int32_t siteIdentifier) {
    return __ZLVSite::siteIdToString(siteIdentifier);
}

} // namespace

// The parameters are moved from, so later initialisers read _networkCoordinator, _dataStorage and
// _retriever from the members; these must be declared before their users. The updater shares the
// storage, the retriever and this manager's queue. _configuration is a section of defaults until
// takeConfiguration replaces it.
__ZLVDataManager::__ZLVDataManager(std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator,
                                   std::shared_ptr<__ZLVDataStorage> dataStorage,
                                   std::weak_ptr<__ZLVConfigurationManager> configurationManager,
                                   const std::string& archivePath, const std::string& offlineDataFolder)
    : __ZLVManagerBase("DataManager"), _networkCoordinator(std::move(networkCoordinator)),
      _dataStorage(std::move(dataStorage)), _configurationManager(std::move(configurationManager)),
      _nonVersionedRequests(_networkCoordinator),
      _retriever(std::make_shared<__ZLVDataRetriever>(_networkCoordinator, "", "")),
      _updater(_dataStorage, _retriever, _queue),
      _configuration(std::make_shared<__ZLVDataManagerConfiguration>(true)) {
    if (_dataStorage) {
        // The storage calls this inside its lock, on whatever thread caused the reset: only post. The
        // queue is held weakly and stops first in the destructor, so the job never runs on a manager
        // that is gone.
        std::weak_ptr<__ZLVDispatchQueue> queue = _queue;
        _dataStorage->setOnDatabaseResetCallback([this, queue] {
            if (auto alive = queue.lock()) {
                alive->dispatch([this] { reloadKnownSites(); });
            }
        });
    }
    // Both paths are needed for an archive; a missing file is accepted here without an error log.
    if (!archivePath.empty() && !offlineDataFolder.empty()) {
        initOfflineDataDirectories(archivePath, offlineDataFolder, false);
    }
}

__ZLVDataManager::~__ZLVDataManager() {
    // Runs before the members are destroyed, since queued jobs use them through a plain `this`.
    stopQueue();
}

// Returns once the preload's queued steps have run. `required` only adds an error log when the
// archive is missing; the call ends there either way and the retriever keeps its present folder.
void __ZLVDataManager::initOfflineDataDirectories(const std::string& archivePath,
                                                  const std::string& offlineDataFolder, bool required) {
    if (!__ZLVFileHelper::fileExists(archivePath)) {
        if (required) {
            ZLV_LOG_ERROR("ZelvorContent zip is required but does not exist");
        }
        return;
    }
    // On the queue, so that no cycle reads the retriever's offline folder while it changes.
    _queue->dispatchSync([&] {
        _retriever->setOfflineDataFile(archivePath, offlineDataFolder);
        if (_retriever->getOfflineDataDirectory().empty()) {
            ZLV_LOG_VERBOSE(
                "Offline data directory is not valid, skipping preloading configuration and sites");
            return;
        }
        // Offline versions are answered before getVersions returns.
        _retriever->getVersions(false, ZLV::kUnset,
                                [this](const VersionMap& versions) { preloadOfflineContent(versions); });
    });
    // The updater posts its store steps onto the queue: once this empty job ran, they have run too.
    _queue->dispatchSync([] {});
}

// Brings the archive's configuration and site list into the storage through the updater directly,
// outside any cycle: nothing is announced, no site counts as in progress and no time is stamped.
void __ZLVDataManager::preloadOfflineContent(const VersionMap& versions) {
    if (!_dataStorage) {
        return;
    }
    // The global content is kept under kUnset in place of a site identifier. The record is a copy,
    // so filling its gaps leaves the received map alone.
    const auto found = versions.find(ZLV::kUnset);
    __ZLVDataTypeVersions record = found != versions.end() ? found->second : __ZLVDataTypeVersions();
    for (const __ZLVDataType type : {__ZLVDataType::Configuration, __ZLVDataType::Sites}) {
        if (record.getGlobalVersion(type) == ZLV::kUnset) {
            record.setGlobalVersion(type, kDataManagerPreloadVersion);
        }
    }
    // Read once, before either update, so both checks compare against the same stored state.
    const __ZLVDataTypeVersions stored = _dataStorage->getVersions(ZLV::kUnset);
    if (ZLV::needsUpdate(stored, record, __ZLVDataType::Configuration)) {
        _updater.update(__ZLVDataType::Configuration, false, ZLV::kUnset, record,
                        [](const __ZLVDataManagementError& error) {
                            if (error.isEmpty()) {
                                ZLV_LOG_VERBOSE("Finished preloading configuration");
                            } else {
                                ZLV_LOG_INFO("Failed preloading configuration: %s", error.toString().c_str());
                            }
                        });
    }
    if (ZLV::needsUpdate(stored, record, __ZLVDataType::Sites)) {
        _updater.update(
            __ZLVDataType::Sites, false, ZLV::kUnset, record, [](const __ZLVDataManagementError& error) {
                if (error.isEmpty()) {
                    ZLV_LOG_VERBOSE("Finished preloading sites metadata");
                } else {
                    ZLV_LOG_INFO("Failed preloading sites metadata: %s", error.toString().c_str());
                }
            });
    }
}

void __ZLVDataManager::setClientInternalIdentifier(const std::string& clientInternalIdentifier) {
    // Capturing the parameter by reference works because dispatchSync returns only after the job
    // has run.
    _queue->dispatchSync([&] { _retriever->setClientInternalIdentifier(clientInternalIdentifier); });
}

void __ZLVDataManager::resetCache() {
    // Clears the memory only. The stamps in the storage stay, and isSiteCacheFresh reads them from
    // there at its next check.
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

// The manager must be owned by a shared_ptr by now, because shared_from_this throws otherwise;
// that also rules out calling this from the constructor.
void __ZLVDataManager::start() {
    _queue->dispatchSync([this] {
        ZLV_LOG_VERBOSE("DataManager started");
        if (auto configurationManager = _configurationManager.lock()) {
            configurationManager->addListener(
                std::static_pointer_cast<__ZLVConfigurationManagerListener>(shared_from_this()), _queue);
            // Taken at once, so that the first load is already judged by the configured maximum
            // age instead of the default.
            takeConfiguration();
        }
        // Only posts a job, so the global load begins after this one has ended.
        loadDataForSite(ZLV::kUnset, true);
    });
}

void __ZLVDataManager::waitUntilDone() {
    // Waits for the updater alone. A cycle still waiting for its versions is not covered;
    // waitUntilIdle covers it.
    _updater.waitUntilDone();
}

void __ZLVDataManager::waitUntilIdle() {
    // The loads posted before this call begin their cycles first, so that they are waited for too.
    _queue->dispatchSync([] {});
    {
        std::unique_lock lock(_cycleMutex);
        const __ZLVClock& clock = __ZLVClock::current();
        // Looks at the count again after each wake-up, as the wait also ends by timeout or without
        // cause.
        while (_cyclesRunning > 0) {
            clock.waitUntil(_cycleEnded, lock, clock.steadyMicroseconds() + kDataManagerIdleStepMicroseconds);
        }
    }
    // Reached with _cycleMutex released, so countCycle can take it on the queue during this wait.
    _updater.waitUntilDone();
    // The job that ended the last cycle has returned once this one has run.
    _queue->dispatchSync([] {});
}

// Called with 1 when a cycle begins and -1 when it ends. The count lives beside _sitesInProgress
// because waiting threads read it under the mutex, while the set is left to the queue.
void __ZLVDataManager::countCycle(int step) {
    std::lock_guard lock(_cycleMutex);
    _cyclesRunning += step;
    _cycleEnded.notify_all();
}

bool __ZLVDataManager::isRunning() {
    bool running = false;
    // The set is read in a job on the queue, where it is also changed, so it needs no lock.
    _queue->dispatchSync([&] { running = !_sitesInProgress.empty(); });
    return running;
}

// Returns at once; the decision falls in the posted job. Without respectCachePolicy the age of the
// stamp is ignored, but a site already in progress is still passed over: the request is dropped,
// not kept for later.
void __ZLVDataManager::loadDataForSite(int32_t siteIdentifier, bool respectCachePolicy) {
    _queue->dispatch([this, siteIdentifier, respectCachePolicy] {
        if (_sitesInProgress.count(siteIdentifier) != 0) {
            return;
        }
        if (respectCachePolicy && isSiteCacheFresh(siteIdentifier)) {
            return;
        }
        const std::string offlineDirectory = _retriever->getOfflineDataDirectory();
        ZLV_LOG_INFO("Starting data management for %s", dataManagerSiteText(siteIdentifier).c_str());
        ZLV_LOG_VERBOSE("Offline data directory = %s", offlineDirectory.c_str());
        // Entered in the same job as the check above, so of two requests posted in a row only the
        // first begins a cycle.
        _sitesInProgress.insert(siteIdentifier);
        countCycle(1);
        // With an archive folder the cycle begins offline, and endManagementPhase goes on to the
        // online phase; without one it is online from the start.
        if (!offlineDirectory.empty()) {
            startManagement(siteIdentifier, false);
        } else {
            startManagement(siteIdentifier, true);
        }
    });
}

void __ZLVDataManager::onSiteChanged(int32_t siteIdentifier) {
    // kUnset stands for no site here, although loadDataForSite would take it as the global
    // content.
    if (siteIdentifier != ZLV::kUnset) {
        loadDataForSite(siteIdentifier, true);
    }
}

void __ZLVDataManager::onBuildingChanged(int32_t buildingIdentifier) {
    if (_siteBuildingManager) {
        // A building that resolves to kUnset loads nothing, as onSiteChanged passes over it.
        onSiteChanged(_siteBuildingManager->resolveSiteFromBuilding(buildingIdentifier));
    }
}

void __ZLVDataManager::loadGlobalData() {
    loadDataForSite(ZLV::kUnset, true);
}

// Asks about the stored versions of points of interest, obstacles and graph only; geofences don't
// hold a site back. Without a storage no site is ready.
bool __ZLVDataManager::isContentReadyForSite(int32_t siteIdentifier) const {
    if (!_dataStorage) {
        return false;
    }
    return ZLV::isReady(_dataStorage->getVersions(siteIdentifier),
                        {__ZLVDataType::Poi, __ZLVDataType::Obstacles, __ZLVDataType::Graph});
}

bool __ZLVDataManager::hasInternet() const {
    return _networkCoordinator && _networkCoordinator->hasInternet();
}

void __ZLVDataManager::onConfigurationManagerChangedConfiguration() {
    takeConfiguration();
}

void __ZLVDataManager::takeConfiguration() {
    // When the configuration manager is gone, the section taken last stays in use.
    if (auto configurationManager = _configurationManager.lock()) {
        _configuration = configurationManager->getGlobalConfiguration()->getDataManagerConfiguration();
    }
}

// Looks in memory first and in the storage second, so a stamp from an earlier run counts as well.
// With a maximum age of 3600 and a stamp of 1000, the site is fresh at 4599 (age 3599) and stale
// at 4600, since the comparison is strict.
bool __ZLVDataManager::isSiteCacheFresh(int32_t siteIdentifier) {
    const auto maximumAge = static_cast<double>(
        _configuration ? _configuration->getInteger(kDataManagerCacheMaxAgeItem) : ZLV::kUnset);
    const double now = __ZLVTime::nowInSeconds();
    auto found = _lastUpdateTimes.find(siteIdentifier);
    if (found == _lastUpdateTimes.end()) {
        const double stored =
            _dataStorage ? _dataStorage->getKeyValueStoreNumber(dataManagerLastUpdateKey(siteIdentifier))
                         : ZLV::kUnsetReal;
        // No stamp means no completed cycle is known, so the site has to be loaded. Nothing is
        // kept in memory for it.
        if (stored == ZLV::kUnsetReal) {
            return false;
        }
        // Kept in memory, which spares later checks the storage and makes the site known to
        // reloadKnownSites.
        found = _lastUpdateTimes.emplace(siteIdentifier, stored).first;
    }
    return maximumAge > now - found->second;
}

// One phase of a site's cycle: the offline phase (the archive) hands over to the online phase (the
// backend), which ends the cycle and, when nothing failed, marks the site as up to date.
void __ZLVDataManager::startManagement(int32_t siteIdentifier, bool online) {
    // Each phase begins in a job of its own, so the online phase starts after the job that ended
    // the offline one has returned.
    _queue->dispatch([this, siteIdentifier, online] {
        const char* source = online ? "online" : "offline";
        ZLV_LOG_INFO("%s data management started, getting %s versions for %s", online ? "Online" : "Offline",
                     source, dataManagerSiteText(siteIdentifier).c_str());
        advertiseStartDataManagementForSite(siteIdentifier, online);
        // The online answer comes on the network coordinator's queue, possibly after this manager is gone.
        std::weak_ptr<__ZLVDispatchQueue> queue = _queue;
        _retriever->getVersions(
            online, siteIdentifier, [this, queue, siteIdentifier, online](const VersionMap& versions) {
                auto alive = queue.lock();
                if (!alive) {
                    return;
                }
                // Moves the answer to the manager's queue, where the cycle state may be touched.
                // The versions are copied into the job, as the reference is only good during the
                // callback.
                alive->dispatch([this, siteIdentifier, online, versions] {
                    const std::string site = dataManagerSiteText(siteIdentifier);
                    // Points to a string literal, so the completion below can hold it after this
                    // job has ended.
                    const char* phase = online ? "Online" : "Offline";
                    // An empty map means the versions could not be had. Offline, the cycle still
                    // goes on to the backend; online, it ends without a stamp, so the next request
                    // tries again.
                    if (versions.empty()) {
                        ZLV_LOG_INFO("%s data management completed for %s, no versions found", phase,
                                     site.c_str());
                        advertiseCompleteAllForSite(
                            siteIdentifier, false, online,
                            {online ? "Failed to get online versions" : "Failed to get offline versions"});
                        endManagementPhase(siteIdentifier, online, false);
                        return;
                    }
                    ZLV_LOG_VERBOSE("Got %s versions for %s", online ? "online" : "offline", site.c_str());
                    startDataUpdatesWithVersions(
                        siteIdentifier, online, versions,
                        [this, siteIdentifier, online, phase](const ErrorList& errors) {
                            ZLV_LOG_INFO("%s data management completed for %s, %d errors", phase,
                                         dataManagerSiteText(siteIdentifier).c_str(),
                                         static_cast<int>(errors.size()));
                            // This asks for no errors at all, while the stamp below only asks for
                            // no real failure: a lone 404 is announced as unsuccessful, yet the
                            // site is stamped.
                            advertiseCompleteAllForSite(siteIdentifier, errors.empty(), online,
                                                        ZLV::errorsToStrings(errors));
                            endManagementPhase(siteIdentifier, online, !ZLV::containsFailure(errors));
                        });
                });
            });
    });
}

// `updated` matters for the online phase only; whatever the offline phase came to, the online one
// follows.
void __ZLVDataManager::endManagementPhase(int32_t siteIdentifier, bool online, bool updated) {
    if (!online) {
        startManagement(siteIdentifier, true);
        return;
    }
    _sitesInProgress.erase(siteIdentifier);
    if (updated) {
        markSiteAsCompleted(siteIdentifier);
    }
    // Balances countCycle(1) in loadDataForSite, once per cycle. It comes last because a waiter
    // may go on as soon as the count is zero, and the stamp should be written by then.
    countCycle(-1);
}

// Calls the completion exactly once for the phase: here with no errors when nothing is to be done,
// otherwise from the update that finishes last.
void __ZLVDataManager::startDataUpdatesWithVersions(int32_t siteIdentifier, bool online,
                                                    const VersionMap& versions,
                                                    const Completion& completion) {
    const std::string site = dataManagerSiteText(siteIdentifier);
    if (isContentReadyForSite(siteIdentifier)) {
        // What is stored already is usable while the update runs.
        advertiseReadyForSite(siteIdentifier);
    }
    const auto found = versions.find(siteIdentifier);
    // The answer holds versions, but none for this site. The empty error list lets the phase count
    // as successful, so an online one still stamps the site.
    if (found == versions.end()) {
        ZLV_LOG_WARNING("Remote versions for %s is empty, won't update any type", site.c_str());
        completion({});
        return;
    }
    const __ZLVDataTypeVersions received = found->second;
    advertiseVersionsRetrieved(siteIdentifier, online, received);

    const __ZLVDataTypeVersions stored =
        _dataStorage ? _dataStorage->getVersions(siteIdentifier) : __ZLVDataTypeVersions();
    const std::set<__ZLVDataType> types = ZLV::typesToUpdate(stored, received);
    // Must return here: with no types no update would run, so none would reach the completion and
    // the cycle would stay open.
    if (types.empty()) {
        ZLV_LOG_INFO("No updates found for %s, online = %d", site.c_str(), online ? 1 : 0);
        completion({});
        return;
    }
    ZLV_LOG_INFO("Found %zu updates for %s, online = %d", types.size(), site.c_str(), online ? 1 : 0);
    // Shared by the callbacks of this phase and kept alive by them after this method returns. The
    // counter starts at the number of types, so it has to be set before the first update is handed
    // out.
    const PhaseProgress progress{std::make_shared<std::atomic<int32_t>>(static_cast<int32_t>(types.size())),
                                 std::make_shared<ErrorList>(), std::make_shared<std::mutex>()};
    // Every begin is announced before the first update can end: the updater answers through jobs
    // posted after this one.
    for (const __ZLVDataType type : types) {
        updateType(type, siteIdentifier, online, received, completion, progress);
    }
}

void __ZLVDataManager::updateType(__ZLVDataType type, int32_t siteIdentifier, bool online,
                                  const __ZLVDataTypeVersions& versions, const Completion& completion,
                                  const PhaseProgress& progress) {
    const std::string typeName = __ZLVDataTypeToString(type);
    ZLV_LOG_INFO("Updating type = %s for %s, online = %d", typeName.c_str(),
                 dataManagerSiteText(siteIdentifier).c_str(), online ? 1 : 0);
    // Announced before the updater is called, so that a type's begin comes ahead of its end.
    advertiseBeginProcessingDataForSite(siteIdentifier, type, online);
    _updater.update(type, online, siteIdentifier, versions,
                    [this, type, typeName, siteIdentifier, online, completion,
                     progress](const __ZLVDataManagementError& error) {
                        // An empty text alone means success; the code is not looked at here.
                        const bool successful = error.isEmpty();
                        if (!successful) {
                            std::lock_guard lock(*progress.lock);
                            progress.errors->push_back(error);
                        }
                        const std::string errorText = successful ? "" : ", error = " + error.toString();
                        ZLV_LOG_INFO("Updated type = %s for %s, online = %d, success = %d%s",
                                     typeName.c_str(), dataManagerSiteText(siteIdentifier).c_str(),
                                     online ? 1 : 0, successful ? 1 : 0, errorText.c_str());
                        advertiseEndProcessingDataForSite(siteIdentifier, type, online, successful,
                                                          successful
                                                              ? std::vector<std::string>()
                                                              : std::vector<std::string>{error.toString()});
                        // fetch_sub returns the value before the subtraction: three updates see 3,
                        // 2 and 1 in the order they end, and only the one that sees 1 goes on to
                        // finish the phase.
                        if (progress.counter->fetch_sub(1) > 1) {
                            return;
                        }
                        // Checked again because the updates may have completed the content. A site
                        // that was ready before the phase is thus announced a second time.
                        if (isContentReadyForSite(siteIdentifier)) {
                            advertiseReadyForSite(siteIdentifier);
                        }
                        ErrorList errors;
                        {
                            // The list is copied under the lock, and the lock is released before
                            // the completion runs listeners and starts the next step.
                            std::lock_guard lock(*progress.lock);
                            errors = *progress.errors;
                        }
                        completion(errors);
                    });
}

// Writes the stamp to memory and to the storage, so the cache policy still holds after a restart.
void __ZLVDataManager::markSiteAsCompleted(int32_t siteIdentifier) {
    ZLV_LOG_VERBOSE("Marking siteId=%d data management as completed", siteIdentifier);
    _sitesInProgress.erase(siteIdentifier);
    const double now = __ZLVTime::nowInSeconds();
    _lastUpdateTimes[siteIdentifier] = now;
    if (_dataStorage) {
        _dataStorage->setKeyValueStoreNumber(dataManagerLastUpdateKey(siteIdentifier), now);
    }
}

// Runs on the queue after a database reset, when stored content has to be fetched anew however
// fresh the stamps look. Known sites are those with a stamp in memory.
void __ZLVDataManager::reloadKnownSites() {
    std::set<int32_t> sites;
    for (const auto& [siteIdentifier, time] : _lastUpdateTimes) {
        sites.insert(siteIdentifier);
    }
    // The global content first, then the sites in ascending order.
    if (sites.erase(ZLV::kUnset) != 0) {
        // Taking kUnset out of the set tells whether global content was loaded before, and keeps
        // the loop below from loading it again.
        loadDataForSite(ZLV::kUnset, false);
    }
    for (const int32_t siteIdentifier : sites) {
        loadDataForSite(siteIdentifier, false);
    }
}

// Never returns null: a site the manager doesn't know, or kUnset, may come as a bare site with the
// identifier and empty texts, so listeners can use the argument without a check.
std::shared_ptr<__ZLVSite> __ZLVDataManager::siteForEvent(int32_t siteIdentifier) const {
    std::shared_ptr<__ZLVSite> site =
        _siteBuildingManager ? _siteBuildingManager->getSite(siteIdentifier) : nullptr;
    return site ? site : std::make_shared<__ZLVSite>(siteIdentifier, "", "");
}

void __ZLVDataManager::advertiseReadyForSite(int32_t siteIdentifier) {
    // Looked up once and captured, so all listeners of one event get the same object.
    auto site = siteForEvent(siteIdentifier);
    advertiseToAllListeners([site](const std::shared_ptr<__ZLVDataManagerListener>& listener) {
        listener->onDataManagerReadyForSite(site);
    });
}

void __ZLVDataManager::advertiseStartDataManagementForSite(int32_t siteIdentifier, bool dataFromOnline) {
    auto site = siteForEvent(siteIdentifier);
    advertiseToAllListeners(
        [site, dataFromOnline](const std::shared_ptr<__ZLVDataManagerListener>& listener) {
            listener->onDataManagerStartDataManagementForSite(site, dataFromOnline);
        });
}

// Sent at the end of each phase, so a cycle with an archive sends it twice, first with
// dataFromOnline false and then true. Only the second one marks the end of the cycle.
void __ZLVDataManager::advertiseCompleteAllForSite(int32_t siteIdentifier, bool isSuccessful,
                                                   bool dataFromOnline,
                                                   const std::vector<std::string>& errorMessages) {
    auto site = siteForEvent(siteIdentifier);
    advertiseToAllListeners([site, isSuccessful, dataFromOnline,
                             errorMessages](const std::shared_ptr<__ZLVDataManagerListener>& listener) {
        listener->onDataManagerCompleteAllForSite(site, isSuccessful, dataFromOnline, errorMessages);
    });
}

void __ZLVDataManager::advertiseBeginProcessingDataForSite(int32_t siteIdentifier, __ZLVDataType dataType,
                                                           bool dataFromOnline) {
    auto site = siteForEvent(siteIdentifier);
    advertiseToAllListeners(
        [site, dataType, dataFromOnline](const std::shared_ptr<__ZLVDataManagerListener>& listener) {
            listener->onDataManagerBeginProcessingDataForSite(site, dataType, dataFromOnline);
        });
}

// updateType passes an empty list on success and exactly one text on failure. The list is captured
// by copy, so the callback doesn't depend on the caller's temporary.
void __ZLVDataManager::advertiseEndProcessingDataForSite(int32_t siteIdentifier, __ZLVDataType dataType,
                                                         bool dataFromOnline, bool isSuccessful,
                                                         const std::vector<std::string>& errorMessages) {
    auto site = siteForEvent(siteIdentifier);
    advertiseToAllListeners([site, dataType, dataFromOnline, isSuccessful,
                             errorMessages](const std::shared_ptr<__ZLVDataManagerListener>& listener) {
        listener->onDataManagerEndProcessingDataForSite(site, dataType, dataFromOnline, isSuccessful,
                                                        errorMessages);
    });
}

// Sent before the received versions are compared with the stored ones, so listeners hear of them
// even when no type needs an update.
void __ZLVDataManager::advertiseVersionsRetrieved(int32_t siteIdentifier, bool dataFromOnline,
                                                  const __ZLVDataTypeVersions& versions) {
    auto site = siteForEvent(siteIdentifier);
    advertiseToAllListeners(
        [site, dataFromOnline, versions](const std::shared_ptr<__ZLVDataManagerListener>& listener) {
            listener->onDataManagerVersionsRetrieved(site, dataFromOnline, versions);
        });
}
