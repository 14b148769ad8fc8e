#pragma once

#include <memory>

#include "api/ZLVPositioningTypes.h"

class ZLVBeaconData;
class ZLVGeofenceServiceEvent;

// What an application implements to hear the location input the engine's location data supplier
// publishes: decoded beacon readings, changes of the positioning service state and region crossings.
// Satellite fixes never reach an application. The public location data supplier holds each delegate
// weakly: an application keeps its delegate alive for as long as it wants to be told. Called on the
// process-wide queue "ZLVGlobalDispatchQueue", not on the main thread.
class ZLVLocationDataSupplierDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation { MeasuredBeaconData, ChangedServiceState, ReceivedGeofenceEvent };

    virtual ~ZLVLocationDataSupplierDelegate() = default;

    // Whether this delegate implements `operation`; asked before anything is built for it, so a delegate
    // that answers false costs no conversion. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // Every operation is optional: the defaults do nothing.
    // One beacon reading, decoded with the site's beacon codec into the beacon's location.
    virtual void onLocationDataSupplierMeasuredBeaconData(const std::shared_ptr<ZLVBeaconData>& beaconData) {
        (void)beaconData;
    }
    // The state of the location permission and Bluetooth, on every change the platform reports (also
    // when the folded state stays the same).
    virtual void onLocationDataSupplierChangedServiceState(ZLVPositioningServiceState state) { (void)state; }
    // An entry into or an exit from one of the library's regions.
    virtual void
    onLocationDataSupplierReceivedGeofenceEvent(const std::shared_ptr<ZLVGeofenceServiceEvent>& event) {
        (void)event;
    }
};
