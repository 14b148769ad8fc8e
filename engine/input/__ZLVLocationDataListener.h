#pragma once

#include "engine/services/__ZLVGeofenceServiceEvent.h"

// Listener of the location data supplier: beacon data, satellite fixes, region events and service states.
// Every callback has an empty default body: a listener overrides only the events it needs.
class __ZLVLocationDataListener {
public:
    virtual ~__ZLVLocationDataListener() = default;

    // One entry into or exit from a region that the platform's region monitoring reported.
    virtual void onLocationDataSupplierReceivedGeofenceEvent(const __ZLVGeofenceServiceEvent& event) {
        (void)event;
    }
};
