#pragma once

#include <cstdint>

// How well the platform's world tracking follows the camera; the same numbers as the platform's own.
// Only Normal poses are used for positioning.
enum class __ZLVARTrackingState : int32_t {
    NotAvailable = 0,
    Limited = 1,
    Normal = 2,
};
