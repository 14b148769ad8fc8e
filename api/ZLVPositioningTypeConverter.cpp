#include "api/ZLVPositioningTypeConverter.h"

#include <algorithm>
#include <array>

namespace {

// The values each enumeration defines besides 0, the same on both sides.
constexpr std::array<int32_t, 7> typeConverterGpsAccuracyModes{1, 2, 3, 4, 5, 6, 7};
constexpr std::array<int32_t, 5> typeConverterActivityTypes{1, 2, 3, 4, 5};

template <size_t Size>
int32_t typeConverterKeptOrZero(const std::array<int32_t, Size>& table, int32_t value) {
    return std::find(table.begin(), table.end(), value) != table.end() ? value : 0;
}

} // namespace

int32_t ZLVPositioningTypeConverter::gpsAccuracyModeFromMultiplatformGpsAccuracyMode(int32_t mode) {
    return typeConverterKeptOrZero(typeConverterGpsAccuracyModes, mode);
}

int32_t ZLVPositioningTypeConverter::multiplatformGpsAccuracyModeFromGpsAccuracyMode(int32_t mode) {
    return typeConverterKeptOrZero(typeConverterGpsAccuracyModes, mode);
}

int32_t ZLVPositioningTypeConverter::activityTypeFromMultiplatformActivityType(int32_t type) {
    return typeConverterKeptOrZero(typeConverterActivityTypes, type);
}

int32_t ZLVPositioningTypeConverter::multiplatformActivityTypeFromActivityType(int32_t type) {
    return typeConverterKeptOrZero(typeConverterActivityTypes, type);
}
