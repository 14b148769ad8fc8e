#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/__ZLVGeofenceEventType.h"

class __ZLVGeofence;

// One reported entry or exit of a geofence. A value, copied between queues.
class __ZLVGeofenceEvent {
public:
    __ZLVGeofenceEvent(const std::shared_ptr<__ZLVGeofence>& geofence, __ZLVGeofenceEventType type,
                       int64_t timestamp)
        : _geofence(geofence), _type(type), _timestamp(timestamp) {}

    std::shared_ptr<__ZLVGeofence> getGeofence() const { return _geofence; }
    __ZLVGeofenceEventType getType() const { return _type; }
    // Seconds since the epoch of the observation that caused the event.
    int64_t getTimestamp() const { return _timestamp; }

    // The same type for the very same geofence object; the time is not compared.
    bool operator==(const __ZLVGeofenceEvent& other) const {
        return _type == other._type && _geofence == other._geofence;
    }

    // {__ZLVGeofenceEvent: geofence=<geofence text or null>, type=Enter, timestamp=1000, }
    std::string toString() const;

private:
    std::shared_ptr<__ZLVGeofence> _geofence;
    __ZLVGeofenceEventType _type;
    int64_t _timestamp;
};
