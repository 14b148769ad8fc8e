#pragma once

#include <cstdint>

// Whether the augmented-reality session runs: Started when the application starts it, Stopped when it
// pauses it.
enum class __ZLVARControllerState : int32_t {
    Stopped = 0,
    Started = 1,
};
