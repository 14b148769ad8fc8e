#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVManagerBase.h"

class __ZLVConfiguration;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVSiteBuildingManager;

// Decides which configuration each part of the engine runs with, and tells its listeners when that
// changes. Layers, each later one winning for the items it sets: the base configuration file, the
// stored global configuration, the site's, the building's, and the application's run-time overrides.
// The global configuration leaves out the site and building layers; a building's merged configuration
// is built on demand and cached. Configurations are never changed once handed out: every update
// builds a new one and replaces the reference.
//
// Concurrency:
// - The manager queue ("ConfigurationManagerQueue") runs the merges of getConfiguration, the run-time
//   updates and the data manager's events, one at a time. Its jobs wait on no other manager's queue
//   except the site-building manager's (site lookups), which never waits on this one.
// - `_cacheMutex` guards the cache and its generation; `_rebuildMutex` serialises the rebuilds of the
//   global configuration; `_globalMutex` guards the base, global and run-time references, the data
//   manager and the base file path. References are copied under their lock and used after it is
//   released: merges, comparisons and storage reads run outside `_globalMutex`, and outside
//   `_cacheMutex` everywhere but in `resetCache`.
// - `resetCache` holds `_cacheMutex` across the whole rebuild of the global configuration, storage
//   reads included, so a lookup on another thread waits for the rebuilt configuration instead of
//   caching a merge of the old one. The storage takes only its own lock and never calls back into
//   the manager, so this cannot close a cycle.
// - Lock order: `_cacheMutex`, then `_rebuildMutex`, then `_globalMutex`, then the advertiser's table
//   mutex; never the other way round. Listeners are never called under a lock of the manager:
//   advertising only posts jobs.
class __ZLVConfigurationManager
    : public __ZLVManagerBase<__ZLVConfigurationManager, __ZLVConfigurationManagerListener>,
      public __ZLVDataManagerListener {
public:
    using ConfigurationPointer = std::shared_ptr<__ZLVConfiguration>;
    using ConfigurationMap = std::unordered_map<int32_t, ConfigurationPointer>;

    // An empty `baseConfigurationFile` reads nothing; otherwise the file is required.
    __ZLVConfigurationManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                              std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                              const std::string& baseConfigurationFile);
    ~__ZLVConfigurationManager() override;

    // Reads the base configuration file and rebuilds the global configuration from it. An empty path
    // changes nothing; a missing or unreadable file keeps the previous base (logged when `required`).
    void setBaseConfigurationFile(const std::string& path, bool required);
    // Keeps the data manager weakly and registers with it, on this manager's queue.
    void setDataManager(const std::weak_ptr<__ZLVDataManager>& dataManager);

    // A configuration read from a configuration file as a global one; empty when the file is empty,
    // not JSON, or not a configuration document.
    static ConfigurationPointer loadConfigurationFromFile(const std::string& path);

    // Lays the stored global configuration and the run-time overrides over the base configuration and
    // replaces the global configuration when the result differs, telling the listeners.
    void updateAndAdvertiseGlobalConfiguration();

    // Never empty.
    virtual ConfigurationPointer getGlobalConfiguration() const;
    // The merged configuration of a building: the global configuration for ZLV::kUnset or a building of no
    // known site (neither is cached); empty when the manager queue is stopped.
    virtual ConfigurationPointer getConfiguration(int32_t buildingIdentifier) const;
    // One merged configuration per building of the site, keyed by building identifier; empty for an
    // unknown site.
    virtual ConfigurationMap getConfigurations(int32_t siteIdentifier) const;
    // Lays the application's overrides over the run-time configuration; overrides accumulate. The
    // given configuration is not kept.
    virtual void updateRuntimeConfiguration(const ConfigurationPointer& configuration);
    // Withdraws the run-time overrides of the items that `items` sets (their values there do not
    // matter), so the layers below decide them again; tells the listeners when that changed the
    // run-time configuration. An empty configuration only logs.
    virtual void withdrawRuntimeConfiguration(const ConfigurationPointer& items);

    // Drops every merged configuration, rebuilds the global one and tells the listeners that the
    // building configurations may have changed (always).
    void resetCache();

    void advertiseChangedGlobalConfiguration();
    void advertiseChangedConfiguration();

    // A successful Configuration content step drops the cache and rebuilds, whatever the site.
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;

private:
    // Rebuilds the global configuration and tells the listeners when it differs from `current`.
    void rebuildGlobalConfiguration(const ConfigurationPointer& current);
    ConfigurationPointer mergeBuildingConfiguration(int32_t buildingIdentifier,
                                                    uint64_t cacheGeneration) const;
    void
    changeRuntimeConfiguration(const ConfigurationPointer& input,
                               const std::function<ConfigurationPointer(const __ZLVConfiguration&)>& change,
                               const char* changedLine);
    void clearCache() const;
    ConfigurationPointer baseConfiguration() const;
    ConfigurationPointer runtimeConfiguration() const;
    std::shared_ptr<__ZLVDataManager> dataManager() const;

    const std::shared_ptr<__ZLVDataStorage> _dataStorage;
    const std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;

    // Guarded by _globalMutex.
    std::weak_ptr<__ZLVDataManager> _dataManager;
    std::string _baseConfigurationFile;
    ConfigurationPointer _baseConfiguration;
    ConfigurationPointer _globalConfiguration;
    ConfigurationPointer _runtimeConfiguration;
    mutable std::mutex _globalMutex;

    std::mutex _rebuildMutex;

    // Guarded by _cacheMutex. The generation grows with every clearing, so a merge that started
    // before a clearing never stores its result after it.
    mutable ConfigurationMap _cache;
    mutable uint64_t _cacheGeneration = 0;
    mutable std::mutex _cacheMutex;
};
