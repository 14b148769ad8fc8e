#pragma once

#include <cstdint>
#include <string>

// The direction of a geofence crossing.
enum class __ZLVGeofenceEventType : int32_t {
    Enter = 0,
    Exit = 1,
};

// "Enter", "Exit"; "N/A" for any other number.
std::string __ZLVGeofenceEventTypeToString(__ZLVGeofenceEventType type);
