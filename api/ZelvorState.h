#pragma once

#include <cstdint>

// The library's state as the application sees it: the engine root's state, number for number. The
// numbers have gaps (no 2, no -1); the negative ones are failures after which a new start is accepted.
enum ZelvorState : int32_t {
    ZelvorStateOff = 0,
    ZelvorStateConfiguring = 1,
    ZelvorStateRegistering = 3,
    ZelvorStateRunning = 4,
    ZelvorStateFailedRegistration = -2,
    ZelvorStateNoInternet = -3,
};

// "Zelvor Off", "Zelvor Configuring", "Zelvor Registering", "Zelvor Running", "Zelvor Failed
// Registration", "Zelvor Failed No Internet"; "Zelvor State Unknown" for any other value. The texts are
// constants: the caller neither owns nor frees them.
const char* ZLVZelvorStateToString(ZelvorState state);
