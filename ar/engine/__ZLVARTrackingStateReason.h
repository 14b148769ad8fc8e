#pragma once

#include <cstdint>

// Why world tracking is limited; the same numbers as the platform's own.
enum class __ZLVARTrackingStateReason : int32_t {
    None = 0,
    Initializing = 1,
    ExcessiveMotion = 2,
    InsufficientFeatures = 3,
    Relocalizing = 4,
};
