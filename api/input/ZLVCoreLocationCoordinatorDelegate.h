#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/__ZLVTime.h"
#include "platform/location/ZLVBeacon.h"
#include "platform/location/ZLVLocationFix.h"
#include "platform/location/ZLVRegion.h"

class ZLVBeaconTrackingConfiguration;
class ZLVGpsLocationTrackingConfiguration;
class ZLVGpsRegionTrackingConfiguration;

// What the location-services coordinator tells the parts of the library that listen to it. Every
// operation is optional (an empty default). Called through the coordinator's listener set: one task per
// listener on the platform's default-priority global queue, so on no fixed thread and in no fixed order
// across listeners.
class ZLVCoreLocationCoordinatorDelegate {
public:
    virtual ~ZLVCoreLocationCoordinatorDelegate() = default;

    virtual void onCoreLocationDidStartTrackingBeaconsWithConfiguration(
        const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration) {
        (void)configuration;
    }
    virtual void onCoreLocationDidStartTrackingGpsLocationWithConfiguration(
        const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration) {
        (void)configuration;
    }
    virtual void onCoreLocationDidStartTrackingGpsRegionsWithConfiguration(
        const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration) {
        (void)configuration;
    }
    // The configuration may be none (a withdrawal of the last request, a restart, a stop).
    virtual void onCoreLocationDidStopTrackingBeaconsWithConfiguration(
        const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration) {
        (void)configuration;
    }
    virtual void onCoreLocationDidStopTrackingGpsLocationWithConfiguration(
        const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration) {
        (void)configuration;
    }
    virtual void onCoreLocationDidStopTrackingGpsRegionsWithConfiguration(
        const std::shared_ptr<ZLVGpsRegionTrackingConfiguration>& configuration) {
        (void)configuration;
    }
    // One ranged beacon whose RSSI is valid (−127 < RSSI < 0), stamped with the engine's clock when the
    // coordinator received it.
    virtual void onCoreLocationDidRangeBeacon(const ZLVBeacon& beacon, __ZLVTime::TimePoint timestamp) {
        (void)beacon;
        (void)timestamp;
    }
    // A ranging round that heard no beacon.
    virtual void onCoreLocationDidRangeNoBeacons() {}
    // The magnetic heading in radians, in (−π, π].
    virtual void onCoreLocationDidUpdateCompassHeading(float heading) { (void)heading; }
    // A circular region entered or left.
    virtual void onCoreLocationDidEnterRegion(const ZLVRegion& region) { (void)region; }
    virtual void onCoreLocationDidExitRegion(const ZLVRegion& region) { (void)region; }
    // The fixes kept (those not near latitude 0, longitude 0), in order of arrival; possibly none.
    virtual void onCoreLocationDidUpdateLocations(const std::vector<ZLVLocationFix>& locations) {
        (void)locations;
    }
    // A ZLVLocationManager::AuthorizationStatus value.
    virtual void onCoreLocationDidChangeAuthorizationStatus(int32_t status) { (void)status; }
};
