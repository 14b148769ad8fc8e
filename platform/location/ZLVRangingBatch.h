#pragma once

#include <vector>

#include "platform/location/ZLVBeacon.h"

// What the platform's ranging hears in one round: every beacon heard, of any UUID, due `seconds` after
// ranging began. The location manager stand-in plays a list of them while a beacon region is ranged
// (ZLVLocationManager::setRangingBatches). A plain value.
struct ZLVRangingBatch {
    double seconds = 0; // after ranging began
    std::vector<ZLVBeacon> beacons;
};
