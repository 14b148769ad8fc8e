#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/__ZelvorParams.h"
#include "engine/core/__ZelvorState.h"

class __ZLVAnalyticsManager;
class __ZLVAppStateManager;
class __ZLVARController;
class __ZLVBeaconCodecManager;
class __ZLVClientCoordinator;
class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVDispatchQueue;
class __ZLVFeatureAvailabilityCoordinator;
class __ZLVFeatureTypeCoordinator;
class __ZLVGeofenceManager;
class __ZLVGraphManager;
class __ZLVLocationDataSupplier;
class __ZLVLocationSharingManager;
class __ZLVMaintenanceManager;
class __ZLVNetworkCoordinator;
class __ZLVObstacleManager;
class __ZLVPathManager;
class __ZLVPoiManager;
class __ZLVPositionManager;
class __ZLVSensorDataSupplier;
class __ZLVSiteBuildingManager;
class __ZLVUserManager;

// The engine root: creates, wires, owns and hands out every engine manager, turns the start-up
// parameters into storage locations and backend settings, and walks the engine's state machine:
//
//   Off / FailedRegistration / NoInternet --start--> Configuring --> Registering --> Running
//   Configuring --(no usable files folder, no allowed base address, no client)--> Off
//   Registering --(login failed)--> NoInternet (reason "No Internet") or FailedRegistration
//   any --stop or destruction--> Off
//
// Every state change is logged ("Zelvor state: %s") and passed to the parameters' state callback. A
// start that goes back to Off logs one error line, its cause, and nothing of what follows from it: a
// files folder that is missing, cannot be created or cannot be written (tried by creating a file
// there); a base address that is missing or not allowed (ZLV::isAllowedBackendAddress); a missing client
// identifier, with where else it was looked for (the offline content archive).
//
// Concurrency: parameter changes, start, the registration step and stop are jobs on the serial queue
// "ZelvorQueue" and never overlap; the callers of setParams, start and stop wait for their job (called
// on ZelvorQueue itself they run at once). The state callback therefore runs on ZelvorQueue's thread,
// one call at a time. `stateCallbackMutex` guards the parameters' state callback, the one field
// written from outside the queue. The manager references never change after construction.
class __Zelvor {
public:
    using NetworkCoordinatorFactory = __ZelvorParams::NetworkCoordinatorFactory;
    // Makes the user manager from the data manager, the data storage and the configuration manager.
    using UserManagerFactory = std::function<std::shared_ptr<__ZLVUserManager>(
        std::shared_ptr<__ZLVDataManager>, std::shared_ptr<__ZLVDataStorage>,
        std::shared_ptr<__ZLVConfigurationManager>)>;

    // Construction creates and wires every manager; it starts nothing and opens no storage. A factory
    // that is empty or makes nothing fails it (std::bad_function_call, std::invalid_argument).
    //
    // With the default network coordinator (built from three empty texts).
    explicit __Zelvor(const std::string& version);
    __Zelvor(const std::string& version, const NetworkCoordinatorFactory& networkCoordinatorFactory);
    // As above with the user manager from `userManagerFactory`: the seam through which tests stand in a
    // login of their own.
    __Zelvor(const std::string& version, const NetworkCoordinatorFactory& networkCoordinatorFactory,
             const UserManagerFactory& userManagerFactory);
    // Stops to Off, then ends every manager's queue and ZelvorQueue last.
    virtual ~__Zelvor();
    __Zelvor(const __Zelvor&) = delete;
    __Zelvor& operator=(const __Zelvor&) = delete;

    // Applies new parameters (the state callback included), waiting for the job on ZelvorQueue. Refused
    // while Configuring, Registering or Running, and for parameters without storage callbacks or with a
    // client qualifier outside [A-Za-z0-9._-]. Storage, paths and caches are rebuilt only when the
    // environment, the client qualifier, the files folder, the base address or the client identifier
    // changed.
    void setParams(const __ZelvorParams& params);
    // Replaces the state callback at once; meant for after setParams and before start.
    void setOnStateChanged(__ZelvorParams::StateCallback onStateChanged);
    // Checks the parameters, logs the library banner, starts the network coordinator and posts the
    // registration step; returns before that step has run.
    void start();
    // Stops to Off: the network coordinator first (on this thread), then the managers when the state was
    // Registering or Running. A login still running finishes first and is then ignored.
    void stop();
    // Logs the library information banner (as a job on ZelvorQueue).
    void logLibraryInformation();

    std::shared_ptr<__ZLVNetworkCoordinator> getNetworkCoordinator() const { return networkCoordinator; }
    std::shared_ptr<__ZLVLocationDataSupplier> getLocationDataSupplier() const {
        return locationDataSupplier;
    }
    std::shared_ptr<__ZLVSensorDataSupplier> getSensorDataSupplier() const { return sensorDataSupplier; }
    std::shared_ptr<__ZLVDataStorage> getDataStorage() const { return dataStorage; }
    std::shared_ptr<__ZLVDataManager> getDataManager() const { return dataManager; }
    std::shared_ptr<__ZLVUserManager> getUserManager() const { return userManager; }
    std::shared_ptr<__ZLVGraphManager> getGraphManager() const { return graphManager; }
    std::shared_ptr<__ZLVObstacleManager> getObstacleManager() const { return obstacleManager; }
    std::shared_ptr<__ZLVPositionManager> getPositionManager() const { return positionManager; }
    std::shared_ptr<__ZLVPathManager> getPathManager() const { return pathManager; }
    std::shared_ptr<__ZLVGeofenceManager> getGeofenceManager() const { return geofenceManager; }
    std::shared_ptr<__ZLVSiteBuildingManager> getSiteBuildingManager() const { return siteBuildingManager; }
    std::shared_ptr<__ZLVPoiManager> getPoiManager() const { return poiManager; }
    std::shared_ptr<__ZLVConfigurationManager> getConfigurationManager() const {
        return configurationManager;
    }
    std::shared_ptr<__ZLVAppStateManager> getAppStateManager() const { return appStateManager; }
    std::shared_ptr<__ZLVLocationSharingManager> getLocationSharingManager() const {
        return locationSharingManager;
    }
    std::shared_ptr<__ZLVARController> getARController() const { return arController; }
    std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> getFeatureAvailabilityCoordinator() const {
        return featureAvailabilityCoordinator;
    }
    std::shared_ptr<__ZLVFeatureTypeCoordinator> getFeatureTypeCoordinator() const {
        return featureTypeCoordinator;
    }

private:
    // The default storage callbacks open the root's own stores.
    friend struct __ZelvorParams;

    // The jobs on ZelvorQueue.
    void applyParams(const __ZelvorParams& newParams);
    // The storage, paths, configuration and caches of changed storage keys (environment, qualifier,
    // files folder, base address, client); may correct the environment of `working`.
    void rebuildForParams(__ZelvorParams& working);
    // Creates the files folder, opens the database and returns the offline data folder; without a files
    // folder, or with one that cannot be created or written (the start's refusal), it writes nothing and
    // returns the empty text.
    std::string openStorage(const __ZelvorParams& working, const std::string& nameEnding);
    // The effective client identifier and backend base address; a base address that is not allowed is
    // dropped and becomes the start's refusal.
    void takeClientAndBackend(const __ZelvorParams& working, const std::string& baseConfigurationFile);
    void startStep();
    void registrationStep();

    void stopInternal(__ZelvorState targetState);
    void setState(__ZelvorState newState);
    void startManagers();
    void stopManagers();
    std::string libraryInformation();

    std::atomic<__ZelvorState> state{__ZelvorState::Off};
    __ZelvorParams params;
    // The effective client identifier and backend base address, set by setParams.
    std::string clientInternalIdentifier;
    std::string baseUrl;
    // Set by setParams when the parameters cannot start (an unusable files folder, a refused or missing
    // base address, a missing client): the start's one error line. Parameters after a refusal are
    // applied again even when they are the same, since the folder may have been mended meanwhile.
    std::string startRefusal;
    std::atomic<bool> isStopping{false};

    std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator;
    std::shared_ptr<__ZLVDataStorage> dataStorage;
    std::shared_ptr<__ZLVLocationDataSupplier> locationDataSupplier;
    std::shared_ptr<__ZLVSensorDataSupplier> sensorDataSupplier;
    std::shared_ptr<__ZLVDataManager> dataManager;
    std::shared_ptr<__ZLVUserManager> userManager;
    std::shared_ptr<__ZLVGraphManager> graphManager;
    std::shared_ptr<__ZLVObstacleManager> obstacleManager;
    std::shared_ptr<__ZLVPositionManager> positionManager;
    std::shared_ptr<__ZLVPathManager> pathManager;
    std::shared_ptr<__ZLVGeofenceManager> geofenceManager;
    std::shared_ptr<__ZLVMaintenanceManager> maintenanceManager;
    std::shared_ptr<__ZLVAnalyticsManager> analyticsManager;
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager;
    std::shared_ptr<__ZLVPoiManager> poiManager;
    std::shared_ptr<__ZLVLocationSharingManager> locationSharingManager;
    std::shared_ptr<__ZLVAppStateManager> appStateManager;
    std::shared_ptr<__ZLVBeaconCodecManager> beaconCodecManager;
    std::shared_ptr<__ZLVARController> arController;
    std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> featureAvailabilityCoordinator;
    std::shared_ptr<__ZLVClientCoordinator> clientCoordinator;
    std::shared_ptr<__ZLVFeatureTypeCoordinator> featureTypeCoordinator;
    std::shared_ptr<__ZLVDispatchQueue> queue;

    // Guards params.onStateChanged.
    std::mutex stateCallbackMutex;
};
