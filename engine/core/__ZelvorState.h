#pragma once

#include <cstdint>

// The engine root's state. The numbers have gaps (no 2, no -1) and are passed on to the application as
// they are; negative values are failures that accept new parameters and a new start.
enum class __ZelvorState : int32_t {
    Off = 0,
    Configuring = 1,
    Registering = 3,
    Running = 4,
    FailedRegistration = -2,
    NoInternet = -3,
};

namespace ZLV {
// "Off", "Configuring", "Registering", "Running", "FailedRegistration", "NoInternet"; "Unknown" for any
// other value.
const char* stateToString(__ZelvorState state);
} // namespace ZLV
