/*
 * Turns named requests for beacon, GPS location and GPS region tracking into calls on one platform
 * location manager. A start or stop request posts a main-queue task that edits that kind's request
 * map, merges the rest into one active configuration and runs an update step. That step weighs
 * configuration, application state and authorisation against what the platform is doing, so a
 * change of either of the last two runs it again. Platform events are filtered and passed to
 * listeners, or switch beacon ranging. Maps and region collections stay on the main thread; active
 * configurations and both flags are guarded by _activeMutex.
 */
#include "api/input/ZLVCoreLocationCoordinator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>

#include "api/ZLVApplicationInfoHelper.h"
#include "api/ZLVFusionUtil.h"
#include "api/ZLVLogger.h"
#include "api/ZLVMainQueueDispatch.h"
#include "api/ZLVPositioningTypes.h"
#include "api/input/ZLVBeaconTrackingConfiguration.h"
#include "api/input/ZLVGpsLocationTrackingConfiguration.h"
#include "api/input/ZLVGpsRegionTrackingConfiguration.h"
#include "api/managers/ZLVAppStateManagerInterface.h"
#include "api/model/ZLVGeofenceServiceEvent.h"
#include "platform/device/ZLVDevice.h"

namespace {

using CoordinatorManager = ZLVLocationManager;

// The values of a request map, in identifier order: what a merge folds.
template <typename Configuration>
std::vector<std::shared_ptr<Configuration>>
coordinatorValues(const std::map<std::string, std::shared_ptr<Configuration>>& configurations) {
    std::vector<std::shared_ptr<Configuration>> values;
    for (const auto& [identifier, configuration] : configurations) {
        values.push_back(configuration);
    }
    return values;
}

// "latitude, longitude" of a fix, for the log.
std::string coordinatorFixText(const ZLVLocationFix& fix) {
    return std::to_string(fix.latitude) + ", " + std::to_string(fix.longitude);
}

// Whether a fix lies near latitude 0, longitude 0: both coordinates, times 100 and truncated towards
// zero, are 0.
bool coordinatorIsNullIsland(const ZLVLocationFix& fix) {
    // 0.0099 degrees gives 0.99 and truncates to 0; -0.0099 truncates to -0.0, which still
    // compares equal to 0.0. 0.02 gives 2 and does not count. The box is therefore just under 0.01
    // degrees wide on either side of zero.
    const auto hundredths = [](double degrees) { return std::trunc(degrees * 100.0) == 0.0; };
    // Both coordinates have to be near zero: a fix on the equator at longitude 30 is a real place
    // and is kept.
    return hundredths(fix.latitude) && hundredths(fix.longitude);
}

} // namespace

// Does not set itself as the location manager's delegate: weak_from_this() is still empty during
// construction, so that waits for startOnMain. The background mode is read once here and kept for
// the object's life.
ZLVCoreLocationCoordinator::ZLVCoreLocationCoordinator(
    std::shared_ptr<ZLVAppStateManagerInterface> appStateManager, PermissionRequests permissionRequests)
    : _appStateManager(std::move(appStateManager)), _permissionRequests(std::move(permissionRequests)),
      _locationManager(ZLVLocationManager::create()),
      _isBackgroundModeEnabled(ZLVApplicationInfoHelper::isLocationBackgroundModeEnabled()) {
    resetVariables();
}

// The result has to live in a shared pointer: the posted tasks use weak_from_this() and
// startOnMain uses shared_from_this().
std::shared_ptr<ZLVCoreLocationCoordinator> ZLVCoreLocationCoordinator::initWithAppStateManager(
    std::shared_ptr<ZLVAppStateManagerInterface> appStateManager, PermissionRequests permissionRequests) {
    return std::shared_ptr<ZLVCoreLocationCoordinator>(
        new ZLVCoreLocationCoordinator(std::move(appStateManager), std::move(permissionRequests)));
}

ZLVCoreLocationCoordinator::~ZLVCoreLocationCoordinator() = default;

// ---- Commands ----

void ZLVCoreLocationCoordinator::start() {
    // The task holds a weak pointer, so a queued command does not keep the coordinator alive and
    // does nothing once it is gone. The other commands post their work in the same way.
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->startOnMain();
        }
    });
}

// Main thread only. It is idempotent, and each start...Configuration command calls it, so tracking
// can begin without a separate start(). After stop() has cleared _isStarted, the next call
// registers the delegate and the listener again.
void ZLVCoreLocationCoordinator::startOnMain() {
    {
        // The lock covers just the test and set of the flag; it is released before the calls to
        // the location manager and the application state manager.
        std::lock_guard lock(_activeMutex);
        if (_isStarted) {
            return;
        }
        _isStarted = true;
    }
    ZLV_PUBLIC_LOG_INFO("%@", "[START]");
    _locationManager->setDelegate(weak_from_this());
    if (_appStateManager) {
        _appStateManager->addListener(shared_from_this());
    }
}

void ZLVCoreLocationCoordinator::stop() {
    // The order matters. Clearing the configurations first makes every "enabled for the current
    // state" test false, so the three update steps that follow take the tear-down path. The
    // delegate and the listener are removed last, after the services have been told to stop.
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        ZLV_PUBLIC_LOG_INFO("%@", "[STOP]");
        // Since the active configurations are gone by the time the update steps run, the stop
        // notices they send carry a null configuration.
        self->resetVariables();
        self->updateBeaconTrackingState();
        self->updateGpsLocationTrackingState();
        self->updateGpsRegionTrackingState();
        self->_locationManager->setDelegate({});
        if (self->_appStateManager) {
            self->_appStateManager->removeListener(self);
        }
    });
}

// Leaves _isTrackingGpsLocation as it is: stop() relies on updateGpsLocationTrackingState still
// seeing it true, because that step stops the services only on a change from tracking to not
// tracking. Resetting it here would leave location updates running.
void ZLVCoreLocationCoordinator::resetVariables() {
    _beaconRegions.clear();
    _gpsRegions.clear();
    _beaconTrackingConfigurations.clear();
    _gpsLocationTrackingConfigurations.clear();
    _gpsRegionTrackingConfigurations.clear();
    std::lock_guard lock(_activeMutex);
    _activeBeaconTrackingConfiguration.reset();
    _activeGpsLocationTrackingConfiguration.reset();
    _activeGpsRegionTrackingConfiguration.reset();
    _isStarted = false;
}

// A null configuration or an empty identifier is refused at once, on the caller's thread. A
// duplicate identifier is found later, inside the task, because the request map belongs to the
// main thread.
void ZLVCoreLocationCoordinator::startBeaconTrackingConfiguration(
    const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration, const std::string& identifier) {
    if (!configuration) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Cannot start beacon tracking with nil configuration");
        return;
    }
    if (identifier.empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Cannot start beacon tracking without identifier");
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this(), configuration, identifier] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // The first request under an identifier wins: to change it, the caller stops that
        // identifier and then starts it again. Region tracking differs and replaces the entry.
        if (self->_beaconTrackingConfigurations.contains(identifier)) {
            ZLV_PUBLIC_LOG_WARNING("Configuration with identifier %@ already enabled on beacon tracking",
                                   identifier);
            return;
        }
        self->_beaconTrackingConfigurations[identifier] = configuration;
        // The merge covers every stored request, not just the new one, so that the platform sees
        // one configuration for all callers.
        const auto merged = ZLVBeaconTrackingConfiguration::mergeConfigurations(
            coordinatorValues(self->_beaconTrackingConfigurations));
        {
            // Made active before requestAuthorization, which looks at the active configurations to
            // choose between "always" and "when in use". If this request is the first to want
            // background tracking, it already counts. The block ends before startOnMain, which
            // takes the same mutex.
            std::lock_guard lock(self->_activeMutex);
            self->_activeBeaconTrackingConfiguration = merged;
        }
        self->startOnMain();
        self->requestAuthorization();
        // If authorisation is still missing, this step finds tracking disabled and starts nothing;
        // the authorisation callback runs the update again once the user has answered.
        self->updateBeaconTrackingWithConfiguration(merged);
    });
}

// Withdraws one named request. The others are merged afresh and tracking goes on with the result;
// an unknown identifier is logged and changes nothing.
void ZLVCoreLocationCoordinator::stopBeaconTrackingConfigurationWithIdentifier(
    const std::string& identifier) {
    if (identifier.empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Cannot stop beacon tracking without identifier");
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this(), identifier] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        if (self->_beaconTrackingConfigurations.erase(identifier) == 0) {
            ZLV_PUBLIC_LOG_WARNING("Beacon tracking configuration with identifier %@ not active", identifier);
            return;
        }
        // Stays null when the last request has gone. A null active configuration is what makes
        // beacon tracking count as disabled, so the update step below then stops it.
        std::shared_ptr<ZLVBeaconTrackingConfiguration> merged;
        if (!self->_beaconTrackingConfigurations.empty()) {
            merged = ZLVBeaconTrackingConfiguration::mergeConfigurations(
                coordinatorValues(self->_beaconTrackingConfigurations));
        }
        {
            std::lock_guard lock(self->_activeMutex);
            self->_activeBeaconTrackingConfiguration = merged;
        }
        self->updateBeaconTrackingWithConfiguration(merged);
    });
}

// Checks its arguments like the beacon command and also refuses an identifier already in use. The
// merged configuration is passed to the apply step, which does a full stop and start, so adding a
// second request also restarts the location services.
void ZLVCoreLocationCoordinator::startGpsLocationTrackingConfiguration(
    const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration,
    const std::string& identifier) {
    if (!configuration) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Cannot start gps location tracking with nil configuration");
        return;
    }
    if (identifier.empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Cannot start gps location tracking without identifier");
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this(), configuration, identifier] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        if (self->_gpsLocationTrackingConfigurations.contains(identifier)) {
            ZLV_PUBLIC_LOG_WARNING(
                "Configuration with identifier %@ already enabled on gps location tracking", identifier);
            return;
        }
        self->_gpsLocationTrackingConfigurations[identifier] = configuration;
        const auto merged = ZLVGpsLocationTrackingConfiguration::mergeConfigurations(
            coordinatorValues(self->_gpsLocationTrackingConfigurations));
        self->startOnMain();
        // The merge becomes active in the apply step: the authorisation request still sees the one before.
        self->requestAuthorization();
        self->updateGpsLocationTrackingWithConfiguration(merged);
    });
}

// With requests "a" and "b" stored, stopping "a" restarts tracking with the merge of "b" alone;
// stopping "b" after that passes null, and the apply step ends tracking without starting again.
void ZLVCoreLocationCoordinator::stopGpsLocationTrackingConfigurationWithIdentifier(
    const std::string& identifier) {
    if (identifier.empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Cannot stop gps location tracking without identifier");
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this(), identifier] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        if (self->_gpsLocationTrackingConfigurations.erase(identifier) == 0) {
            ZLV_PUBLIC_LOG_WARNING("GPS location tracking configuration with identifier %@ not active",
                                   identifier);
            return;
        }
        std::shared_ptr<ZLVGpsLocationTrackingConfiguration> merged;
        if (!self->_gpsLocationTrackingConfigurations.empty()) {
            merged = ZLVGpsLocationTrackingConfiguration::mergeConfigurations(
                coordinatorValues(self->_gpsLocationTrackingConfigurations));
        }
        self->updateGpsLocationTrackingWithConfiguration(merged);
    });
}

// Unlike the beacon and GPS location commands, this one accepts an identifier already in use.
void ZLVCoreLocationCoordinator::startGpsRegionTrackingConfiguration(
    const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration, const std::string& identifier) {
    if (!configuration) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Cannot start gps region tracking with nil configuration");
        return;
    }
    if (identifier.empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Cannot start gps region tracking without identifier");
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this(), configuration, identifier] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // Overwrites an earlier request with the same identifier. Regions that only the earlier
        // one asked for drop out of the merge, and the update step then stops monitoring them.
        self->_gpsRegionTrackingConfigurations[identifier] = configuration;
        const auto merged = ZLVGpsRegionTrackingConfiguration::mergeConfigurations(
            coordinatorValues(self->_gpsRegionTrackingConfigurations));
        {
            std::lock_guard lock(self->_activeMutex);
            self->_activeGpsRegionTrackingConfiguration = merged;
        }
        self->startOnMain();
        self->requestAuthorization();
        // Takes no argument: the apply step reads the active configuration, which therefore has to
        // be set before this call.
        self->updateGpsRegionTrackingWithConfiguration();
    });
}

void ZLVCoreLocationCoordinator::stopGpsRegionTrackingConfigurationWithIdentifier(
    const std::string& identifier) {
    if (identifier.empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Cannot stop gps region tracking without identifier");
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this(), identifier] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        if (self->_gpsRegionTrackingConfigurations.erase(identifier) == 0) {
            ZLV_PUBLIC_LOG_WARNING("GPS region tracking configuration with identifier %@ not active",
                                   identifier);
            return;
        }
        // Null once no request is left; the apply step then works with an empty region set and
        // stops the coordinator's own circular regions.
        std::shared_ptr<ZLVGpsRegionTrackingConfiguration> merged;
        if (!self->_gpsRegionTrackingConfigurations.empty()) {
            merged = ZLVGpsRegionTrackingConfiguration::mergeConfigurations(
                coordinatorValues(self->_gpsRegionTrackingConfigurations));
        }
        {
            std::lock_guard lock(self->_activeMutex);
            self->_activeGpsRegionTrackingConfiguration = merged;
        }
        self->updateGpsRegionTrackingWithConfiguration();
    });
}

void ZLVCoreLocationCoordinator::restartBeaconTracking() {
    ZLVDispatchAsyncOnMainQueue(
        [weak = weak_from_this(), configuration = activeBeaconTrackingConfiguration()] {
            if (const auto self = weak.lock()) {
                self->updateBeaconTrackingWithConfiguration(configuration);
            }
        });
}

void ZLVCoreLocationCoordinator::restartGpsLocationTracking() {
    ZLVDispatchAsyncOnMainQueue(
        [weak = weak_from_this(), configuration = activeGpsLocationTrackingConfiguration()] {
            if (const auto self = weak.lock()) {
                self->updateGpsLocationTrackingWithConfiguration(configuration);
            }
        });
}

void ZLVCoreLocationCoordinator::restartGpsRegionTracking() {
    // Captures no configuration: the apply step reads whichever one is active when the task runs.
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->updateGpsRegionTrackingWithConfiguration();
        }
    });
}

// ---- Authorisation ----

void ZLVCoreLocationCoordinator::requestAuthorization() {
    const int32_t status = coreLocationStatus();
    const bool background = isBackgroundTrackingEnabled();
    switch (status) {
    case CoordinatorManager::authorizedAlways:
        return;
    // "When in use" is enough for foreground tracking, so an upgrade to "always" is asked for just
    // when background tracking is wanted.
    case CoordinatorManager::authorizedWhenInUse:
        if (background) {
            ZLV_PUBLIC_LOG_VERBOSE("%@", "CL - Request always");
            requestAlwaysAuthorization();
        }
        return;
    // Restricted and denied are handled like an undecided status: the shouldRequest hooks are left
    // to say whether asking makes sense.
    case CoordinatorManager::notDetermined:
    case CoordinatorManager::restricted:
    case CoordinatorManager::denied:
        if (background) {
            ZLV_PUBLIC_LOG_VERBOSE("%@", "CL - Request always");
            requestAlwaysAuthorization();
        } else {
            ZLV_PUBLIC_LOG_VERBOSE("%@", "CL - Request when in use");
            requestWhenInUseAuthorization();
        }
        return;
    default:
        return;
    }
}

// Both hooks are optional. Without shouldRequestAlways, or when it answers false, no request is
// made; it is asked each time, so its answer may change between calls.
void ZLVCoreLocationCoordinator::requestAlwaysAuthorization() {
    if (_permissionRequests.shouldRequestAlways && _permissionRequests.shouldRequestAlways()) {
        ZLV_PUBLIC_LOG_VERBOSE("%@", "CL - Request always");
        if (_permissionRequests.requestAlways) {
            _permissionRequests.requestAlways();
        }
    }
}

void ZLVCoreLocationCoordinator::requestWhenInUseAuthorization() {
    if (_permissionRequests.shouldRequestWhenInUse && _permissionRequests.shouldRequestWhenInUse()) {
        ZLV_PUBLIC_LOG_VERBOSE("%@", "CL - Request when in use");
        if (_permissionRequests.requestWhenInUse) {
            _permissionRequests.requestWhenInUse();
        }
    }
}

// Reacts only to location services being switched on while something is being tracked; otherwise
// there would be no reason to ask the user. The test runs on the caller's thread under the mutex,
// the request itself on the main thread.
void ZLVCoreLocationCoordinator::permissionManagerDidUpdateLocationServicesState(bool enabled) {
    if (!enabled || !hasActiveTrackingConfiguration()) {
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->requestAuthorization();
        }
    });
}

// ---- Beacon tracking ----

void ZLVCoreLocationCoordinator::updateBeaconTrackingWithConfiguration(
    const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration) {
    setBeaconRegionsForConfiguration(configuration);
    updateBeaconTrackingState();
}

void ZLVCoreLocationCoordinator::setBeaconRegionsForConfiguration(
    const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration) {
    // Cleared before the check, so a null configuration or one without UUIDs leaves an empty list.
    // The warning is therefore also logged when the last beacon request is stopped.
    _beaconRegions.clear();
    if (!configuration || configuration->uuids().empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "No UUID provided, geofencing might not work");
        return;
    }
    for (const __ZLVUuid& uuid : configuration->uuids()) {
        ZLVBeaconRegion region{beaconRegionIdentifier(uuid), uuid};
        // Both crossings are needed: entering starts ranging in the region and leaving stops it.
        region.notifyOnEntry = true;
        region.notifyOnExit = true;
        _beaconRegions.push_back(std::move(region));
    }
    // One order every run, whatever the set's.
    std::sort(_beaconRegions.begin(), _beaconRegions.end(),
              [](const ZLVBeaconRegion& a, const ZLVBeaconRegion& b) { return a.identifier < b.identifier; });
}

// Builds the prefix, a hyphen and the UUID in upper case. The same UUID gives the same identifier
// each time, and the prefix is how isBeaconRegionFromZelvor recognises the coordinator's regions
// later.
std::string ZLVCoreLocationCoordinator::beaconRegionIdentifier(const __ZLVUuid& uuid) {
    std::string text = uuid.toString();
    // The character is taken as unsigned char because std::toupper is undefined for negative
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::string(kBeaconRegionPrefix) + "-" + text;
}

// Both switches are shared by the three kinds of tracking, so they follow the combined wish and
// are set again in each kind's update step.
void ZLVCoreLocationCoordinator::updateBackgroundSwitches() {
    // Needs the application's location background mode as well as a configuration that wants it:
    // on iOS, allowing background updates without that declared mode raises an exception.
    _locationManager->setAllowsBackgroundLocationUpdates(isBackgroundModeAndTrackingEnabled());
    // Depends on the wish alone. With background tracking wanted but the mode not declared,
    // background updates stay off and automatic pausing is off too.
    _locationManager->setPausesLocationUpdatesAutomatically(!isBackgroundTrackingEnabled());
}

// Brings the platform in line with _beaconRegions and the current state. It can be run repeatedly,
// but it notifies the listeners on each run, even when nothing changed; GPS location tracking
// notifies only on a change.
void ZLVCoreLocationCoordinator::updateBeaconTrackingState() {
    const bool enabled = isBeaconTrackingEnabledForCurrentState();
    updateBackgroundSwitches();
    if (enabled) {
        _locationManager->startUpdatingHeading();
    } else if (!isUpdatingHeadingEnabledForCurrentConfiguration()) {
        _locationManager->stopUpdatingHeading();
    }
    // Monitoring lets the platform report entry and exit, and ranging follows those events. Where
    // it is not available, ranging is started directly for each region.
    if (isBeaconMonitoringAvailable()) {
        updateBeaconTrackingStateWithMonitoringAndRanging(enabled);
    } else {
        updateBeaconTrackingStateWithRangingOnly(enabled);
    }
    if (enabled) {
        notifyDidStartBeaconTracking(activeBeaconTrackingConfiguration());
    } else {
        notifyDidStopBeaconTracking(activeBeaconTrackingConfiguration());
    }
}

// Enabled: monitors the wanted regions and drops the coordinator's other ones. Disabled: stops
// both ranging and monitoring for all of the coordinator's beacon regions. Ranging is not started
// here; it follows from the region state that the platform reports back.
void ZLVCoreLocationCoordinator::updateBeaconTrackingStateWithMonitoringAndRanging(bool enabled) {
    if (enabled) {
        // A copy taken before the changes below, so regions started in the first loop do not turn
        // up in the second, and stopping a region does not disturb the iteration.
        const auto monitored = _locationManager->monitoredRegions();
        for (const ZLVBeaconRegion& region : _beaconRegions) {
            const ZLVRegion asRegion(region);
            // A region already monitored sends no new entry event while the device stays inside
            // it. Asking for its state brings an answer to locationManagerDidDetermineState, which
            // starts ranging if the device is inside. A newly monitored region gets the same
            // question from locationManagerDidStartMonitoringForRegion.
            if (monitored.contains(asRegion)) {
                ZLV_PUBLIC_LOG_VERBOSE("Request state for beacon region %@", asRegion);
                _locationManager->requestStateForRegion(asRegion);
            } else {
                ZLV_PUBLIC_LOG_VERBOSE("Start monitoring beacons region %@", asRegion);
                _locationManager->startMonitoringForRegion(asRegion);
            }
        }
        // Finds regions that are the coordinator's but no longer wanted. With A and B monitored
        // and B and C wanted, the first loop asks for B's state and starts C, and this one stops
        // A. Beacon regions of the host application are passed over.
        for (const ZLVRegion& region : monitored) {
            if (!isBeaconRegionFromZelvor(region)) {
                continue;
            }
            const bool wanted =
                std::any_of(_beaconRegions.begin(), _beaconRegions.end(),
                            [&](const ZLVBeaconRegion& own) { return ZLVRegion(own) == region; });
            if (!wanted) {
                ZLV_PUBLIC_LOG_VERBOSE("Stop monitoring and ranging beacons in region %@", region);
                // Ranging is stopped along with monitoring: once the region is no longer
                // monitored, no exit event would come to end it.
                _locationManager->stopRangingBeaconsInRegion(*region.beacon());
                _locationManager->stopMonitoringForRegion(region);
            }
        }
        return;
    }
    // Ranged regions are walked separately from monitored ones because a region may be ranged
    // without being monitored, as when it was started by the ranging-only path.
    for (const ZLVRegion& region : _locationManager->rangedRegions()) {
        if (isBeaconRegionFromZelvor(region)) {
            ZLV_PUBLIC_LOG_VERBOSE("Stop ranging beacons in region %@", region);
            _locationManager->stopRangingBeaconsInRegion(*region.beacon());
        }
    }
    for (const ZLVRegion& region : _locationManager->monitoredRegions()) {
        if (isBeaconRegionFromZelvor(region)) {
            ZLV_PUBLIC_LOG_VERBOSE("Stop monitoring beacons in region %@", region);
            _locationManager->stopMonitoringForRegion(region);
        }
    }
}

// Without monitoring there are no entry or exit events to wait for, so wanted regions are ranged
// at once and go on being ranged until they are no longer wanted. Regions already ranged are not
// started twice.
void ZLVCoreLocationCoordinator::updateBeaconTrackingStateWithRangingOnly(bool enabled) {
    const auto ranged = _locationManager->rangedRegions();
    if (enabled) {
        for (const ZLVBeaconRegion& region : _beaconRegions) {
            if (!ranged.contains(ZLVRegion(region))) {
                startRanging(region);
            }
        }
    }
    for (const ZLVRegion& region : ranged) {
        if (!isBeaconRegionFromZelvor(region)) {
            continue;
        }
        // With tracking disabled nothing is wanted, so every ranged region of the coordinator's
        // own is stopped.
        const bool wanted =
            enabled && std::any_of(_beaconRegions.begin(), _beaconRegions.end(),
                                   [&](const ZLVBeaconRegion& own) { return ZLVRegion(own) == region; });
        if (!wanted) {
            stopRanging(*region.beacon());
        }
    }
}

void ZLVCoreLocationCoordinator::startRanging(const ZLVBeaconRegion& region) {
    ZLV_PUBLIC_LOG_VERBOSE("Start ranging beacons in region %@", ZLVRegion(region));
    _locationManager->startRangingBeaconsInRegion(region);
}

void ZLVCoreLocationCoordinator::stopRanging(const ZLVBeaconRegion& region) {
    ZLV_PUBLIC_LOG_VERBOSE("Stop ranging beacons in region %@", ZLVRegion(region));
    _locationManager->stopRangingBeaconsInRegion(region);
}

// ---- GPS location tracking ----

void ZLVCoreLocationCoordinator::updateGpsLocationTrackingWithConfiguration(
    const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration) {
    // A forced restart: stop with no configuration, then start with the new one.
    {
        std::lock_guard lock(_activeMutex);
        _activeGpsLocationTrackingConfiguration.reset();
    }
    updateGpsLocationTrackingState();
    {
        std::lock_guard lock(_activeMutex);
        _activeGpsLocationTrackingConfiguration = configuration;
    }
    updateGpsLocationTrackingState();
}

// Compares the wish with _isTrackingGpsLocation and acts on a difference: on when enabled and not
// tracking, off when tracking and not enabled. In the other two cases it touches neither services
// nor listeners.
void ZLVCoreLocationCoordinator::updateGpsLocationTrackingState() {
    const bool enabled = isGpsLocationTrackingEnabledForCurrentState();
    const bool tracking = isTrackingGpsLocation();
    const auto active = activeGpsLocationTrackingConfiguration();
    // Enabled implies that a configuration is active, so `active` is not null in this branch.
    if (enabled && !tracking) {
        // The switches and the filter, activity type and accuracy are set before any service
        // starts, so the first updates already follow them.
        updateBackgroundSwitches();
        _locationManager->setDistanceFilter(active->distanceFilter());
        _locationManager->setActivityType(active->getCLActivityType());
        bool significantOnly = false;
        // Accuracy and the significant-only choice differ between background and foreground. They
        // are read at start time, which is why a change of application state restarts GPS
        // tracking.
        if (_appStateManager && _appStateManager->getApplicationState() == ZLVAppStateBackground) {
            _locationManager->setDesiredAccuracy(active->getCLLocationAccuracyInBackground());
            significantOnly = active->isSignificantUpdatesOnlyInBackground();
        } else {
            _locationManager->setDesiredAccuracy(active->getCLLocationAccuracyInForeground());
            significantOnly = active->isSignificantUpdatesOnlyInForeground();
        }
        // Significant-only leaves continuous updates off. Otherwise, background tracking wanted by
        // any kind of configuration runs both services: on iOS the significant-change service can
        // relaunch a terminated application, which standard updates do not do. Foreground-only
        // tracking uses standard updates alone.
        if (significantOnly) {
            _locationManager->startMonitoringSignificantLocationChanges();
        } else if (isBackgroundTrackingEnabled()) {
            _locationManager->startMonitoringSignificantLocationChanges();
            _locationManager->startUpdatingLocation();
        } else {
            _locationManager->startUpdatingLocation();
        }
        _locationManager->startUpdatingHeading();
        {
            std::lock_guard lock(_activeMutex);
            _isTrackingGpsLocation = true;
        }
        notifyDidStartGpsLocationTracking(active);
    } else if (!enabled && tracking) {
        updateBackgroundSwitches();
        // Both services are stopped without recording which were started; the start branch may
        // have used either or both.
        _locationManager->stopMonitoringSignificantLocationChanges();
        _locationManager->stopUpdatingLocation();
        // GPS tracking is already known to be disabled here, so in effect this asks whether beacon
        // tracking still needs the heading.
        if (!isUpdatingHeadingEnabledForCurrentConfiguration()) {
            _locationManager->stopUpdatingHeading();
        }
        {
            std::lock_guard lock(_activeMutex);
            _isTrackingGpsLocation = false;
        }
        // `active` is null when the stop comes from stop() or a forced restart, which clear the
        // configuration first. After a loss of authorisation it is still the active configuration.
        notifyDidStopGpsLocationTracking(active);
    }
}

// ---- GPS region tracking ----

void ZLVCoreLocationCoordinator::updateGpsRegionTrackingWithConfiguration() {
    _gpsRegions.clear();
    if (const auto active = activeGpsRegionTrackingConfiguration()) {
        _gpsRegions = active->gpsRegions();
    }
    updateGpsRegionTrackingState();
}

// Starts missing regions and stops surplus ones, as for beacons but with circular regions and no
// ranging. Listeners are told on each run, whether or not something changed.
void ZLVCoreLocationCoordinator::updateGpsRegionTrackingState() {
    const bool enabled = isGpsRegionTrackingEnabledForCurrentState();
    updateBackgroundSwitches();
    const auto monitored = _locationManager->monitoredRegions();
    if (enabled) {
        for (const ZLVRegion& region : _gpsRegions) {
            // Asking for the state of a region already monitored makes the platform answer with
            // inside or outside. Inside is passed on as an entry, so listeners may hear the same
            // entry again after a restart.
            if (monitored.contains(region)) {
                ZLV_PUBLIC_LOG_VERBOSE("Request state for gps region %@", region);
                _locationManager->requestStateForRegion(region);
            } else {
                ZLV_PUBLIC_LOG_VERBOSE("Start monitoring gps region %@", region);
                _locationManager->startMonitoringForRegion(region);
            }
        }
    }
    for (const ZLVRegion& region : monitored) {
        // The ownership test comes first, so circular regions the host application monitors are
        // left alone. When tracking is disabled, each of the coordinator's own regions goes,
        // whatever _gpsRegions holds.
        if (isGpsRegionFromZelvor(region) && (!enabled || !_gpsRegions.contains(region))) {
            ZLV_PUBLIC_LOG_VERBOSE("Stop monitoring gps region %@", region);
            _locationManager->stopMonitoringForRegion(region);
        }
    }
    if (enabled) {
        notifyDidStartGpsRegionsTracking(activeGpsRegionTrackingConfiguration());
    } else {
        notifyDidStopGpsRegionsTracking(activeGpsRegionTrackingConfiguration());
    }
}

// ---- Queries ----

int32_t ZLVCoreLocationCoordinator::coreLocationStatus() const {
    return ZLVLocationManager::authorizationStatus();
}

bool ZLVCoreLocationCoordinator::hasLocationAuthorization() const {
    const int32_t status = coreLocationStatus();
    return status == CoordinatorManager::authorizedWhenInUse ||
           status == CoordinatorManager::authorizedAlways;
}

// Asks the platform instead of looking at _beaconRegions. iOS keeps monitored regions across
// launches, so this can be true before any configuration has been started.
bool ZLVCoreLocationCoordinator::isTrackingBeacons() const {
    const auto own = [](const std::unordered_set<ZLVRegion>& regions) {
        return std::any_of(regions.begin(), regions.end(), isBeaconRegionFromZelvor);
    };
    return own(_locationManager->monitoredRegions()) || own(_locationManager->rangedRegions());
}

std::shared_ptr<const std::unordered_set<__ZLVUuid>>
ZLVCoreLocationCoordinator::monitoredBeaconUuids() const {
    const auto active = activeBeaconTrackingConfiguration();
    if (!active) {
        return nullptr;
    }
    // Shares the configuration's own set.
    return std::shared_ptr<const std::unordered_set<__ZLVUuid>>(active, &active->uuids());
}

// One kind wanting background tracking is enough. The three are read under one lock, so the answer
// comes from a single moment.
bool ZLVCoreLocationCoordinator::isBackgroundTrackingEnabled() const {
    std::lock_guard lock(_activeMutex);
    return (_activeBeaconTrackingConfiguration &&
            _activeBeaconTrackingConfiguration->isBackgroundTrackingEnabled()) ||
           (_activeGpsLocationTrackingConfiguration &&
            _activeGpsLocationTrackingConfiguration->isBackgroundTrackingEnabled()) ||
           (_activeGpsRegionTrackingConfiguration &&
            _activeGpsRegionTrackingConfiguration->isBackgroundTrackingEnabled());
}

bool ZLVCoreLocationCoordinator::isBackgroundModeAndTrackingEnabled() const {
    return isBackgroundTrackingEnabled() && _isBackgroundModeEnabled;
}

bool ZLVCoreLocationCoordinator::hasActiveTrackingConfiguration() const {
    std::lock_guard lock(_activeMutex);
    return _activeBeaconTrackingConfiguration || _activeGpsLocationTrackingConfiguration ||
           _activeGpsRegionTrackingConfiguration;
}

// The rule shared by the three kinds of tracking. In the background it takes the configuration's
// wish and "always" authorisation; in the foreground the caller's own condition decides. Any other
// state means disabled, and a missing application state manager counts as unknown.
bool ZLVCoreLocationCoordinator::isEnabledForState(bool backgroundWanted, bool foregroundAllowed) const {
    const int32_t state = _appStateManager ? _appStateManager->getApplicationState() : ZLVAppStateUnknown;
    switch (state) {
    case ZLVAppStateBackground:
        return backgroundWanted && coreLocationStatus() == CoordinatorManager::authorizedAlways;
    case ZLVAppStateForeground:
        return foregroundAllowed;
    case ZLVAppStateUnknown:
        ZLV_PUBLIC_LOG_WARNING("%@", "App State Unknown, Can't Enable Location Services.");
        return false;
    // Launching ends here as well, so nothing is tracked until the application reports foreground
    // or background, which runs the update steps again.
    default:
        ZLV_PUBLIC_LOG_WARNING(
            "%@", "[CLCoordinator isCoreLocationEnabledForCurrentAppState] triggered default case.");
        return false;
    }
}

bool ZLVCoreLocationCoordinator::isBeaconTrackingEnabledForCurrentState() const {
    const auto active = activeBeaconTrackingConfiguration();
    if (!active) {
        return false;
    }
    // Beacon tracking has no foreground switch of its own: in the foreground, an active
    // configuration and either level of authorisation are enough.
    return isEnabledForState(active->isBackgroundTrackingEnabled(), hasLocationAuthorization());
}

bool ZLVCoreLocationCoordinator::isGpsLocationTrackingEnabledForCurrentState() const {
    const auto active = activeGpsLocationTrackingConfiguration();
    if (!active) {
        return false;
    }
    // Here the configuration can also turn foreground tracking off, so a background-only
    // configuration is idle while the application is in front.
    return isEnabledForState(active->isBackgroundTrackingEnabled(),
                             active->isForegroundTrackingEnabled() && hasLocationAuthorization());
}

bool ZLVCoreLocationCoordinator::isGpsRegionTrackingEnabledForCurrentState() const {
    const auto active = activeGpsRegionTrackingConfiguration();
    if (!active) {
        return false;
    }
    return isEnabledForState(active->isBackgroundTrackingEnabled(),
                             active->isForegroundTrackingEnabled() && hasLocationAuthorization());
}

bool ZLVCoreLocationCoordinator::isUpdatingHeadingEnabledForCurrentConfiguration() const {
    return isBeaconTrackingEnabledForCurrentState() || isGpsLocationTrackingEnabledForCurrentState();
}

// From kMonitoringSinceVersion on, that version included, monitoring counts as available whatever
// the authorisation. On earlier systems it takes "always"; with "when in use" the coordinator
// falls back to ranging only.
bool ZLVCoreLocationCoordinator::isBeaconMonitoringAvailable() const {
    if (ZLVApplicationInfoHelper::compareVersions(ZLVDevice::shared().systemVersion(),
                                                  kMonitoringSinceVersion) >= 0) {
        return true;
    }
    return coreLocationStatus() == CoordinatorManager::authorizedAlways;
}

// The kind test comes first. Callers depend on it when they dereference region.beacon() straight
// after this check.
bool ZLVCoreLocationCoordinator::isBeaconRegionFromZelvor(const ZLVRegion& region) {
    return region.kind() == ZLVRegion::Kind::beacon &&
           region.identifier().find(kBeaconRegionPrefix) != std::string::npos;
}

bool ZLVCoreLocationCoordinator::isGpsRegionFromZelvor(const ZLVRegion& region) {
    return region.kind() == ZLVRegion::Kind::circular &&
           ZLVGeofenceServiceEvent::isZelvorGeofenceIdentifier(region.identifier());
}

bool ZLVCoreLocationCoordinator::isStarted() const {
    std::lock_guard lock(_activeMutex);
    return _isStarted;
}

bool ZLVCoreLocationCoordinator::isTrackingGpsLocation() const {
    std::lock_guard lock(_activeMutex);
    return _isTrackingGpsLocation;
}

std::shared_ptr<ZLVBeaconTrackingConfiguration>
ZLVCoreLocationCoordinator::activeBeaconTrackingConfiguration() const {
    std::lock_guard lock(_activeMutex);
    return _activeBeaconTrackingConfiguration;
}

std::shared_ptr<ZLVGpsLocationTrackingConfiguration>
ZLVCoreLocationCoordinator::activeGpsLocationTrackingConfiguration() const {
    std::lock_guard lock(_activeMutex);
    return _activeGpsLocationTrackingConfiguration;
}

std::shared_ptr<ZLVGpsRegionTrackingConfiguration>
ZLVCoreLocationCoordinator::activeGpsRegionTrackingConfiguration() const {
    std::lock_guard lock(_activeMutex);
    return _activeGpsRegionTrackingConfiguration;
}

// ---- Platform events (main thread) ----

void ZLVCoreLocationCoordinator::locationManagerDidChangeAuthorizationStatus(ZLVLocationManager& manager,
                                                                             int32_t status) {
    (void)manager;
    ZLV_PUBLIC_LOG_VERBOSE("+ didChangeAuthorisation - %d", status);
    // The three update steps run before the listeners hear of the new status. Granting
    // authorisation thus starts waiting tracking, and withdrawing it stops what ran. GPS location
    // tracking that stays enabled goes on without a restart.
    updateBeaconTrackingState();
    updateGpsLocationTrackingState();
    updateGpsRegionTrackingState();
    ZLV_PUBLIC_LOG_VERBOSE("CL - State changed -> %d . Will Notify Listeners.", status);
    notifyAllListeners([status](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidChangeAuthorizationStatus(status);
    });
}

void ZLVCoreLocationCoordinator::locationManagerDidUpdateLocations(
    ZLVLocationManager& manager, const std::vector<ZLVLocationFix>& locations) {
    (void)manager;
    if (!locations.empty()) {
        ZLV_PUBLIC_LOG_VERBOSE("CoreLocation updates to location %@", coordinatorFixText(locations.front()));
    }
    // Of the fixes (0.001, 0.002) and (10.5, 20.5), only the second is kept. If all of them are
    // dropped, listeners are still called, with an empty list.
    std::vector<ZLVLocationFix> kept;
    for (const ZLVLocationFix& fix : locations) {
        if (coordinatorIsNullIsland(fix)) {
            ZLV_PUBLIC_LOG_WARNING("%@", "ZLVCoreLocationCoordinator invalid location coordinates detected");
            continue;
        }
        kept.push_back(fix);
    }
    // Captured by value, so the callbacks do not refer to this method's locals or to the
    // platform's arguments. The other notifications do the same.
    notifyAllListeners([kept](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidUpdateLocations(kept);
    });
}

void ZLVCoreLocationCoordinator::locationManagerDidUpdateHeading(ZLVLocationManager& manager,
                                                                 const ZLVHeading& heading) {
    (void)manager;
    // Into (−π, π]; narrowing may round a value just above −π onto the float −π, which is π's turn.
    float radians =
        static_cast<float>(ZLVFusionUtil::normalizeAngle(ZLVFusionUtil::toRadians(heading.magneticHeading)));
    // 180.000001 degrees normalises to about −3.14159264, and the nearest float is the float −π.
    // Turning it into +π gives listeners one value for due south instead of two.
    if (radians <= -std::numbers::pi_v<float>) {
        radians = std::numbers::pi_v<float>;
    }
    notifyAllListeners([radians](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidUpdateCompassHeading(radians);
    });
}

void ZLVCoreLocationCoordinator::locationManagerDidRangeBeacons(ZLVLocationManager& manager,
                                                                const std::vector<ZLVBeacon>& beacons,
                                                                const ZLVBeaconRegion& region) {
    (void)manager;
    // An empty result is an event of its own, so listeners can tell "nothing in range" from
    // silence. If beacons were reported but each has an invalid RSSI, neither callback is called.
    if (beacons.empty()) {
        ZLV_PUBLIC_LOG_VERBOSE("Did range no beacons in region %@", ZLVRegion(region));
        notifyAllListeners(
            [](ZLVCoreLocationCoordinatorDelegate& listener) { listener.onCoreLocationDidRangeNoBeacons(); });
        return;
    }
    ZLV_PUBLIC_LOG_VERBOSE("Did range %d beacons in region %@", beacons.size(), ZLVRegion(region));
    // Taken once before the loop, so all beacons of one ranging result carry the same time.
    const __ZLVTime::TimePoint now = __ZLVTime::now();
    for (const ZLVBeacon& beacon : beacons) {
        ZLV_PUBLIC_LOG_VERBOSE("(%d - %d) RSSI %d -> accuracy %f", beacon.major, beacon.minor, beacon.rssi,
                               beacon.accuracy);
        // Beacons are passed on one by one, and those whose RSSI is not valid are logged but not
        // delivered.
        if (ZLVPositioningTypes::isValidRssi(static_cast<int32_t>(beacon.rssi))) {
            notifyAllListeners([beacon, now](ZLVCoreLocationCoordinatorDelegate& listener) {
                listener.onCoreLocationDidRangeBeacon(beacon, now);
            });
        }
    }
}

void ZLVCoreLocationCoordinator::locationManagerDidDetermineState(ZLVLocationManager& manager, int32_t state,
                                                                  const ZLVRegion& region) {
    (void)manager;
    // For a circular region, only "inside" is passed on, as an entry; "outside" is ignored here,
    // since exits are reported by locationManagerDidExitRegion. This is how listeners learn of a
    // region the device was already in when monitoring began.
    if (region.kind() == ZLVRegion::Kind::circular) {
        if (state == CoordinatorManager::regionStateInside) {
            notifyAllListeners([region](ZLVCoreLocationCoordinatorDelegate& listener) {
                listener.onCoreLocationDidEnterRegion(region);
            });
        }
        return;
    }
    ZLV_PUBLIC_LOG_VERBOSE("Determined state %ld region %@", static_cast<long>(state), region);
    // The host application's beacon regions are its own business.
    if (!isBeaconRegionFromZelvor(region)) {
        return;
    }
    // An unknown state matches neither branch and leaves ranging as it is.
    if (state == CoordinatorManager::regionStateInside) {
        startRanging(*region.beacon());
    } else if (state == CoordinatorManager::regionStateOutside) {
        stopRanging(*region.beacon());
    }
}

void ZLVCoreLocationCoordinator::locationManagerDidEnterRegion(ZLVLocationManager& manager,
                                                               const ZLVRegion& region) {
    (void)manager;
    ZLV_PUBLIC_LOG_VERBOSE("Entered known region with identifier -> %@", region.identifier());
    // beacon() is null for a region that is not a beacon region. Beacon regions end here whoever
    // owns them: for the coordinator's own, entry starts ranging and listeners hear of the beacons
    // through the ranging results. Other regions are passed on as an entry.
    if (const auto* beaconRegion = region.beacon()) {
        if (isBeaconRegionFromZelvor(region)) {
            startRanging(*beaconRegion);
        }
        return;
    }
    notifyAllListeners([region](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidEnterRegion(region);
    });
}

void ZLVCoreLocationCoordinator::locationManagerDidExitRegion(ZLVLocationManager& manager,
                                                              const ZLVRegion& region) {
    (void)manager;
    ZLV_PUBLIC_LOG_VERBOSE("Exited from known region with identifier -> %@", region.identifier());
    // The counterpart of entry: leaving one of the coordinator's beacon regions stops its ranging
    // without telling the listeners, while other regions are passed on as an exit.
    if (const auto* beaconRegion = region.beacon()) {
        if (isBeaconRegionFromZelvor(region)) {
            stopRanging(*beaconRegion);
        }
        return;
    }
    notifyAllListeners([region](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidExitRegion(region);
    });
}

void ZLVCoreLocationCoordinator::locationManagerDidStartMonitoringForRegion(ZLVLocationManager& manager,
                                                                            const ZLVRegion& region) {
    (void)manager;
    ZLV_PUBLIC_LOG_VERBOSE("Did start monitoring beacons and requested state for region %@", region);
    // The platform reports boundary crossings, so a device already inside the region when
    // monitoring starts would get no entry event. The requested state arrives in
    // locationManagerDidDetermineState and fills that gap, for beacon and circular regions alike.
    _locationManager->requestStateForRegion(region);
}

// ---- Application state ----

void ZLVCoreLocationCoordinator::onAppStateManagerChangedState(ZLVAppState state) {
    // The switch only chooses the log line. Whatever the new state is, the restarts below run, and
    // isEnabledForState decides what may be active in it.
    switch (state) {
    case ZLVAppStateUnknown:
        ZLV_PUBLIC_LOG_WARNING("%@", "[CLCoordinator] notified with unsupported app state change.");
        break;
    case ZLVAppStateLaunching:
        ZLV_PUBLIC_LOG_WARNING("%@",
                               "ZLVCoreLocationCoordinator - app is launching, Wait for it to be launched.");
        break;
    case ZLVAppStateForeground:
        ZLV_PUBLIC_LOG_VERBOSE("%@", "ZLVCoreLocationCoordinator - app enter foreground, stop BG updates");
        break;
    case ZLVAppStateBackground:
        ZLV_PUBLIC_LOG_VERBOSE(
            "%@", "ZLVCoreLocationCoordinator - app enter background, start BG updates if available");
        break;
    default:
        ZLV_PUBLIC_LOG_WARNING("%@", "[CLCoordinator onAPPStateChanged:] triggered default case.");
        break;
    }
    // Each restart posts a task of its own, so the three updates run after this task and after
    // work already queued on the main thread, in the order beacons, GPS location, GPS regions.
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->restartBeaconTracking();
            self->restartGpsLocationTracking();
            self->restartGpsRegionTracking();
        }
    });
}

// ---- Notifications ----

void ZLVCoreLocationCoordinator::notifyDidStartBeaconTracking(
    const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration) {
    notifyAllListeners([configuration](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidStartTrackingBeaconsWithConfiguration(configuration);
    });
}

void ZLVCoreLocationCoordinator::notifyDidStartGpsLocationTracking(
    const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration) {
    notifyAllListeners([configuration](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidStartTrackingGpsLocationWithConfiguration(configuration);
    });
}

void ZLVCoreLocationCoordinator::notifyDidStartGpsRegionsTracking(
    const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration) {
    notifyAllListeners([configuration](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidStartTrackingGpsRegionsWithConfiguration(configuration);
    });
}

// The configuration may be null, after stop() or when the last beacon request was withdrawn. It is
// set when tracking ends because of the application state or the authorisation while a request is
// still active.
void ZLVCoreLocationCoordinator::notifyDidStopBeaconTracking(
    const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration) {
    notifyAllListeners([configuration](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidStopTrackingBeaconsWithConfiguration(configuration);
    });
}

void ZLVCoreLocationCoordinator::notifyDidStopGpsLocationTracking(
    const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration) {
    notifyAllListeners([configuration](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidStopTrackingGpsLocationWithConfiguration(configuration);
    });
}

// Sent on each update that finds region tracking disabled, so listeners may hear it several times
// in a row, and without a start before it.
void ZLVCoreLocationCoordinator::notifyDidStopGpsRegionsTracking(
    const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration) {
    notifyAllListeners([configuration](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidStopTrackingGpsRegionsWithConfiguration(configuration);
    });
}
