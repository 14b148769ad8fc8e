/*
 * Runs the library's entry object: it builds the engine and the public managers over it, starts
 * and stops them, and hands the managers out. startWithParams stores parameters and callback,
 * prepares the engine and starts it; from then on the engine's reports drive setState, which
 * switches the Bluetooth, location and feature coordinators and then tells the listeners and the
 * application's callback. _stateMutex guards the state and the manager fields that the accessors
 * read, _paramsMutex guards the parameters and the callback, and _startMutex lets one start run at
 * a time.
 */
#include "api/Zelvor.h"

#include <cstdio>
#include <string>
#include <vector>

#include "api/ZLVDebugPositionSimulator.h"
#include "api/ZLVParams.h"
#include "api/ZelvorDebug.h"
#include "api/ZelvorDebugMode.h"
#include "api/ZelvorMode.h"
#include "api/input/ZLVCoreBluetoothCoordinator.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVCoreMotionWrapper.h"
#include "api/input/ZLVLocationDataSupplier.h"
#include "api/input/ZLVSensorDataSupplier.h"
#include "api/managers/ZLVAppStateManager.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVDataManager.h"
#include "api/managers/ZLVFeatureAvailabilityCoordinator.h"
#include "api/managers/ZLVFeatureTypeCoordinator.h"
#include "api/managers/ZLVGeofenceManager.h"
#include "api/managers/ZLVGraphManager.h"
#include "api/managers/ZLVNetworkCoordinator.h"
#include "api/managers/ZLVObstacleManager.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/managers/ZLVUserManager.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "api/permissions/ZLVPermissionManagerListener.h"
#include "ar/api/ZLVARController.h"
#include "engine/core/__Zelvor.h"
#include "engine/core/__ZelvorParams.h"
#include "platform/device/ZLVDevice.h"
#include "platform/locale/ZLVLocale.h"

namespace {

// Set on the thread that runs the application's state callback, while it runs.
thread_local bool entryInStateCallback = false;

// The public state of an engine state: the states the public side names pass as they are, every other
// value (the engine has no -1 and no 2) becomes Off.
ZelvorState entryPublicState(__ZelvorState engineState) {
    // Compared as numbers, because the labels belong to the public enumeration and the value to
    // the engine's.
    switch (static_cast<int32_t>(engineState)) {
    case ZelvorStateOff:
    case ZelvorStateConfiguring:
    case ZelvorStateRegistering:
    case ZelvorStateRunning:
    case ZelvorStateFailedRegistration:
    case ZelvorStateNoInternet:
        return static_cast<ZelvorState>(engineState);
    default:
        // Off has consequences as a fallback: setState then stops the coordinators, and
        // whenStarted closes the accessors that depend on the state.
        return ZelvorStateOff;
    }
}

// The permission manager tells its listeners; the location-services coordinator only takes the
// location-services switch, through this.
class EntryLocationPermissionBridge : public ZLVPermissionManagerListener {
public:
    explicit EntryLocationPermissionBridge(std::weak_ptr<ZLVCoreLocationCoordinator> coordinator)
        : _coordinator(std::move(coordinator)) {}

    void permissionManagerDidUpdateLocationServicesState(ZLVPermissionManager& manager, bool state) override {
        (void)manager;
        // Once the coordinator is gone the update is dropped; the bridge does not keep it alive.
        if (const auto coordinator = _coordinator.lock()) {
            coordinator->permissionManagerDidUpdateLocationServicesState(state);
        }
    }

private:
    const std::weak_ptr<ZLVCoreLocationCoordinator> _coordinator;
};

// What the location-services coordinator asks of the permission manager, which it holds weakly.
ZLVCoreLocationCoordinator::PermissionRequests
entryPermissionRequests(const std::shared_ptr<ZLVPermissionManager>& permissionManager) {
    // The functions made here are stored by the coordinator. Capturing the weak pointer keeps them
    // from extending the permission manager's life.
    const std::weak_ptr<ZLVPermissionManager> weak = permissionManager;
    ZLVCoreLocationCoordinator::PermissionRequests requests;
    requests.shouldRequestAlways = [weak] {
        const auto manager = weak.lock();
        // With the manager gone the answer is false, so nothing is requested on its behalf.
        return manager && manager->shouldRequestLocationAuthorizationPermissionForAlways();
    };
    requests.shouldRequestWhenInUse = [weak] {
        const auto manager = weak.lock();
        return manager && manager->shouldRequestLocationAuthorizationPermissionForWhenInUse();
    };
    requests.requestAlways = [weak] {
        if (const auto manager = weak.lock()) {
            manager->requestLocationAuthorizationPermissionForAlways();
        }
    };
    requests.requestWhenInUse = [weak] {
        if (const auto manager = weak.lock()) {
            manager->requestLocationAuthorizationPermissionForWhenInUse();
        }
    };
    return requests;
}

} // namespace

// The first call builds the whole object. Initialization of a function's static runs once, so
// threads that call at the same moment wait and get the same object.
std::shared_ptr<Zelvor> Zelvor::shared() {
    // Made once, never destroyed: the entry object lives until the process ends, and its engine threads
    // must not outlive what static destruction would take from under them.
    static std::shared_ptr<Zelvor>* const instance = new std::shared_ptr<Zelvor>(new Zelvor());
    return *instance;
}

// params() answers with default parameters until a start replaces them; startWithParams refuses
// null and so never stores it here.
Zelvor::Zelvor() : _params(std::make_shared<ZLVParams>()) {
    initManagers();
}

Zelvor::~Zelvor() {
    // Must come first: stop needs _cpp, which deallocManagers releases.
    stop();
    deallocManagers();
}

// Builds in order of need, since each object takes finished ones as arguments. The engine comes
// first because the facades are made over its parts; the app state manager precedes the permission
// manager, and the configuration manager and both coordinators precede the two data suppliers.
// Moving a line above something it uses would hand on an empty pointer.
void Zelvor::initManagers() {
    _cpp = std::make_shared<__Zelvor>(kVersion);
    _appStateManager = ZLVAppStateManager::initWithCpp(_cpp->getAppStateManager());
    _permissionManager = ZLVPermissionManager::initWithAppStateManager(_appStateManager);
    _siteManager = ZLVSiteManager::initWithCpp(_cpp->getSiteBuildingManager());
    _dataManager = ZLVDataManager::initWithCpp(_cpp->getDataManager());
    _configurationManager = ZLVConfigurationManager::initWithCpp(_cpp->getConfigurationManager());
    _obstacleManager = ZLVObstacleManager::initWithCpp(_cpp->getObstacleManager());
    _graphManager = ZLVGraphManager::initWithCpp(_cpp->getGraphManager());
    _geofenceManager = ZLVGeofenceManager::initWithCpp(_cpp->getGeofenceManager());
    _userManager = ZLVUserManager::initWithCpp(_cpp->getUserManager());
    _coreLocationCoordinator = ZLVCoreLocationCoordinator::initWithAppStateManager(
        _appStateManager, entryPermissionRequests(_permissionManager));
    // Two paths join manager and coordinator: changes of the location-services switch travel
    // through this bridge, and permission requests travel back through the functions given to the
    // coordinator above.
    const auto bridge = std::make_shared<EntryLocationPermissionBridge>(_coreLocationCoordinator);
    _permissionManager->addListener(bridge);
    _locationPermissionBridge = bridge;
    _coreBluetoothCoordinator =
        ZLVCoreBluetoothCoordinator::initWithConfigurationManager(_configurationManager, _permissionManager);
    // Held in a local because only the sensor data supplier is given it; no accessor hands it out.
    const auto coreMotionWrapper = ZLVCoreMotionWrapper::initWithConfigurationManager(_configurationManager);
    _locationDataSupplier =
        ZLVLocationDataSupplier::initWithCpp(_cpp->getLocationDataSupplier(), _configurationManager,
                                             _coreBluetoothCoordinator, _coreLocationCoordinator);
    _sensorDataSupplier = ZLVSensorDataSupplier::initWithMultiplatformSupplier(
        _cpp->getSensorDataSupplier(), coreMotionWrapper, _coreLocationCoordinator);
    _positionManager = ZLVPositionManager::initWithCpp(_cpp->getPositionManager());
    _poiManager = ZLVPoiManager::initWithCpp(_cpp->getPoiManager());
    _pathManager = ZLVPathManager::initWithCpp(_cpp->getPathManager());
    _featureAvailabilityCoordinator = ZLVFeatureAvailabilityCoordinator::initWithMultiplatformCoordinator(
        _cpp->getFeatureAvailabilityCoordinator(), _permissionManager);
    _featureTypeCoordinator =
        ZLVFeatureTypeCoordinator::initWithFeatureTypeCoordinator(_cpp->getFeatureTypeCoordinator());
    _networkCoordinator =
        ZLVNetworkCoordinator::initWithMultiplatformCoordinator(_cpp->getNetworkCoordinator());
    const auto positionSimulator =
        ZLVDebugPositionSimulator::initPositionManager(_positionManager, _configurationManager);
    _zelvorDebug = ZelvorDebug::initWithLocationDataSupplier(_locationDataSupplier, _sensorDataSupplier,
                                                             _coreLocationCoordinator, _configurationManager,
                                                             positionSimulator);
    // The debug object warns once in release mode; it reads the mode of the start in force. The entry
    // object lives for the whole process, so the capture cannot outlive it.
    _zelvorDebug->setRunModeSource([this]() -> std::shared_ptr<ZelvorMode> {
        const auto current = params();
        return current ? current->mode() : nullptr;
    });
    // On a system older than version 11 the field stays empty, and arController() then answers
    // null even while the library runs.
    if (ZLVDevice::shared().isSystemVersionAtLeast(11)) {
        _arController = ZLVARController::initWithCpp(_cpp->getARController());
    }
}

// The managers listed here are released before _cpp, the engine they were made over. The mutex
// keeps an accessor from copying a field while it is being reset.
void Zelvor::deallocManagers() {
    std::lock_guard lock(_stateMutex);
    _pathManager.reset();
    _poiManager.reset();
    _positionManager.reset();
    _sensorDataSupplier.reset();
    _userManager.reset();
    _geofenceManager.reset();
    _locationDataSupplier.reset();
    _graphManager.reset();
    _obstacleManager.reset();
    _configurationManager.reset();
    _dataManager.reset();
    _appStateManager.reset();
    _featureAvailabilityCoordinator.reset();
    _arController.reset();
    _cpp.reset();
}

void Zelvor::startWithParams(const std::shared_ptr<ZLVParams>& params, StateCallback onStateChanged) {
    // Tested before the lock: the callback can run on a thread that is still inside
    // startWithParams, and a nested start would then wait for the _startMutex its own thread
    // holds.
    if (entryInStateCallback) {
        ZLV_PUBLIC_LOG_ERROR("%@", "Zelvor cannot be started from inside its state callback");
        return;
    }
    // Held to the end, so that two callers cannot mix their parameters, callbacks and engine
    // set-up.
    std::lock_guard start(_startMutex);
    // Compares by number: a state above Off counts as started. whenStarted, by contrast, tests for
    // any state other than Off.
    if (state() > ZelvorStateOff) {
        ZLV_PUBLIC_LOG_ERROR("%@", "Zelvor is already started, starting won't have any effect");
        return;
    }
    // Refused before anything is stored, so the earlier parameters and callback stay in force.
    if (!params) {
        ZLV_PUBLIC_LOG_ERROR("%@", "Zelvor cannot start without parameters");
        return;
    }
    {
        // Stored before the steps below, which read them back: setLoggerLevel takes the mode from
        // params(), and the first state report looks up the callback. The block ends here because
        // params() locks the same mutex.
        std::lock_guard lock(_paramsMutex);
        _params = params;
        _callbackOnStateChanged = std::move(onStateChanged);
    }
    // Set ahead of the engine's start, so that what is logged while starting already follows the
    // level asked for.
    setLoggerLevel(params->loggerLevel());
    const __ZelvorParams engineParams = params->cppZelvorParams(ZLVDevice::shared());
    // A reference of its own keeps the engine alive through the calls below.
    const auto cpp = _cpp;
    // Parameters and state callback go in before start, so a report made during start already
    // finds both.
    cpp->setParams(engineParams);
    // The callback keeps the entry object alive for as long as the engine may call it.
    cpp->setOnStateChanged([self = shared_from_this()](__ZelvorState engineState) {
        // The one place in this code where an engine state enters: it is translated first, so
        // _state holds public values only.
        self->setState(entryPublicState(engineState));
    });
    // The network coordinator is started before the engine and stopped after it, so the engine has
    // it for its whole run.
    _networkCoordinator->start();
    cpp->start();
    setLanguage();
}

// Leaves _state alone. It turns Off when the engine reports a state that maps to Off, and that
// report, not this method, stops the Bluetooth, location and feature coordinators.
void Zelvor::stop() {
    if (entryInStateCallback) {
        ZLV_PUBLIC_LOG_ERROR("%@", "Zelvor cannot be stopped from inside its state callback");
        return;
    }
    // The null tests let the method run on an object whose managers are missing.
    if (_cpp) {
        _cpp->stop();
    }
    if (_networkCoordinator) {
        _networkCoordinator->stop();
    }
}

ZelvorState Zelvor::state() const {
    std::lock_guard lock(_stateMutex);
    return _state;
}

// Coordinators are switched only when the state differs, but listeners and callback are told of
// every report. Two Running reports in a row start the coordinators once and notify twice.
void Zelvor::setState(ZelvorState state) {
    {
        std::lock_guard lock(_stateMutex);
        if (state != _state) {
            // Written in the same locked step as the switching, so two reports arriving together
            // cannot leave the coordinators out of step with _state.
            _state = state;
            handleZelvorStateChange(state);
        }
    }
    // Outside the lock, because notifyOnStateChanged calls state(), which takes _stateMutex
    // itself, and because application code may call the accessors.
    notifyOnStateChanged();
}

// Runs with _stateMutex held by setState. It therefore reads the fields directly, and nothing it
// starts or stops may wait for an accessor of this object. States other than Off and Running, such
// as Configuring, leave the coordinators as they are.
void Zelvor::handleZelvorStateChange(ZelvorState state) {
    if (state == ZelvorStateOff) {
        if (_coreBluetoothCoordinator) {
            _coreBluetoothCoordinator->stop();
        }
        if (_coreLocationCoordinator) {
            _coreLocationCoordinator->stop();
        }
        if (_featureAvailabilityCoordinator) {
            _featureAvailabilityCoordinator->stop();
        }
    } else if (state == ZelvorStateRunning) {
        if (_coreBluetoothCoordinator) {
            _coreBluetoothCoordinator->start();
        }
        if (_coreLocationCoordinator) {
            _coreLocationCoordinator->start();
        }
        if (_featureAvailabilityCoordinator) {
            _featureAvailabilityCoordinator->start();
        }
    }
}

void Zelvor::notifyOnStateChanged() {
    // Read once and captured by value, so every listener is told the same state even if another
    // report arrives meanwhile.
    const ZelvorState kept = state();
    notifyAllListeners(
        [kept](ZelvorStateChangeListener& listener) { listener.zelvorStateDidChangeTo(kept); });
    // Copied out under _paramsMutex and called without it, so the application may do anything in
    // its callback that takes that mutex.
    const StateCallback callback = callbackOnStateChanged();
    if (callback) {
        // Marks this thread only. A start or stop from the callback is refused, while one from
        // another thread at the same moment is not.
        entryInStateCallback = true;
        // Reads the state again, so the callback may get a newer one than the listeners did.
        callback(state());
        entryInStateCallback = false;
    }
}

// Applies the level if the mode of the current parameters allows it, and the mode's default level
// otherwise. startWithParams relies on this after storing its parameters, so the new mode decides
// and not the previous one.
void Zelvor::setLoggerLevel(ZLVLoggerLevel level) {
    std::shared_ptr<ZelvorMode> mode = params() ? params()->mode() : nullptr;
    if (!mode) {
        // Nothing forbids a level without a mode: as the default mode, which allows every level.
        mode = ZelvorDebugMode::mode();
    }
    if (mode->isLoggerLevelAllowed(level)) {
        ZLVLogger::setLoggerLevel(level);
        return;
    }
    const char* text = ZLVLogger::stringFromLoggerLevel(level);
    // Written to stderr as well as to the log, because the logger's level in force could hide the
    // warning.
    std::fprintf(
        stderr,
        "⚠️ Warning- Activating %s logging in Production is not allowed (which can hurt performance). "
        "Reverting to default level instead.\n",
        text);
    ZLV_PUBLIC_LOG_WARNING("Activating %@ logging in Production is not allowed (which can hurt performance)",
                           text);
    const ZLVLoggerLevel fallback = mode->defaultLoggerLevel();
    if (!mode->isLoggerLevelAllowed(fallback)) {
        // Asking again would never end: the default is applied as it is.
        ZLV_PUBLIC_LOG_ERROR(
            "%@", "Default logger level must be allowed by mode, otherwise we'll have infinite loop here");
    }
    // Reached with an allowed default, or with a forbidden one after the error above; either way
    // the level asked for is not applied.
    ZLVLogger::setLoggerLevel(fallback);
}

void Zelvor::logLibraryInfo() {
    // Needs the engine object, which exists from construction until deallocManagers.
    _cpp->logLibraryInformation();
}

void Zelvor::setLanguage() {
    // Reads the field and not userManager(), which would answer null with a warning if the engine
    // has not yet reported a state other than Off. The lock covers the copy alone, so the manager
    // is called without it.
    const auto userManager = [this] {
        std::lock_guard lock(_stateMutex);
        return _userManager;
    }();
    const auto current = params();
    if (!userManager || !current) {
        return;
    }
    const ZLVLocale locale;
    const std::string& preferred = current->preferredLanguage();
    if (!preferred.empty()) {
        const std::vector<std::string> available = locale.availableLocaleIdentifiers();
        for (const std::string& identifier : available) {
            // The match is exact: "de-DE" is not found in a list that holds only "de_DE", and the
            // choice then falls to the platform's languages below.
            if (identifier == preferred) {
                userManager->setPreferredLanguage(preferred);
                return;
            }
        }
    }
    const std::vector<std::string> languages = locale.preferredLanguages();
    // The platform lists the user's favourite first. With an empty list nothing is set, and the
    // user manager keeps what it had.
    if (!languages.empty()) {
        userManager->setPreferredLanguage(languages.front());
    }
}

// Takes the field by reference so that it is copied under the mutex; a parameter by value would
// read it before the lock. Any state but Off opens the field, so a manager can be had while the
// library is still configuring or after a failed registration.
template <typename Field>
std::shared_ptr<Field> Zelvor::whenStarted(const std::shared_ptr<Field>& field) const {
    std::lock_guard lock(_stateMutex);
    return _state != ZelvorStateOff ? field : nullptr;
}

namespace {

// The accessor's answer, with its warning when the library is off.
template <typename Field>
std::shared_ptr<Field> entryWithWarning(const std::shared_ptr<Field>& field, const char* warning) {
    // Runs after whenStarted has released the mutex, so logging does not hold up other threads.
    if (!field) {
        ZLV_PUBLIC_LOG_WARNING("%@", warning);
    }
    return field;
}

} // namespace

std::shared_ptr<ZLVUserManager> Zelvor::userManager() const {
    return entryWithWarning(whenStarted(_userManager),
                            "Zelvor Library has not started. Cannot access User Manager!");
}

std::shared_ptr<ZLVDataManager> Zelvor::dataManager() const {
    return entryWithWarning(whenStarted(_dataManager),
                            "Zelvor Library has not started. Cannot access Data Manager!");
}

std::shared_ptr<ZLVGraphManager> Zelvor::graphManager() const {
    return entryWithWarning(whenStarted(_graphManager),
                            "Zelvor Library has not started. Cannot access Graph Manager!");
}

std::shared_ptr<ZLVPathManager> Zelvor::pathManager() const {
    return entryWithWarning(whenStarted(_pathManager),
                            "Zelvor Library has not started. Cannot access Path Manager!");
}

std::shared_ptr<ZLVPoiManager> Zelvor::poiManager() const {
    return entryWithWarning(whenStarted(_poiManager),
                            "Zelvor Library has not started. Cannot access Poi Manager!");
}

std::shared_ptr<ZLVGeofenceManager> Zelvor::geofenceManager() const {
    return entryWithWarning(whenStarted(_geofenceManager),
                            "Zelvor Library has not started. Cannot access Geofence Manager!");
}

std::shared_ptr<ZLVPositionManager> Zelvor::positionManager() const {
    return entryWithWarning(whenStarted(_positionManager),
                            "Zelvor Library has not started. Cannot access Position Manager!");
}

std::shared_ptr<ZLVObstacleManager> Zelvor::obstacleManager() const {
    return entryWithWarning(whenStarted(_obstacleManager),
                            "Zelvor Library has not started. Cannot access Obstacle Manager");
}

std::shared_ptr<ZLVSiteManager> Zelvor::siteManager() const {
    return entryWithWarning(whenStarted(_siteManager),
                            "Zelvor Library has not started. Cannot access Site Manager");
}

// Does its own state test, because a null controller has two causes: Off gives the warning, an
// older system gives null silently.
std::shared_ptr<ZLVARController> Zelvor::arController() const {
    std::lock_guard lock(_stateMutex);
    if (_state == ZelvorStateOff) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Zelvor Library has not started. Cannot access AR Controller!");
        return nullptr;
    }
    return _arController;
}

// Depends on the state like the managers above, but answers null without a warning.
std::shared_ptr<ZLVAppStateManager> Zelvor::appStateManager() const {
    return whenStarted(_appStateManager);
}

// From here on the accessors ignore the state, so these objects can be reached before the first
// start, for instance to ask for permissions.
std::shared_ptr<ZLVConfigurationManager> Zelvor::configurationManager() const {
    std::lock_guard lock(_stateMutex);
    return _configurationManager;
}

std::shared_ptr<ZLVPermissionManager> Zelvor::permissionManager() const {
    std::lock_guard lock(_stateMutex);
    return _permissionManager;
}

std::shared_ptr<ZLVFeatureTypeCoordinator> Zelvor::featureTypeCoordinator() const {
    std::lock_guard lock(_stateMutex);
    return _featureTypeCoordinator;
}

std::shared_ptr<ZLVLocationDataSupplier> Zelvor::locationDataSupplier() const {
    std::lock_guard lock(_stateMutex);
    return _locationDataSupplier;
}

std::shared_ptr<ZLVSensorDataSupplierInterface> Zelvor::sensorDataSupplier() const {
    std::lock_guard lock(_stateMutex);
    return _sensorDataSupplier;
}

std::shared_ptr<ZLVCoreBluetoothCoordinator> Zelvor::coreBluetoothCoordinator() const {
    std::lock_guard lock(_stateMutex);
    return _coreBluetoothCoordinator;
}

std::shared_ptr<ZLVCoreLocationCoordinator> Zelvor::coreLocationCoordinator() const {
    std::lock_guard lock(_stateMutex);
    return _coreLocationCoordinator;
}

std::shared_ptr<ZLVFeatureAvailabilityCoordinator> Zelvor::featureAvailabilityCoordinator() const {
    std::lock_guard lock(_stateMutex);
    return _featureAvailabilityCoordinator;
}

std::shared_ptr<ZLVNetworkCoordinator> Zelvor::networkCoordinator() const {
    std::lock_guard lock(_stateMutex);
    return _networkCoordinator;
}

std::shared_ptr<ZelvorDebug> Zelvor::zelvorDebug() const {
    std::lock_guard lock(_stateMutex);
    return _zelvorDebug;
}

// Has a mutex of its own, so reading the parameters need not wait while setState holds _stateMutex
// to switch the coordinators.
std::shared_ptr<ZLVParams> Zelvor::params() const {
    std::lock_guard lock(_paramsMutex);
    return _params;
}

Zelvor::StateCallback Zelvor::callbackOnStateChanged() const {
    std::lock_guard lock(_paramsMutex);
    return _callbackOnStateChanged;
}

// Replaces the pointer and nothing more: the old coordinator is not stopped and the new one not
// started. One put in while the library runs is started at the next change to Running. Null is
// accepted, since handleZelvorStateChange tests for it.
void Zelvor::setCoreBluetoothCoordinator(std::shared_ptr<ZLVCoreBluetoothCoordinator> coordinator) {
    std::lock_guard lock(_stateMutex);
    _coreBluetoothCoordinator = std::move(coordinator);
}

void Zelvor::setCoreLocationCoordinator(std::shared_ptr<ZLVCoreLocationCoordinator> coordinator) {
    std::lock_guard lock(_stateMutex);
    _coreLocationCoordinator = std::move(coordinator);
}

void Zelvor::setFeatureAvailabilityCoordinator(
    std::shared_ptr<ZLVFeatureAvailabilityCoordinator> coordinator) {
    // The mutex keeps the exchange from falling into the middle of a state change that is using
    // the field.
    std::lock_guard lock(_stateMutex);
    _featureAvailabilityCoordinator = std::move(coordinator);
}
