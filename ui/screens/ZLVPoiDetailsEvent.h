#pragma once

#include <cstdint>
#include <optional>

// What the user did on the point-of-interest details screen, as the screen reports it to its listeners
// by raw value. The library's screen sends only action (the "Directions" or "Navigate" button) and
// dismiss (the close button); 0, 3 and 4 are kept for a host's own screen and the map widget ignores
// them.
enum class ZLVPoiDetailsEvent : int64_t { none = 0, action = 1, dismiss = 2, reserved3 = 3, reserved4 = 4 };

// None for a raw value outside 0 to 4, which is no event.
inline std::optional<ZLVPoiDetailsEvent> ZLVPoiDetailsEventFromValue(int64_t value) {
    if (value < 0 || value > 4) {
        return std::nullopt;
    }
    return static_cast<ZLVPoiDetailsEvent>(value);
}
