#pragma once

#include "engine/core/ZLVUnset.h"

#include <cmath>

// What the motion source knows of the frame in which it gives the device's attitude. That frame's z axis
// is vertical (up) in every case. Its x axis is arbitrary (fixed while updates run) unless the platform
// references it to north with the magnetometer; then xAxisDirection says where it points, in radians
// counter-clockwise from east (0 for an East-North-Up frame, pi/2 for a frame whose x axis points north),
// and headingAccuracy how far a heading read in that frame may be off (radians, one standard deviation;
// magnetic north, disturbances by the building and the declination all fall inside it). A plain value.
struct __ZLVAttitudeReference {
    double xAxisDirection = ZLV::kUnsetReal;
    double headingAccuracy = ZLV::kUnsetReal;

    // Whether the frame is referenced to north (a finite, set direction).
    bool isNorthReferenced() const {
        return xAxisDirection != ZLV::kUnsetReal && std::isfinite(xAxisDirection);
    }
};
