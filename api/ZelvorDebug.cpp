#include "api/ZelvorDebug.h"

#include <cstdint>
#include <utility>

#include "api/ZLVConfiguration.h"
#include "api/ZLVDebugPositionSimulator.h"
#include "api/ZLVDeviceMotionDebug.h"
#include "api/ZLVLogger.h"
#include "api/ZLVMutableConfiguration.h"
#include "api/ZLVMutablePositionManagerConfiguration.h"
#include "api/ZLVPositionManagerConfiguration.h"
#include "api/ZLVSdkConfiguration.h"
#include "api/ZelvorMode.h"
#include "api/ZelvorReleaseMode.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVGpsLocationTrackingConfiguration.h"
#include "api/input/ZLVGpsRegionTrackingConfiguration.h"
#include "api/input/ZLVLocationDataSupplierInterface.h"
#include "api/input/ZLVSensorDataSupplierInterface.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/model/ZLVGeofence.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVMappedBeacon.h"
#include "engine/core/__ZLVClock.h"
#include "platform/location/ZLVLocationManager.h"
#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"

namespace {

// Seconds on the installed clock's monotonic time.
double debugMonotonicSeconds() {
    return static_cast<double>(__ZLVClock::current().steadyMicroseconds()) / 1e6;
}

// Satellite tracking as the debug tools ask for it.
constexpr int32_t kDebugActivityType = 1;
constexpr double kDebugDistanceFilterMetres = 25.0;
constexpr int32_t kDebugBestAccuracyMode = 2;
constexpr int32_t kDebugTenMetresAccuracyMode = 3;
constexpr int32_t kDebugHundredMetresAccuracyMode = 4;

} // namespace

std::shared_ptr<ZelvorDebug> ZelvorDebug::initWithLocationDataSupplier(
    std::shared_ptr<ZLVLocationDataSupplierInterface> locationDataSupplier,
    std::shared_ptr<ZLVSensorDataSupplierInterface> sensorDataSupplier,
    std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator,
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
    std::shared_ptr<ZLVDebugPositionSimulator> positionSimulator) {
    std::shared_ptr<ZelvorDebug> debug(new ZelvorDebug(
        std::move(locationDataSupplier), std::move(sensorDataSupplier), std::move(coreLocationCoordinator),
        std::move(configurationManager), std::move(positionSimulator)));
    if (debug->_coreLocationCoordinator) {
        debug->_coreLocationCoordinator->addListener(debug);
    }
    return debug;
}

ZelvorDebug::ZelvorDebug(std::shared_ptr<ZLVLocationDataSupplierInterface> locationDataSupplier,
                         std::shared_ptr<ZLVSensorDataSupplierInterface> sensorDataSupplier,
                         std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator,
                         std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                         std::shared_ptr<ZLVDebugPositionSimulator> positionSimulator)
    : _locationDataSupplier(std::move(locationDataSupplier)),
      _sensorDataSupplier(std::move(sensorDataSupplier)),
      _coreLocationCoordinator(std::move(coreLocationCoordinator)),
      _configurationManager(std::move(configurationManager)),
      _positionSimulator(std::move(positionSimulator)) {
    const auto global = _configurationManager ? _configurationManager->globalConfiguration() : nullptr;
    if (const auto section = global ? global->positionManagerConfiguration() : nullptr) {
        _defaultBeaconSilenceTimeInSeconds = section->beaconSilenceTimeInSeconds();
        _defaultGpsSilenceTimeInSeconds = section->gpsSilenceTimeInSeconds();
    }
}

ZelvorDebug::~ZelvorDebug() {
    for (const auto& timer : {_gpsTimer, _beaconTimer, _coreMotionTimer}) {
        if (timer) {
            timer->invalidate();
        }
    }
}

void ZelvorDebug::setRunModeSource(std::function<std::shared_ptr<ZelvorMode>()> runMode) {
    std::lock_guard lock(_mutex);
    _runMode = std::move(runMode);
}

void ZelvorDebug::warnOfSimulationInReleaseMode() {
    std::function<std::shared_ptr<ZelvorMode>()> runMode;
    {
        std::lock_guard lock(_mutex);
        runMode = _runMode;
    }
    const auto mode = runMode ? runMode() : nullptr;
    if (!mode || !dynamic_cast<const ZelvorReleaseMode*>(mode.get())) {
        return;
    }
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) {
        ZLV_PUBLIC_LOG_WARNING("ZelvorDebug: simulated input replaces real input while a simulation runs.");
    }
}

// Simulations

void ZelvorDebug::startSimulatingOutsideLocation(double durationSeconds) {
    stopAllSimulations();
    warnOfSimulationInReleaseMode();
    updateGpsSilenceTimeInSeconds(kSimulationSilenceTimeSeconds);
    startAdvertisingCoreMotionWithDuration(durationSeconds + kExtraMotionSeconds);
    startAdvertisingOutsideLocation(durationSeconds);
}

void ZelvorDebug::startSimulatingCoordinates(const ZLVCoordinate& coordinate, double durationSeconds) {
    stopAllSimulations();
    warnOfSimulationInReleaseMode();
    updateGpsSilenceTimeInSeconds(kSimulationSilenceTimeSeconds);
    startAdvertisingCoreMotionWithDuration(durationSeconds + kExtraMotionSeconds);
    startAdvertisingCoordinates(coordinate, durationSeconds);
}

void ZelvorDebug::startSimulatingBeacon(const std::shared_ptr<ZLVMappedBeacon>& beacon,
                                        double durationSeconds) {
    stopAllSimulations();
    const auto uuid = beacon ? beacon->uuid() : std::nullopt;
    const auto global = _configurationManager ? _configurationManager->globalConfiguration() : nullptr;
    const auto sdk = global ? global->sdkConfiguration() : nullptr;
    if (!uuid || !sdk || !sdk->uuids().contains(*uuid)) {
        ZLV_PUBLIC_LOG_WARNING(
            "Core Location is not monitoring this beacon so we cannot simulate it's advertisement.");
        return;
    }
    warnOfSimulationInReleaseMode();
    updateBeaconSilenceTimeInSeconds(kSimulationSilenceTimeSeconds);
    startAdvertisingCoreMotionWithDuration(durationSeconds + kExtraMotionSeconds);
    startAdvertisingBeacon(beacon, durationSeconds);
}

void ZelvorDebug::simulateEnterEventForGeofence(const std::shared_ptr<ZLVGeofence>& geofence) {
    if (geofence && geofence->type() == ZLVGeofenceTypeLevel) {
        simulateEnterEventForLevelGeofence(geofence);
    } else {
        simulateEnterEventForGlobalGeofence(geofence);
    }
}

void ZelvorDebug::simulateExitEventForGeofence(const std::shared_ptr<ZLVGeofence>& geofence) {
    if (geofence && geofence->type() == ZLVGeofenceTypeLevel) {
        simulateExitEventForLevelGeofence(geofence);
    } else {
        simulateExitEventForGlobalGeofence(geofence);
    }
}

namespace {

ZLVCircularRegion debugRegionOf(const ZLVGeofence& geofence) {
    const ZLVCoordinate centre = geofence.coordinate();
    return ZLVCircularRegion{geofence.identifier(), centre.latitude, centre.longitude, geofence.radius()};
}

} // namespace

void ZelvorDebug::simulateEnterEventForGlobalGeofence(const std::shared_ptr<ZLVGeofence>& geofence) {
    stopAllSimulations();
    if (!geofence || !_locationDataSupplier) {
        return;
    }
    warnOfSimulationInReleaseMode();
    _locationDataSupplier->processAndAdvertiseEnterEventForRegion(debugRegionOf(*geofence));
}

void ZelvorDebug::simulateExitEventForGlobalGeofence(const std::shared_ptr<ZLVGeofence>& geofence) {
    stopAllSimulations();
    if (!geofence || !_locationDataSupplier) {
        return;
    }
    warnOfSimulationInReleaseMode();
    _locationDataSupplier->processAndAdvertiseExitEventForRegion(debugRegionOf(*geofence));
}

void ZelvorDebug::simulateEnterEventForLevelGeofence(const std::shared_ptr<ZLVGeofence>& geofence) {
    stopAllSimulations();
    const auto location = geofence ? geofence->location() : nullptr;
    if (!location || !_positionSimulator) {
        return;
    }
    warnOfSimulationInReleaseMode();
    _positionSimulator->resetVariablesForLevel(location->level());
    _positionSimulator->setCoordinate(location->coordinate());
    _positionSimulator->startSendingPositionsPeriodically();
}

void ZelvorDebug::simulateExitEventForLevelGeofence(const std::shared_ptr<ZLVGeofence>& geofence) {
    (void)geofence;
    stopAllSimulations();
    startSimulatingOutsideLocation(kLevelGeofenceExitSeconds);
}

void ZelvorDebug::stopAllSimulations() {
    stopAdvertisingGps();
    stopAdvertisingBeacon();
    stopAdvertisingCoreMotion();
    if (_positionSimulator) {
        _positionSimulator->stopExternalLocationProcessing();
    }
    restoreBeaconSilenceTimeInSeconds();
    restoreGpsSilenceTimeInSeconds();
}

void ZelvorDebug::setAccuracy(double accuracy) {
    int32_t mode = kDebugHundredMetresAccuracyMode;
    if (accuracy == ZLVLocationManager::kLocationAccuracyBest) {
        mode = kDebugBestAccuracyMode;
    } else if (accuracy == ZLVLocationManager::kLocationAccuracyNearestTenMeters) {
        mode = kDebugTenMetresAccuracyMode;
    }
    const auto configuration = ZLVGpsLocationTrackingConfiguration::initWithActivityType(
        kDebugActivityType, kDebugDistanceFilterMetres, mode, mode, true, true, false);
    bool registered = false;
    {
        std::lock_guard lock(_mutex);
        registered = _currentGpsConfig != nullptr;
    }
    if (_coreLocationCoordinator) {
        if (registered) {
            _coreLocationCoordinator->stopGpsLocationTrackingConfigurationWithIdentifier(
                kTrackingConfigurationIdentifier);
        }
        _coreLocationCoordinator->startGpsLocationTrackingConfiguration(configuration,
                                                                        kTrackingConfigurationIdentifier);
    }
    _currentGpsAccuracy.store(accuracy);
    std::lock_guard lock(_mutex);
    _currentGpsConfig = configuration;
}

// Timed senders

std::shared_ptr<ZLVRunLoopTimer>& ZelvorDebug::timerOf(Sender sender) {
    switch (sender) {
    case Sender::gps:
        return _gpsTimer;
    case Sender::beacon:
        return _beaconTimer;
    case Sender::motion:
        break;
    }
    return _coreMotionTimer;
}

void ZelvorDebug::startSender(Sender sender, double periodSeconds, double durationSeconds,
                              std::function<void(ZelvorDebug& self)> sample) {
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_PUBLIC_LOG_WARNING("ZelvorDebug: no main loop runs, nothing will be simulated.");
        return;
    }
    const double start = debugMonotonicSeconds();
    std::weak_ptr<ZelvorDebug> weakSelf = weak_from_this();
    // The timer invalidates itself; it refers to itself weakly so that the loop's hold is the only one.
    auto selfTimer = std::make_shared<std::weak_ptr<ZLVRunLoopTimer>>();
    auto timer =
        loop->scheduleTimer(periodSeconds, true, [weakSelf, selfTimer, start, durationSeconds, sample] {
            if (debugMonotonicSeconds() - start > durationSeconds) {
                if (const auto timer = selfTimer->lock()) {
                    timer->invalidate();
                }
                return;
            }
            if (const auto self = weakSelf.lock()) {
                sample(*self);
            }
        });
    *selfTimer = timer;
    {
        std::lock_guard lock(_mutex);
        // A running timer stored before is left to run to its own end.
        timerOf(sender) = timer;
    }
    // The first sample at once, on the main thread as every later one.
    loop->runOrPost([timer] { timer->fire(); });
}

void ZelvorDebug::stopSender(Sender sender) {
    std::shared_ptr<ZLVRunLoopTimer> timer;
    {
        std::lock_guard lock(_mutex);
        timer = std::exchange(timerOf(sender), nullptr);
    }
    if (timer) {
        timer->invalidate();
    }
}

void ZelvorDebug::startAdvertisingOutsideLocation(double durationSeconds) {
    startAdvertisingGpsLocation(atlanticOceanPosition(), durationSeconds);
}

void ZelvorDebug::startAdvertisingCoordinates(const ZLVCoordinate& coordinate, double durationSeconds) {
    startAdvertisingGpsLocation(locationWithCoordinates(coordinate), durationSeconds);
}

void ZelvorDebug::startAdvertisingGpsLocation(const ZLVLocationFix& location, double durationSeconds) {
    startSender(Sender::gps, kGpsPeriodSeconds, durationSeconds,
                [location](ZelvorDebug& self) { self.advertiseGpsLocation(location); });
}

void ZelvorDebug::advertiseGpsLocation(const ZLVLocationFix& location) {
    if (_locationDataSupplier) {
        _locationDataSupplier->processAndAdvertiseGpsLocations({location});
    }
}

void ZelvorDebug::stopAdvertisingGps() {
    stopSender(Sender::gps);
}

ZLVLocationFix ZelvorDebug::locationWithCoordinates(const ZLVCoordinate& coordinate) {
    return ZLVLocationFix{coordinate.latitude, coordinate.longitude, kSimulatedFixAccuracyMetres,
                          static_cast<double>(__ZLVClock::current().systemMicroseconds()) / 1e6};
}

void ZelvorDebug::startAdvertisingBeacon(const std::shared_ptr<ZLVMappedBeacon>& beacon,
                                         double durationSeconds) {
    startSender(Sender::beacon, kBeaconPeriodSeconds, durationSeconds,
                [beacon](ZelvorDebug& self) { self.advertiseBeacon(beacon); });
}

void ZelvorDebug::advertiseBeacon(const std::shared_ptr<ZLVMappedBeacon>& beacon) {
    if (!beacon || !_locationDataSupplier) {
        return;
    }
    _locationDataSupplier->processAndAdvertiseBeaconDataFromSource(kSimulatedBeaconSource, beacon->major(),
                                                                   beacon->minor(), kSimulatedBeaconRssi,
                                                                   beacon->uuid(), std::nullopt);
}

void ZelvorDebug::stopAdvertisingBeacon() {
    stopSender(Sender::beacon);
}

void ZelvorDebug::startAdvertisingCoreMotionWithDuration(double durationSeconds) {
    startSender(Sender::motion, kMotionPeriodSeconds, durationSeconds,
                [](ZelvorDebug& self) { self.advertiseCoreMotion(); });
}

void ZelvorDebug::advertiseCoreMotion() {
    if (_sensorDataSupplier) {
        _sensorDataSupplier->processCoreMotionSimulatedData(ZLVDeviceMotionDebug::initWithDate(
            static_cast<double>(__ZLVClock::current().systemMicroseconds()) / 1e6));
    }
}

void ZelvorDebug::stopAdvertisingCoreMotion() {
    stopSender(Sender::motion);
}

// Silence times

void ZelvorDebug::overrideSilenceTime(SilenceTime kind, float seconds) {
    if (!_configurationManager) {
        return;
    }
    const auto configuration = ZLVMutableConfiguration::init();
    const auto section = configuration->positionManagerConfiguration();
    if (kind == SilenceTime::beacon) {
        section->setBeaconSilenceTimeInSeconds(seconds);
    } else {
        section->setGpsSilenceTimeInSeconds(seconds);
    }
    {
        std::lock_guard lock(_mutex);
        (kind == SilenceTime::beacon ? _beaconSilenceOverridden : _gpsSilenceOverridden) = true;
    }
    _configurationManager->updateRuntimeConfiguration(configuration);
}

void ZelvorDebug::withdrawSilenceTime(SilenceTime kind) {
    {
        std::lock_guard lock(_mutex);
        bool& overridden = kind == SilenceTime::beacon ? _beaconSilenceOverridden : _gpsSilenceOverridden;
        if (!overridden) {
            return;
        }
        overridden = false;
    }
    if (!_configurationManager) {
        return;
    }
    // Only which item is written matters to a withdrawal, not its value.
    const auto configuration = ZLVMutableConfiguration::init();
    const auto section = configuration->positionManagerConfiguration();
    if (kind == SilenceTime::beacon) {
        section->setBeaconSilenceTimeInSeconds(_defaultBeaconSilenceTimeInSeconds);
    } else {
        section->setGpsSilenceTimeInSeconds(_defaultGpsSilenceTimeInSeconds);
    }
    _configurationManager->withdrawRuntimeConfiguration(configuration);
}

void ZelvorDebug::updateBeaconSilenceTimeInSeconds(float seconds) {
    overrideSilenceTime(SilenceTime::beacon, seconds);
}

void ZelvorDebug::updateGpsSilenceTimeInSeconds(float seconds) {
    overrideSilenceTime(SilenceTime::gps, seconds);
}

void ZelvorDebug::restoreBeaconSilenceTimeInSeconds() {
    withdrawSilenceTime(SilenceTime::beacon);
}

void ZelvorDebug::restoreGpsSilenceTimeInSeconds() {
    withdrawSilenceTime(SilenceTime::gps);
}

// Coordinator events

void ZelvorDebug::onCoreLocationDidEnterRegion(const ZLVRegion& region) {
    notifyDidEnterRegion(region);
}

void ZelvorDebug::onCoreLocationDidExitRegion(const ZLVRegion& region) {
    notifyDidExitRegion(region);
}

void ZelvorDebug::onCoreLocationDidUpdateLocations(const std::vector<ZLVLocationFix>& locations) {
    notifyDidUpdateLocations(locations);
}

void ZelvorDebug::onCoreLocationDidRangeBeacon(const ZLVBeacon& beacon, __ZLVTime::TimePoint timestamp) {
    notifyDidRangeBeacon(beacon, timestamp);
}

void ZelvorDebug::onCoreLocationDidStartTrackingGpsLocationWithConfiguration(
    const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration) {
    if (!configuration) {
        return;
    }
    const double accuracy = configuration->getCLLocationAccuracyInBackground();
    _currentGpsAccuracy.store(accuracy);
    notifyDidStartGpsLocationTracking(accuracy);
}

void ZelvorDebug::onCoreLocationDidStartTrackingGpsRegionsWithConfiguration(
    const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration) {
    if (!configuration) {
        return;
    }
    notifyDidStartMonitoringGpsRegions(configuration->gpsRegions());
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        return;
    }
    std::weak_ptr<ZelvorDebug> weakSelf = weak_from_this();
    loop->postAfter(kMonitoredRegionsFollowUpSeconds, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->notifyCurrentMonitoredGpsRegions();
        }
    });
}

void ZelvorDebug::notifyDidRangeBeacon(const ZLVBeacon& beacon, __ZLVTime::TimePoint timestamp) {
    notifyAllListeners([beacon, timestamp](ZLVZelvorDebugDelegate& listener) {
        listener.debugCoreLocationDidRangeBeacon(beacon, timestamp);
    });
}

void ZelvorDebug::notifyDidUpdateLocations(const std::vector<ZLVLocationFix>& locations) {
    notifyAllListeners([locations](ZLVZelvorDebugDelegate& listener) {
        listener.debugCoreLocationDidUpdateLocations(locations);
    });
}

void ZelvorDebug::notifyDidEnterRegion(const ZLVRegion& region) {
    notifyAllListeners(
        [region](ZLVZelvorDebugDelegate& listener) { listener.debugCoreLocationDidEnterRegion(region); });
}

void ZelvorDebug::notifyDidExitRegion(const ZLVRegion& region) {
    notifyAllListeners(
        [region](ZLVZelvorDebugDelegate& listener) { listener.debugCoreLocationDidExitRegion(region); });
}

void ZelvorDebug::notifyDidStartGpsLocationTracking(double accuracy) {
    notifyAllListeners([accuracy](ZLVZelvorDebugDelegate& listener) {
        listener.debugCoreLocationDidStartGpsLocationTracking(accuracy);
    });
}

void ZelvorDebug::notifyDidStartMonitoringGpsRegions(const std::unordered_set<ZLVRegion>& regions) {
    notifyAllListeners([regions](ZLVZelvorDebugDelegate& listener) {
        listener.debugCoreLocationDidStartMonitoringGpsRegions(regions);
    });
}

void ZelvorDebug::notifyCurrentMonitoredGpsRegions() {
    const auto coordinator = _coreLocationCoordinator;
    notifyAllListeners([coordinator](ZLVZelvorDebugDelegate& listener) {
        std::vector<ZLVCircularRegion> circular;
        if (coordinator && coordinator->locationManager()) {
            for (const auto& region : coordinator->locationManager()->monitoredRegions()) {
                if (const auto* circle = region.circular()) {
                    circular.push_back(*circle);
                }
            }
        }
        listener.debugCoreLocationCurrentMonitoredGpsRegions(circular);
    });
}

// Properties

std::shared_ptr<ZLVRunLoopTimer> ZelvorDebug::beaconTimer() const {
    std::lock_guard lock(_mutex);
    return _beaconTimer;
}

std::shared_ptr<ZLVRunLoopTimer> ZelvorDebug::gpsTimer() const {
    std::lock_guard lock(_mutex);
    return _gpsTimer;
}

std::shared_ptr<ZLVRunLoopTimer> ZelvorDebug::coreMotionTimer() const {
    std::lock_guard lock(_mutex);
    return _coreMotionTimer;
}

std::shared_ptr<ZLVGpsLocationTrackingConfiguration> ZelvorDebug::currentGpsConfig() const {
    std::lock_guard lock(_mutex);
    return _currentGpsConfig;
}
