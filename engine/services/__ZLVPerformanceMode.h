#pragma once

#include <cstdint>
#include <string>

// How hard the engine works: the app-state manager picks the mode from the battery level or the
// configuration.
enum class __ZLVPerformanceMode : int32_t {
    Unknown = 0,
    HighPerformance = 1,
    BatterySaving = 2,
};

// "HighPerformance", "BatterySaving", and "Unknown" for every other value.
std::string __ZLVPerformanceModeToString(__ZLVPerformanceMode mode);
// The mode a text names, ignoring letter case; any other text (the empty one too) logs a warning and
// gives Unknown.
__ZLVPerformanceMode __ZLVPerformanceModeFromString(const std::string& text);
