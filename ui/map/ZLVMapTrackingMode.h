#pragma once

#include <cstdint>
#include <optional>

// How the map follows the user: not at all, the location, the location turning with the compass
// heading, or along the route while path finding runs. Public; compares and hashes by value.
enum class ZLVMapTrackingMode : int64_t {
    noTracking = 0,
    locationTracking = 1,
    locationTrackingWithRotation = 2,
    pathTracking = 3
};

// The mode of a raw value; none outside 0 to 3.
inline std::optional<ZLVMapTrackingMode> ZLVMapTrackingModeFromRawValue(int64_t raw) {
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<ZLVMapTrackingMode>(raw);
}
