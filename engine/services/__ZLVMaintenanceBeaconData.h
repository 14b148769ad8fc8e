#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVLocation.h"

// One beacon's health record within one collection of the maintenance manager, as the backend receives
// it. The advertised fields (unique name, firmware, transmit power) hold raw bytes, not text; empty when
// the advertisement lacks them. A plain value.
struct __ZLVMaintenanceBeaconData {
    uint16_t major = 0;
    uint16_t minor = 0;
    std::string uniqueName; // bytes of "kZLVUniqueNameKey"
    std::string firmware;   // bytes of "kZLVFirmwareKey"
    std::string uuid;       // proximity UUID, 8-4-4-4-12 lower-case hexadecimal; not uploaded
    // Latest sighting: the first byte of "kZLVBatteryKey" as a signed number; ZLV::kUnset without one.
    int32_t batteryLevel = ZLV::kUnset;
    int64_t timestamp = 0; // latest sighting, milliseconds since the epoch
    // Shortest gap (milliseconds) between consecutive sightings, counting gaps of 49 ms or more;
    // ZLV::kUnset while there is none.
    int32_t advertisementInterval = ZLV::kUnset;
    std::string txPowerLevel;   // bytes of "kZLVTxPowerKey"
    __ZLVLocation location;     // the beacon's own place
    __ZLVLocation detectedFrom; // where the device was when it first heard the beacon in the collection
};
