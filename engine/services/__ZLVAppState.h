#pragma once

#include <cstdint>

// The engine's view of the host application's life-cycle state.
enum class __ZLVAppState : int32_t {
    Unknown = 0,
    Launching = 1,
    Foreground = 2,
    Background = 3,
    Other = 4,
};
