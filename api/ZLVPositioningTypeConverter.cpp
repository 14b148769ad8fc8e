/*
 * Filters GPS accuracy modes and activity types on their way between engine and public side by
 * looking each number up in a list. Both directions share one list per enumeration, because the
 * numbers are equal on both sides.
 */
#include "api/ZLVPositioningTypeConverter.h"

#include "api/ZLVEnumerationTable.h"

#include <array>

namespace {

// The values each enumeration defines besides 0, the same on both sides.
constexpr std::array<int32_t, 7> typeConverterGpsAccuracyModes{1, 2, 3, 4, 5, 6, 7};
constexpr std::array<int32_t, 5> typeConverterActivityTypes{1, 2, 3, 4, 5};

} // namespace

int32_t ZLVPositioningTypeConverter::gpsAccuracyModeFromMultiplatformGpsAccuracyMode(int32_t mode) {
    return ZLVEnumerationTable::keptOr(typeConverterGpsAccuracyModes, mode, 0);
}

int32_t ZLVPositioningTypeConverter::multiplatformGpsAccuracyModeFromGpsAccuracyMode(int32_t mode) {
    return ZLVEnumerationTable::keptOr(typeConverterGpsAccuracyModes, mode, 0);
}

int32_t ZLVPositioningTypeConverter::activityTypeFromMultiplatformActivityType(int32_t type) {
    // 6 is no activity type and gives 0, although the same 6 is kept as an accuracy mode.
    return ZLVEnumerationTable::keptOr(typeConverterActivityTypes, type, 0);
}

int32_t ZLVPositioningTypeConverter::multiplatformActivityTypeFromActivityType(int32_t type) {
    return ZLVEnumerationTable::keptOr(typeConverterActivityTypes, type, 0);
}
