#pragma once

#include <cstdint>

#include "engine/core/__ZLVUuid.h"

// One beacon heard by the platform's ranging. `rssi` is the received signal strength in dBm, 0 when the
// platform could not measure it; `accuracy` the platform's distance estimate in metres, negative when it
// has none. A plain value.
struct ZLVBeacon {
    __ZLVUuid proximityUUID;
    uint16_t major = 0;
    uint16_t minor = 0;
    int64_t rssi = 0;       // dBm
    double accuracy = -1.0; // metres; negative: unknown
};
