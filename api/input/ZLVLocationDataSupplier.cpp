/*
 * Stands between the platform's Bluetooth and location coordinators and the positioning engine.
 * Platform callbacks move to the main queue, are converted to engine types there and are passed to
 * the engine object; in the other direction, start, stop, geofence registration and configuration
 * changes set up or withdraw three trackings on the location coordinator. The UUID map, the
 * geofence list and the current tracking configurations are used from those main-queue tasks,
 * which is what keeps them consistent without a lock. The latest Bluetooth and location states are
 * stored separately and combined whenever the service state is asked for. Engine, coordinators and
 * configuration manager may each be null, and the work that needs a missing one is skipped.
 */
#include "api/input/ZLVLocationDataSupplier.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVLogger.h"
#include "api/ZLVMainQueueDispatch.h"
#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/ZLVPositionManagerConfiguration.h"
#include "api/ZLVSdkConfiguration.h"
#include "api/input/ZLVBeaconTrackingConfiguration.h"
#include "api/input/ZLVCoreBluetoothCoordinator.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVGpsLocationTrackingConfiguration.h"
#include "api/input/ZLVGpsRegionTrackingConfiguration.h"
#include "api/input/__ZLVLocationDataSupplierWrapper.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/model/ZLVCoordinate.h"
#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeofenceServiceEvent.h"
#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVGpsLocation.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

// The position-manager section of the global configuration; none without a configuration manager.
std::shared_ptr<ZLVPositionManagerConfiguration>
locationSupplierPositionSection(const std::shared_ptr<ZLVConfigurationManagerInterface>& manager) {
    // A missing manager and a manager without a global configuration both end as null, so callers
    // handle a single case and apply their own defaults.
    const auto global = manager ? manager->globalConfiguration() : nullptr;
    return global ? global->positionManagerConfiguration() : nullptr;
}

// Null under the same conditions as the position section; a null result leaves beacon tracking
// without UUIDs.
std::shared_ptr<ZLVSdkConfiguration>
locationSupplierSdkSection(const std::shared_ptr<ZLVConfigurationManagerInterface>& manager) {
    const auto global = manager ? manager->globalConfiguration() : nullptr;
    return global ? global->sdkConfiguration() : nullptr;
}

// The service data's first value as a text, when every byte is ASCII.
std::optional<std::string> locationSupplierServiceDataText(const ZLVAdvertisementValue& value) {
    const auto* serviceData = value.serviceData();
    if (!serviceData || serviceData->empty()) {
        return std::nullopt;
    }
    const auto& bytes = serviceData->front().second;
    // One byte above 0x7F rejects the whole value, since the caller cuts the text by position and
    // needs one character per byte.
    if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte > 0x7F; })) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

// An NSInteger-wide signal strength as the reading's 32-bit one; an out-of-range value stays out of
// the valid range rather than wrapping into it.
int32_t locationSupplierRssi(int64_t rssi) {
    // A bare cast would turn 4294967236 into a plausible −60; the clamp gives 2147483647 instead.
    return static_cast<int32_t>(
        std::clamp<int64_t>(rssi, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

std::shared_ptr<ZLVLocationDataSupplier>
ZLVLocationDataSupplier::initWithCpp(std::shared_ptr<__ZLVLocationDataSupplier> cpp,
                                     std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                                     std::shared_ptr<ZLVCoreBluetoothCoordinator> coreBluetoothCoordinator,
                                     std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator) {
    // Built in two steps because the bridge needs a shared pointer to the supplier, which does not
    // exist until the constructor has finished.
    std::shared_ptr<ZLVLocationDataSupplier> supplier(
        new ZLVLocationDataSupplier(std::move(cpp), std::move(configurationManager),
                                    std::move(coreBluetoothCoordinator), std::move(coreLocationCoordinator)));
    supplier->_bridge = std::make_shared<__ZLVLocationDataSupplierWrapper>(supplier);
    // The engine receives the bridge rather than the supplier, and only once the supplier is fully
    // built.
    if (supplier->_cpp) {
        supplier->_cpp->setNativeSupplier(supplier->_bridge);
    }
    return supplier;
}

ZLVLocationDataSupplier::ZLVLocationDataSupplier(
    std::shared_ptr<__ZLVLocationDataSupplier> cpp,
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
    std::shared_ptr<ZLVCoreBluetoothCoordinator> coreBluetoothCoordinator,
    std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator)
    : _cpp(std::move(cpp)), _coreBluetoothCoordinator(std::move(coreBluetoothCoordinator)),
      _coreLocationCoordinator(std::move(coreLocationCoordinator)),
      _configurationManager(std::move(configurationManager)) {}

ZLVLocationDataSupplier::~ZLVLocationDataSupplier() = default;

// ---- Engine commands ------------------------------------------------------------------------------

void ZLVLocationDataSupplier::start() {
    // The captured pointer keeps the supplier alive until the task has run. It also means start
    // may be called only on an object already owned by a shared pointer.
    ZLVDispatchAsyncOnMainQueue([self = shared_from_this()] {
        if (self->_coreBluetoothCoordinator) {
            self->_coreBluetoothCoordinator->addListener(self);
        }
        if (self->_coreLocationCoordinator) {
            self->_coreLocationCoordinator->addListener(self);
        }
        self->updateLocationServices();
        // The states are stored here but not advertised; the engine hears of them with the next
        // state callback. A missing coordinator counts as 0, and with both at 0 the combined state
        // is NotDetermined.
        self->_coreBluetoothState.store(
            self->_coreBluetoothCoordinator ? self->_coreBluetoothCoordinator->coreBluetoothState() : 0);
        self->_coreLocationState.store(
            self->_coreLocationCoordinator ? self->_coreLocationCoordinator->coreLocationStatus() : 0);
        // The trackings above were set up from the configuration as it is now; from here on a
        // change callback runs updateLocationServices again and replaces them.
        if (self->_configurationManager) {
            self->_configurationManager->addListener(self);
        }
    });
}

void ZLVLocationDataSupplier::stop() {
    // Held strongly: the trackings must be withdrawn from the coordinator even when the owner lets go
    // of this supplier meanwhile.
    ZLVDispatchAsyncOnMainQueue([self = shared_from_this()] {
        // Listeners go first, then the trackings, and the collected data last.
        if (self->_coreBluetoothCoordinator) {
            self->_coreBluetoothCoordinator->removeListener(self);
        }
        if (self->_coreLocationCoordinator) {
            self->_coreLocationCoordinator->removeListener(self);
        }
        if (self->_configurationManager) {
            self->_configurationManager->removeListener(self);
        }
        self->stopBeaconTracking();
        self->stopGpsLocationTracking();
        self->stopGpsRegionTracking();
        // A later start begins without geofences until registerToGeofenceEvents supplies them
        // again.
        self->resetVariables();
    });
}

void ZLVLocationDataSupplier::resetVariables() {
    // The stored Bluetooth and location states are left alone, so serviceState keeps answering
    // from the last known values after a stop.
    _majorMinorUuidMap.clear();
    _gpsRegions.clear();
}

// ---- Listeners --------------------------------------------------------------------------------------

void ZLVLocationDataSupplier::addListener(const std::shared_ptr<ZLVLocationDataSupplierDelegate>& listener) {
    // Without an engine there is nothing to attach a wrapper to, and the listener is not
    // remembered for later.
    if (!_cpp) {
        return;
    }
    // A false result means that this listener already has a wrapper, so adding it twice does not
    // make it hear each event twice.
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_PUBLIC_LOG_INFO("%@", "Listener already added, will not attempt to add again");
    }
}

void ZLVLocationDataSupplier::removeListener(
    const std::shared_ptr<ZLVLocationDataSupplierDelegate>& listener) {
    if (_cpp) {
        _listenerWrappers.remove(*_cpp, listener);
    }
}

// ---- Beacon readings --------------------------------------------------------------------------------

void ZLVLocationDataSupplier::processAndAdvertiseBeaconDataFromSource(
    uint64_t source, uint16_t major, uint16_t minor, int64_t rssi, const std::optional<__ZLVUuid>& uuid,
    const std::optional<ZLVAdvertisementData>& advertisementData) {
    // The UUID map belongs to the main thread, where stop empties it; a reading handed in elsewhere moves
    // there (and one handed in there is fed before this call returns).
    ZLVDispatchAsyncOnMainQueue(
        [self = shared_from_this(), source, major, minor, rssi, uuid, advertisementData] {
            self->feedBeaconData(source, major, minor, rssi, uuid, advertisementData);
        });
}

void ZLVLocationDataSupplier::feedBeaconData(uint64_t source, uint16_t major, uint16_t minor, int64_t rssi,
                                             const std::optional<__ZLVUuid>& uuid,
                                             const std::optional<ZLVAdvertisementData>& advertisementData) {
    // The longest key, "65535:65535", takes 11 characters and a terminator, so 16 bytes are
    // enough. The colon keeps 1:23 and 12:3 apart.
    char keyText[16];
    std::snprintf(keyText, sizeof(keyText), "%d:%d", static_cast<int>(major), static_cast<int>(minor));
    const std::string key(keyText);

    std::optional<__ZLVUuid> readingUuid = uuid;
    // Readings with a UUID teach the map and readings without one consult it. After a reading of
    // 1:23 with a UUID, a later reading of 1:23 without one is fed under that same UUID.
    if (uuid) {
        // try_emplace leaves an existing entry untouched, so a failed insert together with a
        // different stored UUID reveals two beacons sharing major and minor.
        const auto [stored, inserted] = _majorMinorUuidMap.try_emplace(key, *uuid);
        if (!inserted && stored->second != *uuid) {
            ZLV_PUBLIC_LOG_WARNING(
                "%@", "Found a beacon with same major/minor, different UUID. Updating UUID map anyway.");
            // The latest UUID wins, so later readings without a UUID are attributed to the beacon
            // identified most recently.
            stored->second = *uuid;
        }
    } else if (const auto stored = _majorMinorUuidMap.find(key); stored != _majorMinorUuidMap.end()) {
        readingUuid = stored->second;
    }
    // Without any UUID the reading carries the nil identifier (with the parser's warning on an empty
    // text) and the engine drops it as invalid.
    const __ZLVUuid identifier = readingUuid ? *readingUuid : __ZLVUuid::fromString("");
    // Source 1 is ranging by the location service; every other number is treated as Bluetooth.
    const __ZLVBeaconSource engineSource =
        source == 1 ? __ZLVBeaconSource::CoreLocation : __ZLVBeaconSource::CoreBluetooth;
    // Tested after the map update, so the pairing is learned even when there is no engine to feed.
    if (!_cpp) {
        return;
    }
    _cpp->feedBeaconData(
        __ZLVRawBeaconData(engineSource, major, minor, identifier, locationSupplierRssi(rssi),
                           advertisementMapFromAdvertisementData(advertisementData), __ZLVTime::now()));
}

__ZLVRawBeaconData::AdvertisementData ZLVLocationDataSupplier::advertisementMapFromAdvertisementData(
    const std::optional<ZLVAdvertisementData>& advertisementData) {
    __ZLVRawBeaconData::AdvertisementData map;
    // Ranged beacons come this way: they carry no advertisement, and the engine gets an empty map.
    if (!advertisementData) {
        return map;
    }
    for (const auto& [key, value] : *advertisementData) {
        if (key == kServiceDataKey) {
            const auto text = locationSupplierServiceDataText(value);
            // The seven characters are cut by position: "Ab3x427" becomes the name "Ab3x", the
            // firmware "42" and the battery "7". A text of another length, or one that is not
            // ASCII, adds nothing to the map, and the raw service data is not passed on either.
            if (text && text->size() == 7) {
                map[kUniqueNameKey] = text->substr(0, 4);
                map[kFirmwareKey] = text->substr(4, 2);
                map[kBatteryKey] = text->substr(6, 1);
            }
        } else if (key == kTxPowerLevelKey) {
            // Stored under the engine's own key instead of the platform's.
            map[kTxPowerKey] = value.description();
        } else {
            // Other entries keep the platform's key, with the value as text.
            map[key] = value.description();
        }
    }
    return map;
}

void ZLVLocationDataSupplier::onCoreLocationDidRangeBeacon(const ZLVBeacon& beacon,
                                                           __ZLVTime::TimePoint timestamp) {
    // The reading is stamped when it is fed, not with the ranging time.
    (void)timestamp;
    ZLVDispatchAsyncOnMainQueue([self = shared_from_this(), beacon] {
        // This call dispatches once more, but as it already runs on the main queue the reading is
        // fed before it returns.
        self->processAndAdvertiseBeaconDataFromSource(1, beacon.major, beacon.minor, beacon.rssi,
                                                      beacon.proximityUUID, std::nullopt);
    });
}

// ---- Satellite fixes and regions -------------------------------------------------------------------

void ZLVLocationDataSupplier::processAndAdvertiseGpsLocations(const std::vector<ZLVLocationFix>& locations) {
    if (locations.empty()) {
        return;
    }
    // The platform delivers a batch oldest first, so the last element is the newest fix; the
    // earlier ones are not forwarded. Copying that one element also spares the task the whole
    // vector, and the empty check above keeps back() valid.
    ZLVDispatchAsyncOnMainQueue([self = shared_from_this(), last = locations.back()] {
        // The fix keeps its own time, converted from Unix seconds, unlike beacon readings, which
        // are stamped on feeding.
        const __ZLVGpsLocation location(
            ZLVMultiplatformPositioningHelper::chronoTimestampFromUnixTimestamp(last.timestampSeconds),
            last.latitude, last.longitude, last.horizontalAccuracy);
        // The platform marks a fix it could not make with a negative accuracy: never published.
        if (self->_cpp && location.isValid()) {
            self->_cpp->advertiseGpsLocation(location);
        }
    });
}

void ZLVLocationDataSupplier::onCoreLocationDidUpdateLocations(const std::vector<ZLVLocationFix>& locations) {
    processAndAdvertiseGpsLocations(locations);
}

void ZLVLocationDataSupplier::processAndAdvertiseEnterEventForRegion(const ZLVCircularRegion& region) {
    // Type 0 marks an entry and type 1 an exit. The region is copied into the task because the
    // caller's reference may be gone when it runs.
    ZLVDispatchAsyncOnMainQueue(
        [self = shared_from_this(), region] { self->advertiseRegionEvent(region, 0); });
}

void ZLVLocationDataSupplier::processAndAdvertiseExitEventForRegion(const ZLVCircularRegion& region) {
    ZLVDispatchAsyncOnMainQueue(
        [self = shared_from_this(), region] { self->advertiseRegionEvent(region, 1); });
}

void ZLVLocationDataSupplier::advertiseRegionEvent(const ZLVCircularRegion& region, int32_t type) {
    const auto event = ZLVGeofenceServiceEvent::initWithCircularRegion(&region, type);
    if (_cpp) {
        // If no event can be made from the region, the engine still receives one,
        // default-constructed.
        _cpp->advertiseGeofenceEvent(event ? event->cpp() : __ZLVGeofenceServiceEvent{});
    }
}

void ZLVLocationDataSupplier::onCoreLocationDidEnterRegion(const ZLVRegion& region) {
    // Regions without a circular form are ignored, as the geofence event is built from a circle.
    if (const auto* circular = region.circular()) {
        processAndAdvertiseEnterEventForRegion(*circular);
    }
}

void ZLVLocationDataSupplier::onCoreLocationDidExitRegion(const ZLVRegion& region) {
    // The same filter as on entry, so exits are reported for the same kind of region.
    if (const auto* circular = region.circular()) {
        processAndAdvertiseExitEventForRegion(*circular);
    }
}

void ZLVLocationDataSupplier::registerToGeofenceEvents(
    const std::vector<std::shared_ptr<ZLVGeofenceServiceEvent>>& events) {
    ZLVDispatchAsyncOnMainQueue([self = shared_from_this(), events] {
        // The new list replaces the old one completely. An empty list therefore removes every
        // geofence, and the restart below then withdraws the tracking without starting another.
        self->_gpsRegions.clear();
        for (const auto& event : events) {
            const auto circle = event ? event->geoCircle() : nullptr;
            const auto center = circle ? circle->center() : nullptr;
            // An event that is null, has no circle or has a circle without a centre is skipped;
            // the rest of the list is still used.
            if (!center) {
                continue;
            }
            const ZLVCoordinate coordinate = center->coordinate();
            ZLVCircularRegion region{event->getZelvorGeofenceIdentifier(), coordinate.latitude,
                                     coordinate.longitude, circle->radius()};
            // A set of regions as the platform tells them apart: by identifier.
            auto same = std::find_if(
                self->_gpsRegions.begin(), self->_gpsRegions.end(),
                [&](const ZLVCircularRegion& kept) { return kept.identifier == region.identifier; });
            // The first event with an identifier is kept and later ones are dropped: two events
            // under one identifier with radii 50 and 80 leave the region of 50.
            if (same == self->_gpsRegions.end()) {
                self->_gpsRegions.push_back(std::move(region));
            }
        }
        // Runs after the loop, so the coordinator gets the full list in one request instead of one
        // per region.
        self->restartGpsRegionTracking();
    });
}

// ---- Service state ----------------------------------------------------------------------------------

ZLVPositioningServiceState
ZLVLocationDataSupplier::computeAggregatedServiceStateWithCBState(int64_t cbState, int32_t clState) {
    // The location status sets a first result and the Bluetooth state then refines it. A location
    // status outside 0 to 4 leaves the starting value, Unknown.
    ZLVPositioningServiceState state = ZLVPositioningServiceStateUnknown;
    switch (clState) {
    case 1:
    case 2:
        state = ZLVPositioningServiceStateNotAuthorized;
        break;
    case 3:
    case 4:
        state = ZLVPositioningServiceStateReady;
        break;
    case 0:
        state = ZLVPositioningServiceStateNotDetermined;
        break;
    default:
        break;
    }
    ZLV_PUBLIC_LOG_VERBOSE("After CL check - %d", static_cast<int>(state));
    // Missing location permission outranks Bluetooth. Without this return, clState 2 with cbState
    // 5 would come out as Ready in the switch below.
    if (clState == 1 || clState == 2) {
        ZLV_PUBLIC_LOG_VERBOSE("%@", "CL state error, won't continue with CB state check");
        return ZLVPositioningServiceStateNotAuthorized;
    }
    // States 2 to 5 replace the location result: clState 3 alone means Ready, but together with
    // cbState 4 it becomes BluetoothOff.
    switch (cbState) {
    case 0:
    case 1:
        // While Bluetooth has no definite state, a granted location status is not enough for
        // Ready: clState 3 with cbState 0 gives Unknown. With clState 0 the more telling
        // NotDetermined is kept.
        if (clState != 0) {
            state = ZLVPositioningServiceStateUnknown;
        }
        break;
    case 2:
        state = ZLVPositioningServiceStateBluetoothUnsupported;
        break;
    case 3:
        state = ZLVPositioningServiceStateNotAuthorized;
        break;
    case 4:
        state = ZLVPositioningServiceStateBluetoothOff;
        break;
    case 5:
        state = ZLVPositioningServiceStateReady;
        break;
    // An unlisted Bluetooth state keeps the location result, so clState 3 with cbState 9 stays
    // Ready.
    default:
        break;
    }
    ZLV_PUBLIC_LOG_VERBOSE("After CB check - %d", static_cast<int>(state));
    return state;
}

ZLVPositioningServiceState ZLVLocationDataSupplier::serviceState() const {
    // Computed afresh from the two stored states on each call; no combined value is kept that
    // could go stale.
    return computeAggregatedServiceStateWithCBState(_coreBluetoothState.load(), _coreLocationState.load());
}

void ZLVLocationDataSupplier::advertiseServiceState() {
    if (_cpp) {
        // The combined state is converted to the engine's own enumeration before it is handed
        // over.
        _cpp->advertiseServiceState(
            ZLVMultiplatformPositioningHelper::
                multiplatformPositioningServiceStateFromPositioningServiceState(serviceState()));
    }
}

void ZLVLocationDataSupplier::onCoreBluetoothDidUpdateState(int64_t state) {
    ZLVDispatchAsyncOnMainQueue([self = shared_from_this(), state] {
        // The store has to come first, because advertiseServiceState reads the stored values back;
        // in the other order the engine would be told the previous state.
        self->_coreBluetoothState.store(state);
        self->advertiseServiceState();
    });
}

void ZLVLocationDataSupplier::onCoreLocationDidChangeAuthorizationStatus(int32_t status) {
    ZLVDispatchAsyncOnMainQueue([self = shared_from_this(), status] {
        // Stored before advertising for the same reason. The engine gets the combination with the
        // last Bluetooth state, not the location status alone.
        self->_coreLocationState.store(status);
        self->advertiseServiceState();
    });
}

// ---- Configuration and trackings ---------------------------------------------------------------------

void ZLVLocationDataSupplier::onConfigurationManagerChangedConfiguration() {
    // The callback does not say what changed, so all three trackings are set up again.
    ZLVDispatchAsyncOnMainQueue([self = shared_from_this()] { self->updateLocationServices(); });
}

void ZLVLocationDataSupplier::updateLocationServices() {
    const auto position = locationSupplierPositionSection(_configurationManager);
    // Without a position section location counts as enabled, and the getters below then supply
    // their defaults.
    if (!position || position->isCoreLocationEnabled()) {
        restartBeaconTracking();
        restartGpsLocationTracking();
        restartGpsRegionTracking();
    } else {
        stopBeaconTracking();
        stopGpsLocationTracking();
        stopGpsRegionTracking();
    }
}

std::shared_ptr<ZLVBeaconTrackingConfiguration>
ZLVLocationDataSupplier::getBeaconTrackingConfiguration() const {
    // The UUIDs come from the SDK section and the background switch from the position section. If
    // either is missing, its part falls back by itself: no UUIDs, or no background tracking.
    const auto sdk = locationSupplierSdkSection(_configurationManager);
    const auto position = locationSupplierPositionSection(_configurationManager);
    return ZLVBeaconTrackingConfiguration::initWithUuids(sdk ? sdk->uuids() : std::unordered_set<__ZLVUuid>{},
                                                         position &&
                                                             position->isBackgroundPositioningEnabled());
}

std::shared_ptr<ZLVGpsLocationTrackingConfiguration>
ZLVLocationDataSupplier::getGpsLocationTrackingConfiguration() const {
    const auto position = locationSupplierPositionSection(_configurationManager);
    if (!position) {
        // Defaults without a position section: automotive navigation (2), no distance filter (−1),
        // best accuracy in the foreground (2), hundred metres in the background (4), tracking in
        // the foreground only, pausing allowed.
        return ZLVGpsLocationTrackingConfiguration::initWithActivityType(2, -1.0, 2, 4, true, false, true);
    }
    // Pausing is fixed to true here as well; the configuration has no say in it.
    return ZLVGpsLocationTrackingConfiguration::initWithActivityType(
        position->activityType(), static_cast<double>(position->gpsDistanceFilter()),
        position->gpsAccuracyModeInForeground(), position->gpsAccuracyModeInBackground(),
        position->isGpsTrackingEnabledInForeground(), position->isGpsTrackingEnabledInBackground(), true);
}

std::shared_ptr<ZLVGpsRegionTrackingConfiguration>
ZLVLocationDataSupplier::getGpsRegionTrackingConfiguration() const {
    // Null tells restartGpsRegionTracking that there is nothing to monitor.
    if (_gpsRegions.empty()) {
        return nullptr;
    }
    const auto position = locationSupplierPositionSection(_configurationManager);
    // The fallbacks match those for GPS locations: foreground on, background off.
    return ZLVGpsRegionTrackingConfiguration::initWithGpsRegions(
        _gpsRegions, position ? position->isGpsTrackingEnabledInForeground() : true,
        position && position->isGpsTrackingEnabledInBackground());
}

void ZLVLocationDataSupplier::restartBeaconTracking() {
    // The identifier is the same for every start, so the previous request is withdrawn before a
    // new one is made under it.
    stopBeaconTracking();
    _beaconConfiguration = getBeaconTrackingConfiguration();
    // Started even without UUIDs: the coordinator then ranges nothing.
    if (_coreLocationCoordinator) {
        _coreLocationCoordinator->startBeaconTrackingConfiguration(_beaconConfiguration,
                                                                   kBeaconTrackingIdentifier);
    }
}

void ZLVLocationDataSupplier::stopBeaconTracking() {
    // A null configuration means that no tracking was set up since the last stop, so the
    // coordinator is not called.
    if (!_beaconConfiguration) {
        return;
    }
    if (_coreLocationCoordinator) {
        _coreLocationCoordinator->stopBeaconTrackingConfigurationWithIdentifier(kBeaconTrackingIdentifier);
    }
    // Cleared so that a second stop returns at the check above.
    _beaconConfiguration = nullptr;
}

void ZLVLocationDataSupplier::restartGpsLocationTracking() {
    stopGpsLocationTracking();
    _gpsLocationConfiguration = getGpsLocationTrackingConfiguration();
    // With both switches off nothing is started, but the configuration is still kept, so the next
    // stop does call the coordinator.
    if (_coreLocationCoordinator && (_gpsLocationConfiguration->isForegroundTrackingEnabled() ||
                                     _gpsLocationConfiguration->isBackgroundTrackingEnabled())) {
        _coreLocationCoordinator->startGpsLocationTrackingConfiguration(_gpsLocationConfiguration,
                                                                        kGpsLocationTrackingIdentifier);
    }
}

void ZLVLocationDataSupplier::stopGpsLocationTracking() {
    if (!_gpsLocationConfiguration) {
        return;
    }
    if (_coreLocationCoordinator) {
        _coreLocationCoordinator->stopGpsLocationTrackingConfigurationWithIdentifier(
            kGpsLocationTrackingIdentifier);
    }
    // Null again marks the tracking as withdrawn for the check at the top.
    _gpsLocationConfiguration = nullptr;
}

void ZLVLocationDataSupplier::restartGpsRegionTracking() {
    stopGpsRegionTracking();
    _gpsRegionConfiguration = getGpsRegionTrackingConfiguration();
    // The null test must stand before the switches are read, since the configuration is null
    // whenever there are no geofences.
    if (_coreLocationCoordinator && _gpsRegionConfiguration &&
        (_gpsRegionConfiguration->isForegroundTrackingEnabled() ||
         _gpsRegionConfiguration->isBackgroundTrackingEnabled())) {
        _coreLocationCoordinator->startGpsRegionTrackingConfiguration(_gpsRegionConfiguration,
                                                                      kGpsRegionTrackingIdentifier);
    }
}

void ZLVLocationDataSupplier::stopGpsRegionTracking() {
    // Unlike the other two stops, this one does not look at the stored configuration first: the
    // coordinator is told to stop even when no region tracking was set up.
    if (_coreLocationCoordinator) {
        _coreLocationCoordinator->stopGpsRegionTrackingConfigurationWithIdentifier(
            kGpsRegionTrackingIdentifier);
    }
    _gpsRegionConfiguration = nullptr;
}
