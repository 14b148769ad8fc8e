#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/ZLVConfigurationManagerDelegate.h"
#include "api/input/ZLVCoreBluetoothCoordinatorDelegate.h"
#include "api/input/ZLVCoreLocationCoordinatorDelegate.h"
#include "api/input/ZLVLocationDataSupplierDelegate.h"
#include "api/input/ZLVLocationDataSupplierInterface.h"
#include "api/input/__ZLVLocationDataListenerWrapper.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "engine/input/__ZLVRawBeaconData.h"

class __ZLVLocationDataSupplier;
class __ZLVLocationDataSupplierWrapper;
class ZLVBeaconTrackingConfiguration;
class ZLVConfigurationManagerInterface;
class ZLVCoreBluetoothCoordinator;
class ZLVCoreLocationCoordinator;
class ZLVGpsLocationTrackingConfiguration;
class ZLVGpsRegionTrackingConfiguration;

// The public layer's location input: stands between the platform coordinators (location services,
// Bluetooth) and the engine's location data supplier.
// - Each ranged beacon, and each reading an application or the debug tools hand in, becomes a raw
//   reading that the engine supplier checks, decodes and publishes before the call returns.
// - Satellite fixes (the last of each batch, when valid) and crossings of circular regions are handed to
//   the engine supplier for publication.
// - The location authorisation and the Bluetooth state are folded into one positioning service state
//   (computeAggregatedServiceStateWithCBState), published to the engine on every platform report.
// - The configuration decides which trackings the location-services coordinator runs on its behalf,
//   each under its own identifier below: beacon ranging (UUIDs of the SDK section), satellite updates
//   and region monitoring (the regions the engine's geofence manager registers).
// The engine drives it through the __ZLVLocationDataSupplierWrapper it registers there: start when the
// engine supplier gets its first listener, stop after the last one leaves.
//
// Threads: start, stop, the region registration, the satellite and region operations and every
// coordinator and configuration callback do their work on the main thread, in the order they were
// posted (ZLVDispatchAsyncOnMainQueue: at once when already on it). A beacon reading is fed to the
// engine on the main thread too: at once when handed in there, else posted there, since the UUID map is
// touched on the main thread only, without a lock. Listeners are added and removed from any thread
// (the wrapper set's own mutex); the stored states are atomic. Must be owned by a shared pointer
// (initWithCpp makes one).
class ZLVLocationDataSupplier : public ZLVLocationDataSupplierInterface,
                                public ZLVCoreLocationCoordinatorDelegate,
                                public ZLVCoreBluetoothCoordinatorDelegate,
                                public ZLVConfigurationManagerDelegate,
                                public std::enable_shared_from_this<ZLVLocationDataSupplier> {
public:
    static constexpr const char* kBeaconTrackingIdentifier = "ZLVLocationDataSupplierBeaconTrackingConfig";
    static constexpr const char* kGpsLocationTrackingIdentifier =
        "ZLVLocationDataSupplierGpsLocationTrackingConfig";
    static constexpr const char* kGpsRegionTrackingIdentifier =
        "ZLVLocationDataSupplierGpsRegionTrackingConfig";

    // Keys of the reading's advertisement map: read from the platform's advertisement, and written.
    static constexpr const char* kServiceDataKey = "kCBAdvDataServiceData";
    static constexpr const char* kTxPowerLevelKey = "kCBAdvDataTxPowerLevel";
    static constexpr const char* kUniqueNameKey = "kZLVUniqueNameKey"; // service data characters 0 to 3
    static constexpr const char* kFirmwareKey = "kZLVFirmwareKey";     // characters 4 and 5
    static constexpr const char* kBatteryKey = "kZLVBatteryKey";       // character 6
    static constexpr const char* kTxPowerKey = "kZLVTxPowerKey";       // the transmit power's text

    // Registers the bridge with `cpp` (held weakly there); starts nothing. Any argument but `cpp` may be
    // empty: what is missing is then not listened to or not configured.
    static std::shared_ptr<ZLVLocationDataSupplier>
    initWithCpp(std::shared_ptr<__ZLVLocationDataSupplier> cpp,
                std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                std::shared_ptr<ZLVCoreBluetoothCoordinator> coreBluetoothCoordinator,
                std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator);
    ~ZLVLocationDataSupplier() override;
    ZLVLocationDataSupplier(const ZLVLocationDataSupplier&) = delete;
    ZLVLocationDataSupplier& operator=(const ZLVLocationDataSupplier&) = delete;

    // ZLVLocationDataSupplierInterface
    // Listens to both coordinators, applies the configuration's trackings, takes both stored states
    // (publishing none) and listens to the configuration.
    void start() override;
    // Stops listening, stops all three trackings and forgets the UUID map and the regions.
    void stop() override;
    void addListener(const std::shared_ptr<ZLVLocationDataSupplierDelegate>& listener) override;
    void removeListener(const std::shared_ptr<ZLVLocationDataSupplierDelegate>& listener) override;
    void
    registerToGeofenceEvents(const std::vector<std::shared_ptr<ZLVGeofenceServiceEvent>>& events) override;
    void processAndAdvertiseBeaconDataFromSource(
        uint64_t source, uint16_t major, uint16_t minor, int64_t rssi, const std::optional<__ZLVUuid>& uuid,
        const std::optional<ZLVAdvertisementData>& advertisementData) override;
    void processAndAdvertiseGpsLocations(const std::vector<ZLVLocationFix>& locations) override;
    void processAndAdvertiseEnterEventForRegion(const ZLVCircularRegion& region) override;
    void processAndAdvertiseExitEventForRegion(const ZLVCircularRegion& region) override;
    ZLVPositioningServiceState serviceState() const override;

    // The positioning service state of a Bluetooth state (0 unknown, 1 resetting, 2 unsupported,
    // 3 unauthorised, 4 powered off, 5 powered on) and a location authorisation status (0 not
    // determined, 1 restricted, 2 denied, 3 always, 4 when in use). Refused location permission wins;
    // then the Bluetooth state decides, except that an unknown or resetting adapter leaves "not
    // determined" as it is. Never 5.
    static ZLVPositioningServiceState computeAggregatedServiceStateWithCBState(int64_t cbState,
                                                                               int32_t clState);

    // The advertisement map of a reading made from the platform's advertisement (see the keys above):
    // the service data's first value, when it is exactly 7 ASCII characters, becomes the unique name,
    // firmware and battery texts; the transmit power its text; every other entry its text form. The
    // service data and transmit power entries themselves are left out.
    static __ZLVRawBeaconData::AdvertisementData
    advertisementMapFromAdvertisementData(const std::optional<ZLVAdvertisementData>& advertisementData);

    // Main thread only.
    void updateLocationServices();
    void restartBeaconTracking();
    void stopBeaconTracking();
    void restartGpsLocationTracking();
    void stopGpsLocationTracking();
    void restartGpsRegionTracking();
    void stopGpsRegionTracking();
    void resetVariables();
    std::shared_ptr<ZLVBeaconTrackingConfiguration> getBeaconTrackingConfiguration() const;
    std::shared_ptr<ZLVGpsLocationTrackingConfiguration> getGpsLocationTrackingConfiguration() const;
    // None without regions.
    std::shared_ptr<ZLVGpsRegionTrackingConfiguration> getGpsRegionTrackingConfiguration() const;

    // ZLVCoreBluetoothCoordinatorDelegate
    void onCoreBluetoothDidUpdateState(int64_t state) override;
    // ZLVCoreLocationCoordinatorDelegate
    void onCoreLocationDidRangeBeacon(const ZLVBeacon& beacon, __ZLVTime::TimePoint timestamp) override;
    void onCoreLocationDidChangeAuthorizationStatus(int32_t status) override;
    void onCoreLocationDidEnterRegion(const ZLVRegion& region) override;
    void onCoreLocationDidExitRegion(const ZLVRegion& region) override;
    void onCoreLocationDidUpdateLocations(const std::vector<ZLVLocationFix>& locations) override;
    // ZLVConfigurationManagerDelegate
    void onConfigurationManagerChangedConfiguration() override;

    int64_t coreBluetoothState() const { return _coreBluetoothState.load(); }
    int32_t coreLocationState() const { return _coreLocationState.load(); }
    std::shared_ptr<__ZLVLocationDataSupplier> cpp() const { return _cpp; }
    // Main thread only.
    const std::unordered_map<std::string, __ZLVUuid>& majorMinorUuidMap() const { return _majorMinorUuidMap; }
    const std::shared_ptr<ZLVBeaconTrackingConfiguration>& beaconConfiguration() const {
        return _beaconConfiguration;
    }
    const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& gpsLocationConfiguration() const {
        return _gpsLocationConfiguration;
    }
    const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& gpsRegionConfiguration() const {
        return _gpsRegionConfiguration;
    }
    const std::vector<ZLVCircularRegion>& gpsRegions() const { return _gpsRegions; }

private:
    ZLVLocationDataSupplier(std::shared_ptr<__ZLVLocationDataSupplier> cpp,
                            std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                            std::shared_ptr<ZLVCoreBluetoothCoordinator> coreBluetoothCoordinator,
                            std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator);

    // Main thread only: the reading's UUID map step and the feed.
    void feedBeaconData(uint64_t source, uint16_t major, uint16_t minor, int64_t rssi,
                        const std::optional<__ZLVUuid>& uuid,
                        const std::optional<ZLVAdvertisementData>& advertisementData);
    // Main thread only: publishes the folded state of the two stored states.
    void advertiseServiceState();
    void advertiseRegionEvent(const ZLVCircularRegion& region, int32_t type);

    std::shared_ptr<__ZLVLocationDataSupplierWrapper> _bridge;
    const std::shared_ptr<__ZLVLocationDataSupplier> _cpp;
    ZLVListenerWrapperSet<ZLVLocationDataSupplierDelegate, __ZLVLocationDataListenerWrapper>
        _listenerWrappers;
    std::atomic<int32_t> _coreLocationState{0};
    // The last UUID seen with each major and minor, keyed "<major>:<minor>"; main thread only.
    std::unordered_map<std::string, __ZLVUuid> _majorMinorUuidMap;
    std::atomic<int64_t> _coreBluetoothState{0};
    const std::shared_ptr<ZLVCoreBluetoothCoordinator> _coreBluetoothCoordinator;
    const std::shared_ptr<ZLVCoreLocationCoordinator> _coreLocationCoordinator;
    const std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;
    // The trackings registered with the location-services coordinator, and the regions; main thread only.
    std::shared_ptr<ZLVBeaconTrackingConfiguration> _beaconConfiguration;
    std::shared_ptr<ZLVGpsLocationTrackingConfiguration> _gpsLocationConfiguration;
    std::shared_ptr<ZLVGpsRegionTrackingConfiguration> _gpsRegionConfiguration;
    std::vector<ZLVCircularRegion> _gpsRegions; // one per identifier
};
