#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "api/ZLVAdvertiser.h"
#include "api/ZLVAppStateManagerDelegate.h"
#include "api/input/ZLVCoreLocationCoordinatorDelegate.h"
#include "platform/location/ZLVBeaconRegion.h"
#include "platform/location/ZLVLocationManager.h"

class ZLVAppStateManagerInterface;
class ZLVBeaconTrackingConfiguration;
class ZLVGpsLocationTrackingConfiguration;
class ZLVGpsRegionTrackingConfiguration;

// The one owner of the platform's location services (a ZLVLocationManager) in the public layer.
//
// Clients register tracking requests of three kinds (beacons, satellite locations, circular regions),
// each under an identifier of their own. The requests of one kind are merged (the configurations' class
// merges) into the active configuration of that kind, which the coordinator turns into settings and
// start and stop calls on its location manager, according to the application's state (foreground,
// background), the location authorisation and the system version. Platform events reach the listeners
// (ZLVCoreLocationCoordinatorDelegate) through the coordinator's listener set.
//
// REGIONS OF THE HOST APPLICATION ARE NEVER TOUCHED: the platform's monitored and ranged regions belong
// to the whole application, so the coordinator stops, starts ranging of, or stops ranging of only its
// own regions: beacon regions whose identifier contains kBeaconRegionPrefix (it names its regions
// "zelvor-beacon-" followed by the upper-case UUID) and circular regions that
// ZLVGeofenceServiceEvent::isZelvorGeofenceIdentifier accepts. This holds for the region callbacks too:
// an entry, exit or state of a host application's beacon region changes nothing.
//
// Threads: every command, tracking step and platform reconfiguration runs on the main thread
// (ZLVDispatchAsyncOnMainQueue: at once when the caller is on it). The registration commands check their
// arguments on the caller's thread first. Platform callbacks arrive on the main thread; app-state
// callbacks on the app-state facade's queue, whence the work moves to the main thread. The request maps
// and region sets are touched on the main thread only; the three active configurations are guarded by
// `_activeMutex`, so the queries may be called from any thread.
//
// The permission manager is reached through PermissionRequests, which the owner sets at construction:
// without them the coordinator asks for no permission.
class ZLVCoreLocationCoordinator : public ZLVAdvertiser<ZLVCoreLocationCoordinatorDelegate>,
                                   public ZLVLocationManagerDelegate,
                                   public ZLVAppStateManagerDelegate,
                                   public std::enable_shared_from_this<ZLVCoreLocationCoordinator> {
public:
    static constexpr const char* kBeaconRegionPrefix = "zelvor-beacon";
    // Monitoring beacon regions without the "always" authorisation works from this system version on.
    static constexpr const char* kMonitoringSinceVersion = "13";

    // What the coordinator asks of the permission manager: whether the user may be asked for each kind
    // of location authorisation, and the asking. A missing function answers no and asks nothing.
    struct PermissionRequests {
        std::function<bool()> shouldRequestAlways;
        std::function<bool()> shouldRequestWhenInUse;
        std::function<void()> requestAlways;
        std::function<void()> requestWhenInUse;
    };

    // Creates the location manager (without a delegate until start) and reads whether the application
    // declares the location background mode.
    static std::shared_ptr<ZLVCoreLocationCoordinator>
    initWithAppStateManager(std::shared_ptr<ZLVAppStateManagerInterface> appStateManager,
                            PermissionRequests permissionRequests = {});
    ~ZLVCoreLocationCoordinator() override;
    ZLVCoreLocationCoordinator(const ZLVCoreLocationCoordinator&) = delete;
    ZLVCoreLocationCoordinator& operator=(const ZLVCoreLocationCoordinator&) = delete;

    // Commands (see the .cpp for the steps).
    virtual void start();
    virtual void stop();
    void
    startBeaconTrackingConfiguration(const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration,
                                     const std::string& identifier);
    void stopBeaconTrackingConfigurationWithIdentifier(const std::string& identifier);
    void startGpsLocationTrackingConfiguration(
        const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration,
        const std::string& identifier);
    void stopGpsLocationTrackingConfigurationWithIdentifier(const std::string& identifier);
    // A second request under one identifier replaces the first.
    void startGpsRegionTrackingConfiguration(
        const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration,
        const std::string& identifier);
    void stopGpsRegionTrackingConfigurationWithIdentifier(const std::string& identifier);
    void restartBeaconTracking();
    void restartGpsLocationTracking();
    void restartGpsRegionTracking();
    // Asks for the authorisation the active configurations need, on the caller's thread.
    void requestAuthorization();

    // What the permission manager tells its listeners about the location-services switch.
    void permissionManagerDidUpdateLocationServicesState(bool enabled);

    // Queries; any thread.
    int32_t coreLocationStatus() const;
    bool hasLocationAuthorization() const;
    bool isTrackingBeacons() const;
    // The UUIDs of the active beacon configuration; none without one.
    std::shared_ptr<const std::unordered_set<__ZLVUuid>> monitoredBeaconUuids() const;
    bool isBackgroundTrackingEnabled() const;
    bool isBackgroundModeAndTrackingEnabled() const;
    bool hasActiveTrackingConfiguration() const;
    bool isBeaconTrackingEnabledForCurrentState() const;
    bool isGpsLocationTrackingEnabledForCurrentState() const;
    bool isGpsRegionTrackingEnabledForCurrentState() const;
    bool isUpdatingHeadingEnabledForCurrentConfiguration() const;
    bool isBeaconMonitoringAvailable() const;
    static bool isBeaconRegionFromZelvor(const ZLVRegion& region);
    static bool isGpsRegionFromZelvor(const ZLVRegion& region);
    // The name of the region the coordinator makes for `uuid`.
    static std::string beaconRegionIdentifier(const __ZLVUuid& uuid);

    bool isStarted() const;
    bool isTrackingGpsLocation() const;
    std::shared_ptr<ZLVBeaconTrackingConfiguration> activeBeaconTrackingConfiguration() const;
    std::shared_ptr<ZLVGpsLocationTrackingConfiguration> activeGpsLocationTrackingConfiguration() const;
    std::shared_ptr<ZLVGpsRegionTrackingConfiguration> activeGpsRegionTrackingConfiguration() const;
    // The coordinator's location manager (for the platform side's settings and for tests).
    const std::shared_ptr<ZLVLocationManager>& locationManager() const { return _locationManager; }

    // ZLVLocationManagerDelegate
    void locationManagerDidChangeAuthorizationStatus(ZLVLocationManager& manager, int32_t status) override;
    void locationManagerDidUpdateLocations(ZLVLocationManager& manager,
                                           const std::vector<ZLVLocationFix>& locations) override;
    void locationManagerDidUpdateHeading(ZLVLocationManager& manager, const ZLVHeading& heading) override;
    void locationManagerDidRangeBeacons(ZLVLocationManager& manager, const std::vector<ZLVBeacon>& beacons,
                                        const ZLVBeaconRegion& region) override;
    void locationManagerDidDetermineState(ZLVLocationManager& manager, int32_t state,
                                          const ZLVRegion& region) override;
    void locationManagerDidEnterRegion(ZLVLocationManager& manager, const ZLVRegion& region) override;
    void locationManagerDidExitRegion(ZLVLocationManager& manager, const ZLVRegion& region) override;
    void locationManagerDidStartMonitoringForRegion(ZLVLocationManager& manager,
                                                    const ZLVRegion& region) override;

    // ZLVAppStateManagerDelegate
    void onAppStateManagerChangedState(ZLVAppState state) override;

protected:
    // For a coordinator standing in for this one (start and stop are virtual).
    ZLVCoreLocationCoordinator(std::shared_ptr<ZLVAppStateManagerInterface> appStateManager,
                               PermissionRequests permissionRequests);

private:
    // Main thread.
    void startOnMain();
    void resetVariables();
    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();
    void updateBeaconTrackingWithConfiguration(
        const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration);
    void
    setBeaconRegionsForConfiguration(const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration);
    void updateBeaconTrackingState();
    void updateBeaconTrackingStateWithMonitoringAndRanging(bool enabled);
    void updateBeaconTrackingStateWithRangingOnly(bool enabled);
    void updateGpsLocationTrackingWithConfiguration(
        const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration);
    void updateGpsLocationTrackingState();
    void updateGpsRegionTrackingWithConfiguration();
    void updateGpsRegionTrackingState();
    void updateBackgroundSwitches();
    // Whether `state` lets a kind of tracking run: background needs the configuration's background wish
    // and "always"; foreground `foregroundAllowed`; any other state none, with its warning.
    bool isEnabledForState(bool backgroundWanted, bool foregroundAllowed) const;
    void startRanging(const ZLVBeaconRegion& region);
    void stopRanging(const ZLVBeaconRegion& region);

    void notifyDidStartBeaconTracking(const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration);
    void notifyDidStartGpsLocationTracking(
        const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration);
    void
    notifyDidStartGpsRegionsTracking(const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration);
    void notifyDidStopBeaconTracking(const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration);
    void notifyDidStopGpsLocationTracking(
        const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration);
    void
    notifyDidStopGpsRegionsTracking(const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration);

    const std::shared_ptr<ZLVAppStateManagerInterface> _appStateManager;
    const PermissionRequests _permissionRequests;
    const std::shared_ptr<ZLVLocationManager> _locationManager;
    const bool _isBackgroundModeEnabled; // the application declares the location background mode

    // Main thread only.
    std::map<std::string, std::shared_ptr<ZLVBeaconTrackingConfiguration>> _beaconTrackingConfigurations;
    std::map<std::string, std::shared_ptr<ZLVGpsLocationTrackingConfiguration>>
        _gpsLocationTrackingConfigurations;
    std::map<std::string, std::shared_ptr<ZLVGpsRegionTrackingConfiguration>>
        _gpsRegionTrackingConfigurations;
    std::vector<ZLVBeaconRegion> _beaconRegions; // one per UUID of the active beacon configuration
    std::unordered_set<ZLVRegion> _gpsRegions;   // those of the active region configuration

    mutable std::mutex _activeMutex; // guards the fields below; never held while calling out
    std::shared_ptr<ZLVBeaconTrackingConfiguration> _activeBeaconTrackingConfiguration;
    std::shared_ptr<ZLVGpsLocationTrackingConfiguration> _activeGpsLocationTrackingConfiguration;
    std::shared_ptr<ZLVGpsRegionTrackingConfiguration> _activeGpsRegionTrackingConfiguration;
    bool _isStarted = false;
    bool _isTrackingGpsLocation = false;
};
