#pragma once

// Listener of the geofence manager: told of geofence entries and exits.
class __ZLVGeofenceManagerListener {
public:
    virtual ~__ZLVGeofenceManagerListener() = default;
};
