#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "api/model/ZLVModelHash.h"

class __ZLVGeofenceEvent;
class ZLVGeofence;

// The direction of a geofence crossing, for the application and the platform's region monitoring alike.
enum ZLVGeofenceEventType : int32_t {
    ZLVGeofenceEventTypeEnter = 0,
    ZLVGeofenceEventTypeExit = 1,
};

// The application's immutable view of one entry into or exit from a geofence, as the engine's geofence
// manager decided it. Every accessor reads the engine record anew.
//
// Two events are equal when their geofences are equal (ZLVGeofence's rule) and their types are equal; the
// time is not compared. The hash follows that equality.
class ZLVGeofenceEvent {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeofenceEvent>
    initWithGeofenceEvent(const std::shared_ptr<__ZLVGeofenceEvent>& event);

    // ZLVGeofenceEventTypeEnter for the engine's entry, ZLVGeofenceEventTypeExit for every other value.
    int32_t type() const;
    // A new view of the event's geofence on every call; none when the record holds no geofence.
    std::shared_ptr<ZLVGeofence> geofence() const;
    // The time of the observation that caused the event, seconds since 1970-01-01 00:00:00 UTC.
    double date() const;

    bool isEqual(const ZLVGeofenceEvent& other) const;
    size_t hash() const;
    // "ZLVGeofenceEvent: geofence (<geofence description>) || type (<type>)".
    std::string description() const;

private:
    explicit ZLVGeofenceEvent(std::shared_ptr<__ZLVGeofenceEvent> event);

    const std::shared_ptr<__ZLVGeofenceEvent> _geofenceEvent;
};

inline bool operator==(const ZLVGeofenceEvent& first, const ZLVGeofenceEvent& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVGeofenceEvent);
