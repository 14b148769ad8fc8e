#pragma once

#include "engine/input/__ZLVPositioningServiceState.h"

class __ZLVBeaconData;
class __ZLVGpsLocation;
struct __ZLVGeofenceServiceEvent;

// Listener of the location data supplier: decoded beacon readings, service states, satellite fixes and
// region events. Each callback does nothing by default; a listener overrides what it needs.
class __ZLVLocationDataListener {
public:
    virtual ~__ZLVLocationDataListener() = default;

    virtual void onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) {
        (void)beaconData;
    }
    virtual void onLocationDataSupplierChangedServiceState(__ZLVPositioningServiceState state) {
        (void)state;
    }
    virtual void onLocationDataSupplierReceivedGpsLocation(const __ZLVGpsLocation& location) {
        (void)location;
    }
    virtual void onLocationDataSupplierReceivedGeofenceEvent(const __ZLVGeofenceServiceEvent& event) {
        (void)event;
    }
};
