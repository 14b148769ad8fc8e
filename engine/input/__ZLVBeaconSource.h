#pragma once

#include <cstdint>

// Which platform input produced a beacon reading. Stored as a signed 32-bit number; values outside the
// list can arrive and print as "N/A". The platform layer produces only CoreLocation (ranging) and
// CoreBluetooth (any other input).
enum class __ZLVBeaconSource : int32_t {
    CoreBluetooth = 0,
    CoreLocation = 1,
    Android = 2,
    Simulation = 3,
};

namespace ZLV {

// "CoreBluetooth", "CoreLocation", "Android", "Simulation", or "N/A" for any other value.
const char* beaconSourceName(__ZLVBeaconSource source);

} // namespace ZLV
