#pragma once

#include <cstdint>

#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/services/__ZLVGeofenceEventType.h"

// One circular region as the platform's region monitoring sees it: a crossing the platform reported,
// or a region the engine asks it to monitor. A plain record; its fields are set and read directly.
struct __ZLVGeofenceServiceEvent {
    __ZLVUuid identifier;                                        // the geofence the region stands for
    __ZLVGeoCircle geoCircle;                                    // centre in degrees, radius in metres
    __ZLVGeofenceEventType type = __ZLVGeofenceEventType::Enter; // the direction of a reported crossing
    int64_t timestamp = 0; // seconds since the epoch of the reported crossing

    // Equal identifiers, circles and types; the time is not compared.
    bool operator==(const __ZLVGeofenceServiceEvent& other) const {
        return identifier == other.identifier && geoCircle == other.geoCircle && type == other.type;
    }
};
