#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVLocation.h"

// One beacon's health record, as the maintenance manager collects it and the backend receives it. The
// byte fields (unique name, firmware, transmit power) hold raw bytes, not text. A plain value.
struct __ZLVMaintenanceBeaconData {
    uint16_t major = 0;
    uint16_t minor = 0;
    std::string uniqueName; // bytes
    std::string firmware;   // bytes
    int32_t batteryLevel = ZLV::kUnset;
    int64_t timestamp = 0;                       // seconds since the epoch
    int32_t advertisementInterval = ZLV::kUnset; // ZLV::kUnset when unknown
    std::string txPower;                         // bytes
    __ZLVLocation location;                      // the beacon's own place
    __ZLVLocation detectedFrom;                  // where the device was when it saw the beacon
};
