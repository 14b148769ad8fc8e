#pragma once

#include <cstdint>
#include <optional>

// When the map rebuilds the accessibility elements of the markers it shows: never (none), after each
// completed region change, or after each fully rendered frame.
enum class ZLVMapViewAccessibilityElementsRefreshRate : int64_t {
    none = 0,
    onRegionChange = 1,
    onRenderedFrame = 2
};

// The rate of a raw value; none outside 0 to 2.
inline std::optional<ZLVMapViewAccessibilityElementsRefreshRate>
ZLVMapViewAccessibilityElementsRefreshRateFromRawValue(int64_t raw) {
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<ZLVMapViewAccessibilityElementsRefreshRate>(raw);
}
