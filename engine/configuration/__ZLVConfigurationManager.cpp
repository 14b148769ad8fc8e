/*
 * Builds configurations by merging layers and publishes each result by replacing a shared pointer.
 * A loaded base file, a changed run-time layer, a finished configuration data step and a cache
 * reset all lead to rebuildGlobalConfiguration, which compares the fresh merge with a previous one
 * before it tells the listeners. Building lookups take another path: the cache first, then a merge
 * on the manager queue, which is stored only if the cache generation has not moved since the miss.
 * Code that drops the cache does so before it advertises, so a listener that asks again gets a new
 * merge.
 */
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/core/ZLVUnset.h"

#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"

namespace {} // namespace

__ZLVConfigurationManager::__ZLVConfigurationManager(
    std::shared_ptr<__ZLVDataStorage> dataStorage,
    std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager, const std::string& baseConfigurationFile)
    : __ZLVManagerBase("ConfigurationManager"), _dataStorage(std::move(dataStorage)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _baseConfiguration(std::make_shared<__ZLVConfiguration>(false)),
      _globalConfiguration(std::make_shared<__ZLVConfiguration>(false)),
      _runtimeConfiguration(std::make_shared<__ZLVConfiguration>(false)) {
    // Runs last because the rebuild inside it dereferences the base, global and run-time pointers,
    // which the initializer list has just filled with empty configurations.
    setBaseConfigurationFile(baseConfigurationFile, true);
}

__ZLVConfigurationManager::~__ZLVConfigurationManager() {
    // Queue jobs use the members of this class, which are destroyed right after this body, so the
    // queue has to stop here and not in the base class destructor.
    stopQueue();
}

void __ZLVConfigurationManager::setBaseConfigurationFile(const std::string& path, bool required) {
    {
        // The path is recorded before any check, so it is replaced even when the file turns out to
        // be missing or unusable and the old base configuration stays.
        std::lock_guard lock(_globalMutex);
        _baseConfigurationFile = path;
    }
    if (path.empty()) {
        return;
    }
    if (!__ZLVFileHelper::fileExists(path)) {
        if (required) {
            ZLV_LOG_ERROR("Base configuration file not found, but it is required for operation");
        }
        return;
    }
    ConfigurationPointer configuration = loadConfigurationFromFile(path);
    if (!configuration) {
        if (required) {
            ZLV_LOG_ERROR("Failed to load base configuration file contents");
        }
        return;
    }
    // The new base stands in for the current global configuration in the comparison, so the listeners
    // are told only when stored or run-time layers make a difference over it.
    std::lock_guard rebuild(_rebuildMutex);
    {
        // This lock ends before the rebuild starts, because baseConfiguration() takes the same
        // non-recursive mutex again.
        std::lock_guard lock(_globalMutex);
        _baseConfiguration = configuration;
    }
    rebuildGlobalConfiguration(configuration);
}

void __ZLVConfigurationManager::setDataManager(const std::weak_ptr<__ZLVDataManager>& dataManager) {
    {
        std::lock_guard lock(_globalMutex);
        _dataManager = dataManager;
    }
    // An expired pointer is stored but registers nothing. shared_from_this() needs an owning
    // shared_ptr, so this cannot be done from the constructor.
    if (auto manager = dataManager.lock()) {
        manager->addListener(std::static_pointer_cast<__ZLVDataManagerListener>(shared_from_this()), _queue);
    }
}

__ZLVConfigurationManager::ConfigurationPointer
__ZLVConfigurationManager::loadConfigurationFromFile(const std::string& path) {
    const std::string text = __ZLVFileHelper::getContents(path);
    if (text.empty()) {
        ZLV_LOG_WARNING("Configuration file is empty: %s", path.c_str());
        return nullptr;
    }
    JsonDocument document(text);
    if (!document.ok()) {
        ZLV_LOG_WARNING("Given JSON is not OK! %s", text.c_str());
        return nullptr;
    }
    // Only a data error becomes an empty result; any other exception passes through to the caller.
    try {
        return std::make_shared<__ZLVConfiguration>(document.root(), ZLV::kUnset, ZLV::kUnset);
    } catch (const __ZLVJsonDataError& error) {
        ZLV_LOG_ERROR("An exception occurred while parsing base configuration: %s", error.what());
        return nullptr;
    }
}

void __ZLVConfigurationManager::updateAndAdvertiseGlobalConfiguration() {
    // Taken before the current configuration is read, so no other rebuild can replace it between
    // the comparison and the store.
    std::lock_guard rebuild(_rebuildMutex);
    rebuildGlobalConfiguration(getGlobalConfiguration());
}

// Expects `_rebuildMutex` held: a rebuild that read older layers never replaces a newer result.
void __ZLVConfigurationManager::rebuildGlobalConfiguration(const ConfigurationPointer& current) {
    // Each merge yields a new object, so the shared base is not altered. With an item at 5 in the
    // base, 7 in the storage and not set at run time, the result holds 7; a run-time 9 would win
    // over both. Without a storage only the base and the run-time layer count.
    ConfigurationPointer result = baseConfiguration();
    if (_dataStorage) {
        result = result->merge(_dataStorage->getGlobalConfiguration(), false);
    }
    result = result->merge(runtimeConfiguration(), false);

    if (*result == *current) {
        {
            // Storing matters when the caller passed something other than the present global
            // configuration, as setBaseConfigurationFile does: the new base then takes effect
            // without an event. Otherwise it keeps the same object, so pointers already handed out
            // still match.
            std::lock_guard lock(_globalMutex);
            _globalConfiguration = current;
        }
        ZLV_LOG_VERBOSE("Global configuration did not change, won't advertise a change");
        return;
    }
    {
        std::lock_guard lock(_globalMutex);
        _globalConfiguration = std::move(result);
    }
    ZLV_LOG_VERBOSE("Global configuration is updated");
    // Comes after the store, so a listener that reads the global configuration on this event finds
    // the new one.
    advertiseChangedGlobalConfiguration();
}

__ZLVConfigurationManager::ConfigurationPointer __ZLVConfigurationManager::getGlobalConfiguration() const {
    std::lock_guard lock(_globalMutex);
    return _globalConfiguration;
}

__ZLVConfigurationManager::ConfigurationPointer
__ZLVConfigurationManager::getConfiguration(int32_t buildingIdentifier) const {
    if (buildingIdentifier == ZLV::kUnset) {
        ZLV_LOG_WARNING("Given buildingId is invalid, returning global configuration");
        return getGlobalConfiguration();
    }
    uint64_t cacheGeneration = 0;
    {
        std::lock_guard lock(_cacheMutex);
        const auto found = _cache.find(buildingIdentifier);
        if (found != _cache.end()) {
            return found->second;
        }
        // Read under the same lock as the miss, so any clearing after this point is noticed when
        // the merge wants to store its result.
        cacheGeneration = _cacheGeneration;
    }
    ConfigurationPointer result;
    // The captures by reference rely on this call returning only when the job is done. Two lookups
    // that miss together each merge, and the later one overwrites the cache entry.
    _queue->dispatchSync([&] { result = mergeBuildingConfiguration(buildingIdentifier, cacheGeneration); });
    return result;
}

// Runs on the manager queue. `cacheGeneration` is the cache's generation when the lookup missed.
__ZLVConfigurationManager::ConfigurationPointer
__ZLVConfigurationManager::mergeBuildingConfiguration(int32_t buildingIdentifier,
                                                      uint64_t cacheGeneration) const {
    const ConfigurationPointer base = baseConfiguration();
    const ConfigurationPointer runtime = runtimeConfiguration();

    const int32_t siteIdentifier = _siteBuildingManager
                                       ? _siteBuildingManager->resolveSiteFromBuilding(buildingIdentifier)
                                       : ZLV::kUnset;
    if (siteIdentifier == ZLV::kUnset) {
        ZLV_LOG_WARNING("siteId resolved from buildingId = %d is invalid, returning global configuration",
                        buildingIdentifier);
        // Returned without a cache entry, so a later call resolves the site again and picks it up
        // once it is known.
        return getGlobalConfiguration();
    }
    // Reached only after a cache miss, so lookups answered from the cache do not notify the data
    // manager. It happens before the storage is read below.
    if (auto manager = dataManager()) {
        manager->onBuildingChanged(buildingIdentifier);
    }

    // Goes from the most general layer to the most specific. With 1 in the base, 3 for the site
    // and nothing set for the building or at run time, the item ends as 3.
    ConfigurationPointer result = base;
    if (_dataStorage) {
        result = result->merge(_dataStorage->getGlobalConfiguration(), false);
        result = result->merge(_dataStorage->getSiteConfiguration(siteIdentifier), false);
        result =
            result->merge(_dataStorage->getBuildingConfiguration(siteIdentifier, buildingIdentifier), false);
    }
    result = result->merge(runtime, false);

    std::lock_guard lock(_cacheMutex);
    // If the lookup missed at generation 4 and a clearing has since made it 5, the caller still
    // gets this result but the cache does not keep it.
    if (_cacheGeneration == cacheGeneration) {
        _cache.insert_or_assign(buildingIdentifier, result);
    }
    return result;
}

__ZLVConfigurationManager::ConfigurationMap
__ZLVConfigurationManager::getConfigurations(int32_t siteIdentifier) const {
    ConfigurationMap configurations;
    const auto site = _siteBuildingManager ? _siteBuildingManager->getSite(siteIdentifier) : nullptr;
    if (!site) {
        ZLV_LOG_WARNING("Cannot get configurations, site with id %d does not exist", siteIdentifier);
        return configurations;
    }
    for (const auto& building : site->getBuildings()) {
        const int32_t buildingIdentifier = building->getInternalIdentifier();
        // No lock spans the loop, so a change made midway may show only in the buildings looked up
        // after it.
        configurations[buildingIdentifier] = getConfiguration(buildingIdentifier);
    }
    return configurations;
}

void __ZLVConfigurationManager::updateRuntimeConfiguration(const ConfigurationPointer& configuration) {
    changeRuntimeConfiguration(
        configuration, [&](const __ZLVConfiguration& runtime) { return runtime.merge(configuration, false); },
        "Runtime configuration is updated");
}

void __ZLVConfigurationManager::withdrawRuntimeConfiguration(const ConfigurationPointer& items) {
    changeRuntimeConfiguration(
        items, [&](const __ZLVConfiguration& runtime) { return runtime.withdraw(items); },
        "Runtime configuration items are withdrawn");
}

// Replaces the run-time layer with `change` of it, on the queue; a change that alters nothing is not
// advertised.
void __ZLVConfigurationManager::changeRuntimeConfiguration(
    const ConfigurationPointer& input,
    const std::function<ConfigurationPointer(const __ZLVConfiguration&)>& change, const char* changedLine) {
    if (!input) {
        ZLV_LOG_WARNING("Input configuration is null, won't change runtime configuration");
        return;
    }
    _queue->dispatchSync([&] {
        // Reading, changing and storing the layer within one queue job keeps concurrent updates
        // from losing each other's overrides: the second starts from the result of the first.
        ConfigurationPointer updated = change(*runtimeConfiguration());
        if (*updated == *runtimeConfiguration()) {
            ZLV_LOG_VERBOSE("Runtime configuration did not change, won't advertise a change");
            return;
        }
        {
            std::lock_guard lock(_globalMutex);
            _runtimeConfiguration = std::move(updated);
        }
        // Must precede the events below; otherwise a listener that asks again could be served a
        // merge with the old run-time layer.
        clearCache();
        ZLV_LOG_INFO("%s", changedLine);
        updateAndAdvertiseGlobalConfiguration();
        // Sent for every change of the run-time layer, even when the rebuild above found the
        // global configuration equal and stayed silent.
        advertiseChangedConfiguration();
    });
}

void __ZLVConfigurationManager::resetCache() {
    // Held throughout, so a lookup on another thread waits until the rebuild is done.
    std::lock_guard lock(_cacheMutex);
    ZLV_LOG_VERBOSE("ConfigurationManager cache reset");
    // Repeats the body of clearCache() because that method locks `_cacheMutex`, which this thread
    // already holds and which is not recursive.
    _cache.clear();
    ++_cacheGeneration;
    updateAndAdvertiseGlobalConfiguration();
    advertiseChangedConfiguration();
}

void __ZLVConfigurationManager::advertiseChangedGlobalConfiguration() {
    advertiseToAllListeners([](const std::shared_ptr<__ZLVConfigurationManagerListener>& listener) {
        listener->onConfigurationManagerChangedGlobalConfiguration();
    });
}

void __ZLVConfigurationManager::advertiseChangedConfiguration() {
    advertiseToAllListeners([](const std::shared_ptr<__ZLVConfigurationManagerListener>& listener) {
        listener->onConfigurationManagerChangedConfiguration();
    });
}

void __ZLVConfigurationManager::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType, bool dataFromOnline, bool isSuccessful,
    const std::vector<std::string>& errorMessages) {
    (void)site;
    (void)dataFromOnline;
    (void)errorMessages;
    // A failed step or one for another data type leaves the cache and its generation as they are.
    if (dataType != __ZLVDataType::Configuration || !isSuccessful) {
        return;
    }
    // setDataManager registers this listener with the manager queue, which also runs the building
    // merges, so none of them runs between this clearing and the rebuild.
    clearCache();
    updateAndAdvertiseGlobalConfiguration();
    advertiseChangedConfiguration();
}

void __ZLVConfigurationManager::clearCache() const {
    // Clearing and counting under one lock leaves a running merge two outcomes: it stored earlier
    // and its entry is dropped here, or it sees the new generation and stores nothing.
    std::lock_guard lock(_cacheMutex);
    _cache.clear();
    ++_cacheGeneration;
}

__ZLVConfigurationManager::ConfigurationPointer __ZLVConfigurationManager::baseConfiguration() const {
    std::lock_guard lock(_globalMutex);
    return _baseConfiguration;
}

__ZLVConfigurationManager::ConfigurationPointer __ZLVConfigurationManager::runtimeConfiguration() const {
    std::lock_guard lock(_globalMutex);
    return _runtimeConfiguration;
}

std::shared_ptr<__ZLVDataManager> __ZLVConfigurationManager::dataManager() const {
    std::lock_guard lock(_globalMutex);
    // Empty when no data manager was set or it is already destroyed, so callers test the result.
    // The returned pointer keeps it alive while they use it.
    return _dataManager.lock();
}
