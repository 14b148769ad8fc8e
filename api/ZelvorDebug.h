#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "api/ZLVAdvertiser.h"
#include "api/ZLVZelvorDebugDelegate.h"
#include "api/input/ZLVCoreLocationCoordinatorDelegate.h"
#include "api/model/ZLVCoordinate.h"
#include "platform/location/ZLVLocationFix.h"

class ZLVConfigurationManagerInterface;
class ZLVCoreLocationCoordinator;
class ZLVDebugPositionSimulator;
class ZLVGeofence;
class ZLVGpsLocationTrackingConfiguration;
class ZLVLocationDataSupplierInterface;
class ZLVMappedBeacon;
class ZLVRunLoopTimer;
class ZLVSensorDataSupplierInterface;
class ZelvorMode;

// The library's simulation object for tests and demonstrations. It feeds made-up input into the entry
// points real input uses: satellite fixes, beacon sightings and region crossings into the public
// location data supplier, motion samples into the public sensor data supplier, calculated locations
// into the position facade through the debug position simulator. It also repeats some of the
// location-services coordinator's events to its own debug listeners (ZLVZelvorDebugDelegate).
//
// Senders: three timed senders (satellite 1 s, beacon 0.1 s, motion 0.02 s), each a repeating
// run-loop timer of the installed main loop that sends at once and then every period until more than
// its duration has passed. A timer holds the debug object weakly. Starting a sender replaces its stored
// timer without stopping the one running; the stop operation stops only the stored one. Every
// simulation operation first stops everything (stopAllSimulations), so at most one simulation runs.
//
// Silence times: while a simulation runs, the beacon or satellite silence time is 2 s through a
// run-time override. STOPPING PUTS BACK ONLY WHAT THIS OBJECT WROTE, by withdrawing its override, so
// the value the configuration layers give then (a backend change made meanwhile included) applies
// again. A simulation whose duration ends keeps its override until the next stopAllSimulations.
//
// Threads: the senders run on the main thread; operations may be called from any thread, the debug
// tools call them on the main thread. `_mutex` guards the timers, the override flags and the
// tracking configuration; nothing is called under it. Coordinator events arrive on the global queue.
class ZelvorDebug : public ZLVAdvertiser<ZLVZelvorDebugDelegate>,
                    public ZLVCoreLocationCoordinatorDelegate,
                    public std::enable_shared_from_this<ZelvorDebug> {
public:
    // Open sea, far from every building.
    static constexpr ZLVCoordinate kOutsideCoordinate{41.44785616779197, -18.77212941644781};
    static constexpr double kSimulatedFixAccuracyMetres = 5.0;
    static constexpr double kGpsPeriodSeconds = 1.0;
    static constexpr double kBeaconPeriodSeconds = 0.1;
    static constexpr double kMotionPeriodSeconds = 0.02;
    static constexpr float kSimulationSilenceTimeSeconds = 2.0f;
    // Motion runs this much longer than the simulation it accompanies.
    static constexpr double kExtraMotionSeconds = 2.0;
    static constexpr int64_t kSimulatedBeaconRssi = -20;  // dBm
    static constexpr uint64_t kSimulatedBeaconSource = 1; // location-services ranging
    static constexpr double kLevelGeofenceExitSeconds = 8.0;
    static constexpr double kMonitoredRegionsFollowUpSeconds = 2.0;
    static constexpr const char* kTrackingConfigurationIdentifier = "ZLVZelvorDebuggerGpsTrackingConfig";

    // Registers with the coordinator and reads both silence times of the global configuration.
    static std::shared_ptr<ZelvorDebug>
    initWithLocationDataSupplier(std::shared_ptr<ZLVLocationDataSupplierInterface> locationDataSupplier,
                                 std::shared_ptr<ZLVSensorDataSupplierInterface> sensorDataSupplier,
                                 std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator,
                                 std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                                 std::shared_ptr<ZLVDebugPositionSimulator> positionSimulator);
    ~ZelvorDebug() override;
    ZelvorDebug(const ZelvorDebug&) = delete;
    ZelvorDebug& operator=(const ZelvorDebug&) = delete;

    // Where the run mode of the current start comes from (the entry object's parameters); without one
    // the debug object takes the mode as a debug one. In release mode the first simulation of the
    // process logs a warning that simulated input replaces real input.
    void setRunModeSource(std::function<std::shared_ptr<ZelvorMode>()> runMode);
    // That warning, for the debug tools that drive the position simulator directly (the joystick).
    void warnOfSimulationInReleaseMode();

    // Simulations: each stops everything first.
    // The outside fix for `durationSeconds`, with motion and a 2 s satellite silence time.
    void startSimulatingOutsideLocation(double durationSeconds);
    void startSimulatingCoordinates(const ZLVCoordinate& coordinate, double durationSeconds);
    // Only a beacon whose UUID the global configuration's beacon UUIDs hold; otherwise a warning and
    // nothing sent.
    void startSimulatingBeacon(const std::shared_ptr<ZLVMappedBeacon>& beacon, double durationSeconds);
    // A level geofence (type 0) through the position simulator, any other through a region crossing.
    void simulateEnterEventForGeofence(const std::shared_ptr<ZLVGeofence>& geofence);
    void simulateExitEventForGeofence(const std::shared_ptr<ZLVGeofence>& geofence);
    void simulateEnterEventForGlobalGeofence(const std::shared_ptr<ZLVGeofence>& geofence);
    void simulateExitEventForGlobalGeofence(const std::shared_ptr<ZLVGeofence>& geofence);
    void simulateEnterEventForLevelGeofence(const std::shared_ptr<ZLVGeofence>& geofence);
    // Eight seconds outside every building; the geofence is not used.
    void simulateExitEventForLevelGeofence(const std::shared_ptr<ZLVGeofence>& geofence);
    // Registers satellite tracking at the platform accuracy `accuracy` with the coordinator, replacing
    // the one registered before: best gives mode 2, nearest ten metres mode 3, any other value mode 4.
    void setAccuracy(double accuracy);
    void stopAllSimulations();

    // Building blocks.
    void startAdvertisingOutsideLocation(double durationSeconds);
    void startAdvertisingCoordinates(const ZLVCoordinate& coordinate, double durationSeconds);
    void startAdvertisingGpsLocation(const ZLVLocationFix& location, double durationSeconds);
    void advertiseGpsLocation(const ZLVLocationFix& location);
    void stopAdvertisingGps();
    // A fix at `coordinate`, accuracy 5 m, stamped now (installed clock).
    static ZLVLocationFix locationWithCoordinates(const ZLVCoordinate& coordinate);
    static ZLVLocationFix atlanticOceanPosition() { return locationWithCoordinates(kOutsideCoordinate); }
    void startAdvertisingBeacon(const std::shared_ptr<ZLVMappedBeacon>& beacon, double durationSeconds);
    void advertiseBeacon(const std::shared_ptr<ZLVMappedBeacon>& beacon);
    void stopAdvertisingBeacon();
    void startAdvertisingCoreMotionWithDuration(double durationSeconds);
    void advertiseCoreMotion();
    void stopAdvertisingCoreMotion();
    void updateBeaconSilenceTimeInSeconds(float seconds);
    void updateGpsSilenceTimeInSeconds(float seconds);
    // Withdraw this object's override, when it wrote one; nothing otherwise.
    void restoreBeaconSilenceTimeInSeconds();
    void restoreGpsSilenceTimeInSeconds();

    // Location-services coordinator events, repeated to the debug listeners.
    void onCoreLocationDidEnterRegion(const ZLVRegion& region) override;
    void onCoreLocationDidExitRegion(const ZLVRegion& region) override;
    void onCoreLocationDidUpdateLocations(const std::vector<ZLVLocationFix>& locations) override;
    void onCoreLocationDidRangeBeacon(const ZLVBeacon& beacon, __ZLVTime::TimePoint timestamp) override;
    void onCoreLocationDidStartTrackingGpsLocationWithConfiguration(
        const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration) override;
    void onCoreLocationDidStartTrackingGpsRegionsWithConfiguration(
        const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration) override;

    void notifyDidRangeBeacon(const ZLVBeacon& beacon, __ZLVTime::TimePoint timestamp);
    void notifyDidUpdateLocations(const std::vector<ZLVLocationFix>& locations);
    void notifyDidEnterRegion(const ZLVRegion& region);
    void notifyDidExitRegion(const ZLVRegion& region);
    void notifyDidStartGpsLocationTracking(double accuracy);
    void notifyDidStartMonitoringGpsRegions(const std::unordered_set<ZLVRegion>& regions);
    // Each listener gets the circular regions the coordinator's location manager monitors now.
    void notifyCurrentMonitoredGpsRegions();

    std::shared_ptr<ZLVLocationDataSupplierInterface> locationDataSupplier() const {
        return _locationDataSupplier;
    }
    std::shared_ptr<ZLVSensorDataSupplierInterface> sensorDataSupplier() const { return _sensorDataSupplier; }
    std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator() const {
        return _coreLocationCoordinator;
    }
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager() const {
        return _configurationManager;
    }
    std::shared_ptr<ZLVDebugPositionSimulator> positionSimulator() const { return _positionSimulator; }
    // None while no sender of the kind was started since its last stop.
    std::shared_ptr<ZLVRunLoopTimer> beaconTimer() const;
    std::shared_ptr<ZLVRunLoopTimer> gpsTimer() const;
    std::shared_ptr<ZLVRunLoopTimer> coreMotionTimer() const;
    // The silence times of the global configuration at construction (seconds).
    float defaultBeaconSilenceTimeInSeconds() const { return _defaultBeaconSilenceTimeInSeconds; }
    float defaultGpsSilenceTimeInSeconds() const { return _defaultGpsSilenceTimeInSeconds; }
    std::shared_ptr<ZLVGpsLocationTrackingConfiguration> currentGpsConfig() const;
    // The platform accuracy last set or reported; 0 before either.
    double currentGpsAccuracy() const { return _currentGpsAccuracy.load(); }

private:
    enum class Sender { gps, beacon, motion };
    enum class SilenceTime { beacon, gps };

    ZelvorDebug(std::shared_ptr<ZLVLocationDataSupplierInterface> locationDataSupplier,
                std::shared_ptr<ZLVSensorDataSupplierInterface> sensorDataSupplier,
                std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator,
                std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                std::shared_ptr<ZLVDebugPositionSimulator> positionSimulator);

    std::shared_ptr<ZLVRunLoopTimer>& timerOf(Sender sender);
    // Starts `sender`'s timer: `sample` on every tick until more than `durationSeconds` have passed.
    void startSender(Sender sender, double periodSeconds, double durationSeconds,
                     std::function<void(ZelvorDebug& self)> sample);
    void stopSender(Sender sender);
    void overrideSilenceTime(SilenceTime kind, float seconds);
    void withdrawSilenceTime(SilenceTime kind);

    const std::shared_ptr<ZLVLocationDataSupplierInterface> _locationDataSupplier;
    const std::shared_ptr<ZLVSensorDataSupplierInterface> _sensorDataSupplier;
    const std::shared_ptr<ZLVCoreLocationCoordinator> _coreLocationCoordinator;
    const std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;
    const std::shared_ptr<ZLVDebugPositionSimulator> _positionSimulator;
    float _defaultBeaconSilenceTimeInSeconds = 0.0f;
    float _defaultGpsSilenceTimeInSeconds = 0.0f;
    std::atomic<double> _currentGpsAccuracy{0.0};

    mutable std::mutex _mutex; // guards everything below
    std::shared_ptr<ZLVRunLoopTimer> _gpsTimer;
    std::shared_ptr<ZLVRunLoopTimer> _beaconTimer;
    std::shared_ptr<ZLVRunLoopTimer> _coreMotionTimer;
    bool _beaconSilenceOverridden = false;
    bool _gpsSilenceOverridden = false;
    std::shared_ptr<ZLVGpsLocationTrackingConfiguration> _currentGpsConfig;
    std::function<std::shared_ptr<ZelvorMode>()> _runMode;
};
