#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "api/ZLVAdvertiser.h"
#include "api/ZLVLogger.h"
#include "api/ZelvorState.h"
#include "api/ZelvorStateChangeListener.h"

class __Zelvor;
class ZLVARController;
class ZLVAppStateManager;
class ZLVConfigurationManager;
class ZLVCoreBluetoothCoordinator;
class ZLVCoreLocationCoordinator;
class ZLVDataManager;
class ZLVFeatureAvailabilityCoordinator;
class ZLVFeatureTypeCoordinator;
class ZLVGeofenceManager;
class ZLVGraphManager;
class ZLVLocationDataSupplier;
class ZLVNetworkCoordinator;
class ZLVObstacleManager;
class ZLVParams;
class ZLVPathManager;
class ZLVPermissionManager;
class ZLVPoiManager;
class ZLVPositionManager;
class ZLVSensorDataSupplierInterface;
class ZLVSiteManager;
class ZLVUserManager;
class ZelvorDebug;

// The one object through which an application reaches the library: Zelvor::shared(). Plain
// construction is not possible ("Zelvor cannot be initialised through constructor, use Zelvor.shared
// instead"): the constructor is private.
//
// It owns the engine root and every public facade, coordinator and debug object, all made once, in a
// fixed order, when the object is made, and lives until the process ends. It starts the library with a
// parameter object and a state callback, stops it, mirrors the engine's state, starts the Bluetooth,
// location-services and feature-availability coordinators (in that order) when the state becomes
// Running and stops them (in the same order) when it becomes Off, and tells its state listeners.
//
// While the state is Off the manager accessors (user, data, graph, path, POI, geofence, position,
// obstacle, site, AR controller and app state) answer none, most with a warning; the others answer in
// every state.
//
// Threads: every operation may be called from any thread. `_stateMutex` guards the state and is held
// while a change starts or stops the coordinators; `_paramsMutex` guards the parameters and the state
// callback. A start holds `_startMutex` from its state test to its end, so two starts never overlap: the
// second sees the state the first left. The engine calls back with each new state on its queue
// "ZelvorQueue" (the application's state callback runs there), and during a stop the caller waits for
// that. THE STATE CALLBACK MUST NOT START OR STOP THE LIBRARY: the engine would run the nested call at
// once, inside the change it is reporting, while the start that caused the change holds `_startMutex`;
// such a call is refused with an error line.
class Zelvor : public ZLVAdvertiser<ZelvorStateChangeListener>, public std::enable_shared_from_this<Zelvor> {
public:
    using StateCallback = std::function<void(ZelvorState state)>;

    static constexpr const char* kVersion = "8.4.0";

    // The one entry object, made by the first call from whatever thread.
    static std::shared_ptr<Zelvor> shared();

    Zelvor(const Zelvor&) = delete;
    Zelvor& operator=(const Zelvor&) = delete;
    // Stops the library.
    ~Zelvor() override;

    // Refused with an error line while Configuring, Registering or Running. Otherwise keeps `params` (the
    // object itself) and `onStateChanged` (may be empty), applies the log threshold, hands the converted
    // parameters and the state callback to the engine, starts the reachability reports and the engine,
    // and applies the preferred language. This operation itself always returns normally.
    //
    // How the start ends, as the state callback and state() tell it. Each failure writes ONE error line,
    // which names its cause, and nothing of what would follow from it:
    // - Off (after Configuring), before this returns: the parameters cannot start, and nothing is
    //   written or sent. No files folder; a files folder that cannot be created (a file stands in its
    //   path) or written (the library makes and removes a file there to find out, since permission bits
    //   do not stop root while a read-only file system stops everyone); no base address or no client
    //   identifier, neither in the parameters nor in the offline content archive's base configuration;
    //   a base address that is not https (plain http only to a loopback host).
    // - Running (after Registering): the login succeeded; the facades are there.
    // - NoInternet (after Registering): the platform's reachability reports no network and no session of
    //   an earlier login (expired less than 7 days ago) is kept. At once, without a request.
    // - FailedRegistration (after Registering): the login failed; the line gives the reason ("Device
    //   registration failed, stopping (reason: ...)"). An answer that cannot change (400, 404, 500) ends
    //   it at its first attempt. Any other failure, a refused credential (401) and an address that cannot
    //   be reached included, is tried four times in all, each retry one flushing period later than the
    //   one before (the configuration's networkCoordinatorFlushingPeriod, 5 s by default: the retries
    //   come 5, 10 and 15 s after the failures), so the state comes about 30 s after the start, plus
    //   what the attempts take: a refusal takes milliseconds, a host that never answers up to the 90 s
    //   connect time-out per attempt. An address that cannot be reached is not NoInternet, which says
    //   that the platform has no network at all.
    // The refusals come before this returns; otherwise it returns while the login runs, or after it when
    // handing the preferred language to the user facade has to wait for the login.
    void startWithParams(const std::shared_ptr<ZLVParams>& params, StateCallback onStateChanged);
    // Stops the engine (to Off; the state callback has run when this returns), then the reachability
    // reports. Also while Off.
    void stop();
    ZelvorState state() const;
    const char* version() const { return kVersion; }

    // Applies `level` when the current parameters' run mode allows it, else the mode's default, with a
    // console line and a warning.
    void setLoggerLevel(ZLVLoggerLevel level);
    // The engine's library information block, in its log.
    void logLibraryInfo();

    // None while Off, with the warning "Zelvor Library has not started. Cannot access ... Manager".
    std::shared_ptr<ZLVUserManager> userManager() const;
    std::shared_ptr<ZLVDataManager> dataManager() const;
    std::shared_ptr<ZLVGraphManager> graphManager() const;
    std::shared_ptr<ZLVPathManager> pathManager() const;
    std::shared_ptr<ZLVPoiManager> poiManager() const;
    std::shared_ptr<ZLVGeofenceManager> geofenceManager() const;
    std::shared_ptr<ZLVPositionManager> positionManager() const;
    std::shared_ptr<ZLVObstacleManager> obstacleManager() const;
    std::shared_ptr<ZLVSiteManager> siteManager() const;
    // Also none on systems older than 11.0.
    std::shared_ptr<ZLVARController> arController() const;
    // None while Off, without a warning.
    std::shared_ptr<ZLVAppStateManager> appStateManager() const;

    // In every state.
    std::shared_ptr<ZLVConfigurationManager> configurationManager() const;
    std::shared_ptr<ZLVPermissionManager> permissionManager() const;
    std::shared_ptr<ZLVFeatureTypeCoordinator> featureTypeCoordinator() const;
    std::shared_ptr<ZLVLocationDataSupplier> locationDataSupplier() const;
    std::shared_ptr<ZLVSensorDataSupplierInterface> sensorDataSupplier() const;
    std::shared_ptr<ZLVCoreBluetoothCoordinator> coreBluetoothCoordinator() const;
    std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator() const;
    std::shared_ptr<ZLVFeatureAvailabilityCoordinator> featureAvailabilityCoordinator() const;
    std::shared_ptr<ZLVNetworkCoordinator> networkCoordinator() const;
    std::shared_ptr<ZelvorDebug> zelvorDebug() const;
    // The parameters of the last accepted start; before the first, a parameter object with all defaults.
    std::shared_ptr<ZLVParams> params() const;
    StateCallback callbackOnStateChanged() const;

    // Plain setters of the coordinators the state changes start and stop; the library never calls them.
    // Meant for an application (or a test) that stands in coordinators of its own.
    void setCoreBluetoothCoordinator(std::shared_ptr<ZLVCoreBluetoothCoordinator> coordinator);
    void setCoreLocationCoordinator(std::shared_ptr<ZLVCoreLocationCoordinator> coordinator);
    void setFeatureAvailabilityCoordinator(std::shared_ptr<ZLVFeatureAvailabilityCoordinator> coordinator);

    // The engine root, for the library's own parts (the screens) and for tests.
    const std::shared_ptr<__Zelvor>& cpp() const { return _cpp; }

private:
    Zelvor();

    void initManagers();
    void deallocManagers();
    // Called by the engine's state callback (values outside the public states become Off).
    void setState(ZelvorState state);
    // Under `_stateMutex`.
    void handleZelvorStateChange(ZelvorState state);
    void notifyOnStateChanged();
    // The parameters' preferred language when the platform offers it, else the user's first preferred
    // language, to the user facade.
    void setLanguage();
    // The field when the state is not Off; none otherwise.
    template <typename Field> std::shared_ptr<Field> whenStarted(const std::shared_ptr<Field>& field) const;

    std::shared_ptr<__Zelvor> _cpp;

    mutable std::recursive_mutex _stateMutex; // guards _state and the coordinators' start and stop
    ZelvorState _state = ZelvorStateOff;

    mutable std::mutex _paramsMutex; // guards _params and _callbackOnStateChanged
    std::shared_ptr<ZLVParams> _params;
    StateCallback _callbackOnStateChanged;

    // Held from a start's state test to its end.
    std::mutex _startMutex;

    // Made by initManagers; the coordinators' setters may replace three of them (under _stateMutex).
    std::shared_ptr<ZLVAppStateManager> _appStateManager;
    std::shared_ptr<ZLVPermissionManager> _permissionManager;
    std::shared_ptr<ZLVSiteManager> _siteManager;
    std::shared_ptr<ZLVDataManager> _dataManager;
    std::shared_ptr<ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<ZLVObstacleManager> _obstacleManager;
    std::shared_ptr<ZLVGraphManager> _graphManager;
    std::shared_ptr<ZLVGeofenceManager> _geofenceManager;
    std::shared_ptr<ZLVUserManager> _userManager;
    std::shared_ptr<ZLVCoreLocationCoordinator> _coreLocationCoordinator;
    std::shared_ptr<ZLVCoreBluetoothCoordinator> _coreBluetoothCoordinator;
    std::shared_ptr<ZLVLocationDataSupplier> _locationDataSupplier;
    std::shared_ptr<ZLVSensorDataSupplierInterface> _sensorDataSupplier;
    std::shared_ptr<ZLVPositionManager> _positionManager;
    std::shared_ptr<ZLVPoiManager> _poiManager;
    std::shared_ptr<ZLVPathManager> _pathManager;
    std::shared_ptr<ZLVFeatureAvailabilityCoordinator> _featureAvailabilityCoordinator;
    std::shared_ptr<ZLVFeatureTypeCoordinator> _featureTypeCoordinator;
    std::shared_ptr<ZLVNetworkCoordinator> _networkCoordinator;
    std::shared_ptr<ZelvorDebug> _zelvorDebug;
    std::shared_ptr<ZLVARController> _arController;
    // Forwards the permission manager's location-services changes to the location-services coordinator.
    std::shared_ptr<void> _locationPermissionBridge;
};
