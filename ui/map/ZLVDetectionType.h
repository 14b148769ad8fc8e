#pragma once

#include <cstdint>

// What a detection on the map is of.
enum class ZLVDetectionType : int64_t { site = 0, building = 1 };
