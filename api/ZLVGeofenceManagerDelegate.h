#pragma once

#include <memory>

class ZLVGeofenceEvent;

// What an application implements to hear of geofence entries and exits. The geofence manager facade holds
// each delegate weakly: an application keeps its delegate alive for as long as it wants to be told.
// Called on the process-wide queue "ZLVGlobalDispatchQueue", in the order the engine decided the events;
// changes of the geofence lists are not announced (ask again).
class ZLVGeofenceManagerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation { GeofenceManagerGeofenceEvent };

    virtual ~ZLVGeofenceManagerDelegate() = default;

    // Whether this delegate implements `operation`; asked before the event model is made for it. Default:
    // all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // One entry or exit. Optional: the default does nothing.
    virtual void onGeofenceManagerGeofenceEvent(const std::shared_ptr<ZLVGeofenceEvent>& event) {
        (void)event;
    }
};
