#include "engine/core/__Zelvor.h"

#include "ar/engine/__ZLVARController.h"
#include "engine/backend/ZLVBackendAddress.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVUserManager.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/configuration/ZLVLibraryVersion.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVDeviceInformation.h"
#include "engine/core/ZLVStorageKey.h"
#include "engine/core/__ZLVClientCoordinator.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/input/__ZLVBeaconCodecManager.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "engine/model/__ZLVFeatureTypeCoordinator.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVGraphManager.h"
#include "engine/routing/__ZLVObstacleManager.h"
#include "engine/routing/__ZLVPathManager.h"
#include "engine/services/__ZLVAnalyticsManager.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"
#include "engine/services/__ZLVGeofenceManager.h"
#include "engine/services/__ZLVLocationSharingManager.h"
#include "engine/services/__ZLVMaintenanceManager.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The cache folder's limits, applied whenever the storage is rebuilt.
constexpr int64_t kStorageByteLimit = 524288000; // 500 MiB
constexpr int32_t kStorageFileLimit = 100;
constexpr const char* kLastClientKey = "lastClientInternalIdentifier";
constexpr const char* kNoInternet = "No Internet";

std::shared_ptr<__ZLVUserManager>
makeUserManager(std::shared_ptr<__ZLVDataManager> dataManager, std::shared_ptr<__ZLVDataStorage> dataStorage,
                std::shared_ptr<__ZLVConfigurationManager> configurationManager) {
    return std::make_shared<__ZLVUserManager>(std::move(dataManager), std::move(dataStorage),
                                              std::move(configurationManager));
}

// The engine's queues each run on a thread of their own, and glibc gives every thread that allocates an
// arena of its own, which keeps what that thread freed for that thread alone: with twenty-odd queues,
// most of them idle once the content is loaded, the arenas held about a third of the engine's resident
// memory. One arena serves them all (each thread still caches small blocks of its own): a second one
// kept another 6 MB of freed blocks resident on the mall without making the start any faster.
// glibc also raises its thresholds each time a large block is freed, after which blocks of hundreds of
// kilobytes (documents' texts, parse arenas, stored rows) come from the arena and their pages stay
// resident once freed; fixed thresholds hand such blocks back to the system when they are freed.
// A setting the application chose in the environment (MALLOC_ARENA_MAX, MALLOC_MMAP_THRESHOLD_,
// MALLOC_TRIM_THRESHOLD_) stays as it is.
constexpr int kRootAllocatorArenas = 1;
constexpr int kRootAllocatorThresholdBytes = 131072; // glibc's own starting value for both

void rootLimitAllocatorSlack() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("MALLOC_ARENA_MAX") == nullptr) {
            mallopt(M_ARENA_MAX, kRootAllocatorArenas);
        }
        if (std::getenv("MALLOC_MMAP_THRESHOLD_") == nullptr) {
            mallopt(M_MMAP_THRESHOLD, kRootAllocatorThresholdBytes);
        }
        if (std::getenv("MALLOC_TRIM_THRESHOLD_") == nullptr) {
            mallopt(M_TRIM_THRESHOLD, kRootAllocatorThresholdBytes);
        }
    });
#endif
}

// The qualifier becomes part of file names: letters, digits, ".", "_" and "-" only (so never a "/").
bool isValidClientQualifier(const std::string& qualifier) {
    for (char character : qualifier) {
        const bool allowed = (character >= 'a' && character <= 'z') ||
                             (character >= 'A' && character <= 'Z') ||
                             (character >= '0' && character <= '9') || character == '.' || character == '_' ||
                             character == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// The names of a cache database and of its offline data folder: the prefix, then the same ending.
constexpr const char* kStorageDatabasePrefix = "zelvor-data-storage";
constexpr const char* kStorageOfflineDataPrefix = "zelvor-offline-data";

// Removes the offline data folders of `folder` whose cache database is gone (deleted by the storage
// limits, or left behind by another backend address or client): nothing reads them any more. The
// folder `current` stays, as does anything that is not a folder of that name.
void removeOrphanedOfflineFolders(const std::string& folder, const std::string& current) {
    const std::string prefix = kStorageOfflineDataPrefix;
    for (const std::string& name : __ZLVFileHelper::listDirectories(folder, prefix)) {
        const std::string path = folder + "/" + name;
        if (name.rfind(prefix, 0) != 0 || path == current) {
            continue;
        }
        const std::string database =
            folder + "/" + kStorageDatabasePrefix + name.substr(prefix.size()) + ".sqlite3";
        if (!__ZLVFileHelper::fileExists(database)) {
            ZLV_LOG_INFO("Offline data folder %s has no cache database left", name.c_str());
            __ZLVFileHelper::deleteDirectory(path);
        }
    }
}

bool sameStorageKeys(const __ZelvorParams& a, const __ZelvorParams& b) {
    return a.environment == b.environment && a.clientQualifier == b.clientQualifier &&
           a.internalFilesPath == b.internalFilesPath && a.baseUrl == b.baseUrl &&
           a.clientIdentifier == b.clientIdentifier;
}

// The error line of a start that has no effective base address or client identifier: what is missing,
// and where else it was looked for (`archive`: the offline content archive's path, empty without a
// resources folder).
std::string rootMissingValuesLine(bool noBaseUrl, bool noClient, const std::string& archive) {
    std::string missing = noBaseUrl ? "no base url" : "";
    if (noClient) {
        missing += noBaseUrl ? " and no client identifier" : "no client identifier";
    }
    std::string where;
    if (archive.empty()) {
        where = " in the parameters, and no resources folder for an offline content archive";
    } else if (!__ZLVFileHelper::fileExists(archive)) {
        where = " in the parameters, and no offline content archive " + archive;
    } else {
        where = " in the parameters nor in the offline content's base configuration";
    }
    return "Base url and/or clientInternalIdentifier is not set, Zelvor will not start: " + missing + where;
}

// The SDK items of the offline archive's base configuration file, read at most once.
class BaseSdkConfiguration {
public:
    explicit BaseSdkConfiguration(std::string path) : _path(std::move(path)) {}

    std::string getString(const char* key) {
        if (!_loaded) {
            _loaded = true;
            if (!_path.empty() && __ZLVFileHelper::fileExists(_path)) {
                if (auto configuration = __ZLVConfigurationManager::loadConfigurationFromFile(_path)) {
                    _section = configuration->getSdkConfiguration();
                }
            }
        }
        return _section ? _section->getString(std::string(key)) : std::string();
    }

private:
    std::string _path;
    bool _loaded = false;
    std::shared_ptr<__ZLVConfigurationSection> _section;
};

} // namespace

__Zelvor::__Zelvor(const std::string& version)
    : __Zelvor(version, [] { return std::make_shared<__ZLVNetworkCoordinator>("", "", ""); }) {}

__Zelvor::__Zelvor(const std::string& version, const NetworkCoordinatorFactory& networkCoordinatorFactory)
    : __Zelvor(version, networkCoordinatorFactory, &makeUserManager) {}

__Zelvor::__Zelvor(const std::string& version, const NetworkCoordinatorFactory& networkCoordinatorFactory,
                   const UserManagerFactory& userManagerFactory) {
    rootLimitAllocatorSlack(); // before the first queue starts its thread
    queue = std::make_shared<__ZLVSerialDispatchQueue>("ZelvorQueue");
    ZLV::setLibraryVersion(version);
    networkCoordinator = networkCoordinatorFactory();
    if (!networkCoordinator) {
        throw std::invalid_argument("The network coordinator factory made no coordinator");
    }

    dataStorage = std::make_shared<__ZLVDataStorage>();
    dataManager = std::make_shared<__ZLVDataManager>(networkCoordinator, dataStorage,
                                                     std::weak_ptr<__ZLVConfigurationManager>(), "", "");
    siteBuildingManager = std::make_shared<__ZLVSiteBuildingManager>(dataStorage, dataManager);
    dataManager->setSiteBuildingManager(siteBuildingManager);

    configurationManager = std::make_shared<__ZLVConfigurationManager>(dataStorage, siteBuildingManager, "");
    dataManager->setConfigurationManager(configurationManager);
    configurationManager->setDataManager(dataManager);
    networkCoordinator->setConfigurationManager(configurationManager);

    appStateManager = std::make_shared<__ZLVAppStateManager>(configurationManager);
    featureAvailabilityCoordinator =
        std::make_shared<__ZLVFeatureAvailabilityCoordinator>(dataManager, dataStorage, configurationManager);
    beaconCodecManager = std::make_shared<__ZLVBeaconCodecManager>(dataStorage, dataManager);
    locationDataSupplier = std::make_shared<__ZLVLocationDataSupplier>(
        configurationManager, siteBuildingManager, beaconCodecManager);
    sensorDataSupplier = std::make_shared<__ZLVSensorDataSupplier>();

    userManager = userManagerFactory(dataManager, dataStorage, configurationManager);
    if (!userManager) {
        throw std::invalid_argument("The user manager factory made no user manager");
    }
    networkCoordinator->setUserManager(userManager);

    graphManager = std::make_shared<__ZLVGraphManager>(dataStorage, dataManager);
    obstacleManager = std::make_shared<__ZLVObstacleManager>(dataStorage, dataManager);
    positionManager = std::make_shared<__ZLVPositionManager>(locationDataSupplier, sensorDataSupplier,
                                                             siteBuildingManager, configurationManager,
                                                             appStateManager, obstacleManager, graphManager);
    pathManager = std::make_shared<__ZLVPathManager>(configurationManager, siteBuildingManager, graphManager,
                                                     obstacleManager, positionManager);
    clientCoordinator = std::make_shared<__ZLVClientCoordinator>(dataManager, dataStorage);
    featureTypeCoordinator = std::make_shared<__ZLVFeatureTypeCoordinator>(dataManager, dataStorage);
    poiManager =
        std::make_shared<__ZLVPoiManager>(dataStorage, dataManager, userManager, configurationManager,
                                          siteBuildingManager, positionManager, pathManager);
    maintenanceManager = std::make_shared<__ZLVMaintenanceManager>(dataManager, configurationManager,
                                                                   locationDataSupplier, positionManager);
    geofenceManager = std::make_shared<__ZLVGeofenceManager>(dataStorage, dataManager, configurationManager,
                                                             positionManager, appStateManager,
                                                             siteBuildingManager, locationDataSupplier);
    analyticsManager = std::make_shared<__ZLVAnalyticsManager>(dataManager, dataStorage, configurationManager,
                                                               appStateManager, pathManager, poiManager,
                                                               geofenceManager, positionManager);
    locationSharingManager = std::make_shared<__ZLVLocationSharingManager>(
        dataManager, dataStorage, configurationManager, appStateManager, userManager);
    arController = std::make_shared<__ZLVARController>(configurationManager, positionManager,
                                                       featureAvailabilityCoordinator);

    arController->addListener(positionManager, positionManager->getQueue());
    pathManager->addListener(arController, arController->getQueue());
    positionManager->addListener(arController, arController->getQueue());
    featureAvailabilityCoordinator->addListener(arController, arController->getQueue());
}

__Zelvor::~__Zelvor() {
    try {
        isStopping.exchange(true);
        stopInternal(__ZelvorState::Off);
        isStopping.exchange(false);

        siteBuildingManager->stopQueue();
        appStateManager->stopQueue();
        beaconCodecManager->stopQueue();
        poiManager->stopQueue();
        graphManager->stopQueue();
        obstacleManager->stopQueue();
        positionManager->stopQueue();
        pathManager->stopQueue();
        geofenceManager->stopQueue();
        analyticsManager->stopQueue();
        maintenanceManager->stopQueue();
        locationSharingManager->stopQueue();
        userManager->stopQueue();
        arController->stopQueue();
        configurationManager->stopQueue();
        dataManager->stopQueue();
        networkCoordinator->stopQueues();
        queue->stop();
    } catch (const std::exception& exception) {
        ZLV_LOG_ERROR("An exception occurred: %s", exception.what());
    } catch (...) {
        ZLV_LOG_ERROR("An unknown exception occurred");
    }
}

void __Zelvor::setParams(const __ZelvorParams& newParams) {
    queue->dispatchSync([&] { applyParams(newParams); });
}

void __Zelvor::applyParams(const __ZelvorParams& argument) {
    if (static_cast<int32_t>(state.load()) > static_cast<int32_t>(__ZelvorState::Off)) {
        ZLV_LOG_ERROR("Will not set params on a running Zelvor instance, call stop first");
        return;
    }
    // Checked before anything changes, so that no half-applied parameters remain.
    if (!argument.initializeNetworkStorage || !argument.initializeDataStorage) {
        ZLV_LOG_ERROR("Storage callbacks are not set, will not set params");
        return;
    }
    if (!isValidClientQualifier(argument.clientQualifier)) {
        ZLV_LOG_ERROR(
            "Client qualifier may only hold letters, digits, '.', '_' and '-', will not set params");
        return;
    }

    ZLV::setPlatformName(argument.platformName);
    ZLV::setPlatformVersion(argument.platformVersion);
    ZLV::setManufacturer(argument.manufacturer);
    ZLV::setDeviceModel(argument.deviceModel);

    __ZelvorParams working = argument;
    // After a refused start the same parameters are checked again: the folder may have been mended.
    if (!startRefusal.empty() || !sameStorageKeys(working, params)) {
        rebuildForParams(working);
    }
    // Applied on every accepted call: a changed proxy takes effect, an empty one clears it.
    networkCoordinator->setProxy(working.proxyUrl);

    {
        std::lock_guard lock(stateCallbackMutex);
        params = working;
    }
    if (!params.preferredLanguage.empty()) {
        userManager->setPreferredLanguage(params.preferredLanguage);
    }
    userManager->setDeviceIdentifier(params.deviceIdentifier);
}

void __Zelvor::rebuildForParams(__ZelvorParams& working) {
    if (!ZLV::isConfigurableEnvironment(working.environment)) {
        ZLV_LOG_ERROR("Invalid environment value, defaulting to production");
        working.environment = __ZLVEnvironment::Production;
    }
    // Taken from the parameters as given, before any value comes from the configuration.
    const std::string digest = ZLV::md5Hex(working.baseUrl + "+" + working.clientIdentifier);
    const std::string suffix = ZLV::environmentSuffixes[static_cast<size_t>(working.environment)];
    startRefusal.clear();
    const std::string offlineDataFolder = openStorage(working, suffix + digest);
    if (offlineDataFolder.empty()) {
        // Nothing can be kept without the files folder: nothing else is set up, and the start refuses
        // with the one line that names the folder.
        baseUrl.clear();
        clientInternalIdentifier.clear();
        return;
    }

    // Without both, the offline content has to supply them. When it does not either, the start's one
    // error line says so (rootMissingValuesLine), not the archive and the configuration manager too.
    std::string archive;
    std::string baseConfigurationFile;
    if (!working.resourcesFolder.empty()) {
        archive = working.resourcesFolder + "/ZelvorContent" + suffix + ".zip";
        dataManager->initOfflineDataDirectories(archive, offlineDataFolder, false);
        baseConfigurationFile = offlineDataFolder + "/baseconfiguration.json";
        configurationManager->setBaseConfigurationFile(baseConfigurationFile, false);
    }
    configurationManager->resetCache();
    takeClientAndBackend(working, baseConfigurationFile);
    if (startRefusal.empty() && (baseUrl.empty() || clientInternalIdentifier.empty())) {
        startRefusal = rootMissingValuesLine(baseUrl.empty(), clientInternalIdentifier.empty(), archive);
    }

    if (!baseUrl.empty()) {
        networkCoordinator->setBaseUrl(baseUrl);
    }
    userManager->setClientIdentifier(clientInternalIdentifier);
    dataManager->setClientInternalIdentifier(clientInternalIdentifier);
    graphManager->setShouldLoadContentLazily(working.shouldLoadContentLazily);
    obstacleManager->setShouldLoadContentLazily(working.shouldLoadContentLazily);
    poiManager->setShouldLoadContentLazily(working.shouldLoadContentLazily);

    siteBuildingManager->resetCache();
    dataManager->resetCache();
    graphManager->resetCache();
    obstacleManager->resetCache();
    geofenceManager->resetCache();
    poiManager->resetCache();
    beaconCodecManager->resetCache();
    userManager->resetCache();
}

std::string __Zelvor::openStorage(const __ZelvorParams& working, const std::string& nameEnding) {
    // Without a files folder nothing is written: the names below would land in the file-system root.
    // The start refuses ("Missing internal files path").
    if (working.internalFilesPath.empty()) {
        return {};
    }
    const std::string& folder = working.internalFilesPath;
    // Tried before anything is written: otherwise every store of the run fails on its own, and the
    // failures read like the backend's answers.
    if (const std::string reason = __ZLVFileHelper::unusableFolderReason(folder); !reason.empty()) {
        startRefusal = "Internal files path " + folder + " " + reason + ", Zelvor will not start";
        return {};
    }
    const std::string databasePath =
        folder + "/" + kStorageDatabasePrefix + working.clientQualifier + nameEnding + ".sqlite3";
    const std::string offlineDataFolder =
        folder + "/" + kStorageOfflineDataPrefix + working.clientQualifier + nameEnding;
    __ZLVDataStorage::limitDataBaseStorage(folder, kStorageByteLimit, kStorageFileLimit, databasePath);
    removeOrphanedOfflineFolders(folder, offlineDataFolder);
    ZLV::useInstallationKeyMaterial(folder);
    // One database file, one key for both of its connections.
    working.initializeNetworkStorage(*this, databasePath, working.clientQualifier);
    working.initializeDataStorage(*this, databasePath, working.clientQualifier);
    return offlineDataFolder;
}

void __Zelvor::takeClientAndBackend(const __ZelvorParams& working, const std::string& baseConfigurationFile) {
    // The login sends the client secret to the base address: both come from the application or its
    // offline archive, never from a configuration the backend sent.
    BaseSdkConfiguration baseSdk(baseConfigurationFile);
    clientInternalIdentifier =
        !working.clientIdentifier.empty() ? working.clientIdentifier : baseSdk.getString("clientIdentifier");
    if (working.clientIdentifier.empty()) {
        const std::string lastClient = dataStorage->getKeyValueStore(kLastClientKey);
        if (!lastClient.empty() && lastClient != clientInternalIdentifier) {
            ZLV_LOG_INFO(
                "clientInternalIdentifier is not the same as last start, reseting storage ('%s' != '%s')",
                clientInternalIdentifier.c_str(), lastClient.c_str());
            dataStorage->resetDatabase();
            dataStorage->setKeyValueStore(kLastClientKey, clientInternalIdentifier);
        } else if (lastClient.empty() && !clientInternalIdentifier.empty()) {
            // Recorded now, so that a later change of client is noticed.
            dataStorage->setKeyValueStore(kLastClientKey, clientInternalIdentifier);
        }
    }
    baseUrl = !working.baseUrl.empty() ? working.baseUrl : baseSdk.getString("baseUrl");
    if (!baseUrl.empty() && !ZLV::isAllowedBackendAddress(baseUrl)) {
        startRefusal = "Refusing base url " + baseUrl +
                       ": only https is allowed, except on a loopback host, Zelvor will not start";
        baseUrl.clear();
    }
}

void __Zelvor::setOnStateChanged(__ZelvorParams::StateCallback onStateChanged) {
    std::lock_guard lock(stateCallbackMutex);
    params.onStateChanged = std::move(onStateChanged);
}

void __Zelvor::start() {
    queue->dispatchSync([this] { startStep(); });
}

void __Zelvor::startStep() {
    if (static_cast<int32_t>(state.load()) > static_cast<int32_t>(__ZelvorState::Off)) {
        ZLV_LOG_ERROR("Zelvor is already started, will do nothing");
        return;
    }
    setState(__ZelvorState::Configuring);
    if (params.internalFilesPath.empty()) {
        ZLV_LOG_ERROR("Missing internal files path, Zelvor will not start");
        setState(__ZelvorState::Off);
        return;
    }
    // The one line of the cause, found by the parameters' rebuild; its consequences were not logged.
    if (!startRefusal.empty()) {
        ZLV_LOG_ERROR("%s", startRefusal.c_str());
        setState(__ZelvorState::Off);
        return;
    }
    if (baseUrl.empty() || clientInternalIdentifier.empty()) {
        ZLV_LOG_ERROR("Base url and/or clientInternalIdentifier is not set, Zelvor will not start");
        setState(__ZelvorState::Off);
        return;
    }
    logLibraryInformation();
    networkCoordinator->start();
    queue->dispatch([this] { registrationStep(); });
}

void __Zelvor::registrationStep() {
    if (isStopping) {
        return;
    }
    setState(__ZelvorState::Registering);
    const auto credential = params.loginCredentials.find(params.environment);
    userManager->setClientSecret(credential != params.loginCredentials.end() ? credential->second
                                                                             : std::string());
    const __ZLVUserManager::AuthenticationResult result = userManager->authenticateDevice(false);
    if (isStopping) {
        return;
    }
    if (result.success) {
        const auto& session = result.value;
        networkCoordinator->setDeviceIdentifier(session ? session->getDeviceIdentifier() : std::string());
        networkCoordinator->setJwtToken(session ? session->getJwtToken() : std::string());
        startManagers();
        setState(__ZelvorState::Running);
        return;
    }
    ZLV_LOG_ERROR("Device registration failed, stopping (reason: %s)", result.error.c_str());
    stopInternal(result.error == kNoInternet ? __ZelvorState::NoInternet : __ZelvorState::FailedRegistration);
}

void __Zelvor::stop() {
    isStopping.exchange(true);
    stopInternal(__ZelvorState::Off);
    isStopping.exchange(false);
}

void __Zelvor::stopInternal(__ZelvorState targetState) {
    networkCoordinator->stop();
    queue->dispatchSync([this, targetState] {
        if (static_cast<int32_t>(state.load()) >= static_cast<int32_t>(__ZelvorState::Registering)) {
            stopManagers();
        }
        setState(targetState);
    });
}

void __Zelvor::setState(__ZelvorState newState) {
    if (state.load() == newState) {
        return;
    }
    state.exchange(newState);
    ZLV_LOG_INFO("Zelvor state: %s", ZLV::stateToString(newState));
    __ZelvorParams::StateCallback callback;
    {
        std::lock_guard lock(stateCallbackMutex);
        callback = params.onStateChanged;
    }
    if (callback) {
        callback(newState);
    }
}

void __Zelvor::startManagers() {
    siteBuildingManager->start();
    appStateManager->start();
    beaconCodecManager->start();
    poiManager->start();
    graphManager->start();
    obstacleManager->start();
    positionManager->start();
    pathManager->start();
    geofenceManager->start();
    analyticsManager->start();
    maintenanceManager->start();
    locationSharingManager->start();
    dataManager->start();
}

void __Zelvor::stopManagers() {
    siteBuildingManager->stop();
    appStateManager->stop();
    beaconCodecManager->stop();
    poiManager->stop();
    graphManager->stop();
    obstacleManager->stop();
    positionManager->stop();
    pathManager->stop();
    geofenceManager->stop();
    analyticsManager->stop();
    maintenanceManager->stop();
    locationSharingManager->stop();
    // The data manager has no stop: the root waits for its pending content updates instead, and for the
    // content cycles still running, which end at once now that the network coordinator is stopped. A
    // cycle left running would go on storing content after the stop, while the program may be ending.
    dataManager->waitUntilDone();
    dataManager->waitUntilIdle();
}

void __Zelvor::logLibraryInformation() {
    queue->dispatchSync([this] { ZLV_LOG_INFO(libraryInformation()); });
}

std::string __Zelvor::libraryInformation() {
    const auto session = userManager->getUserSession();
    const auto environmentIndex = static_cast<size_t>(params.environment);
    const char* environmentName =
        environmentIndex < ZLV::environmentNames.size() ? ZLV::environmentNames[environmentIndex] : "Unknown";
    return "\n========== ZELVOR LIBRARY INFO ==========\n"
           "Library Version : " +
           ZLV::getLibraryVersion() + "\n" + ZLV::getPlatformName() +
           " Version : " + ZLV::getPlatformVersion() + "\n" + "Configured Endpoint : " + baseUrl + "\n" +
           "User ID : " + (session ? session->getDeviceIdentifier() : std::string("N/A")) + "\n" +
           "Client : " + clientInternalIdentifier + " (" + params.clientQualifier + ")\n" +
           "Zelvor Mode : " + environmentName + "\n" + "=========================================";
}
