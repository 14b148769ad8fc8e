#pragma once

#include "engine/services/__ZLVGeofenceEvent.h"

// Listener of the geofence manager. Every callback has an empty default body: a listener overrides only
// the events it needs.
class __ZLVGeofenceManagerListener {
public:
    virtual ~__ZLVGeofenceManagerListener() = default;

    // One entry or exit (a copy per listener).
    virtual void onGeofenceManagerGeofenceEvent(const __ZLVGeofenceEvent& event) { (void)event; }
    // New regions were handed to the platform's region monitoring.
    virtual void onGeofenceManagerUpdatedGeofences() {}
    // The set of entered geofences changed.
    virtual void onGeofenceManagerChangedGeofenceStates() {}
};
