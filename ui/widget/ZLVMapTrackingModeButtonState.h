#pragma once

#include <cstdint>

// The five faces of the tracking-mode button.
enum class ZLVMapTrackingModeButtonState : int64_t {
    notAvailable = 0,
    noTracking = 1,
    locationTracking = 2,
    locationTrackingWithRotation = 3,
    pathTracking = 4,
};
