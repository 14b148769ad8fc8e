#pragma once

#include <cstdint>

// Between the engine's numbers for the GPS accuracy mode and the activity type (its position-manager
// configuration values) and the public ZLVGpsAccuracyMode and ZLVActivityType: the numbers both define
// are kept, every other one becomes 0. Pure functions.
class ZLVPositioningTypeConverter {
public:
    ZLVPositioningTypeConverter() = delete;

    static int32_t gpsAccuracyModeFromMultiplatformGpsAccuracyMode(int32_t mode);
    static int32_t multiplatformGpsAccuracyModeFromGpsAccuracyMode(int32_t mode);
    static int32_t activityTypeFromMultiplatformActivityType(int32_t type);
    static int32_t multiplatformActivityTypeFromActivityType(int32_t type);
};
