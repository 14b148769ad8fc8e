#pragma once

#include <cstdint>

// The state of the positioning inputs as the platform layer folds the location authorisation and the
// Bluetooth state into one code. Passed through the engine unchanged; 5 is never produced.
enum class __ZLVPositioningServiceState : int32_t {
    Unknown = 0,                 // not yet known
    PermissionRefused = 1,       // location restricted or denied, or Bluetooth unauthorised
    BluetoothOff = 2,            // Bluetooth powered off
    BluetoothUnsupported = 3,    // Bluetooth unsupported
    PermissionNotDetermined = 4, // the location permission was not asked for yet
    Available = 6,               // both inputs usable
};
