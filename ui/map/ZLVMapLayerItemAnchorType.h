#pragma once

#include <cstdint>
#include <optional>

// Where a symbol's icon or text stands against its point. The raw values are the map's own anchor
// values, handed to it unchanged.
enum class ZLVMapLayerItemAnchorType : uint32_t {
    center = 0,
    left = 1,
    right = 2,
    top = 3,
    bottom = 4,
    topLeft = 5,
    topRight = 6,
    bottomLeft = 7,
    bottomRight = 8
};

// The anchor of a raw value; none outside 0 to 8.
inline std::optional<ZLVMapLayerItemAnchorType> ZLVMapLayerItemAnchorTypeFromRawValue(uint64_t rawValue) {
    if (rawValue > 8) {
        return std::nullopt;
    }
    return static_cast<ZLVMapLayerItemAnchorType>(rawValue);
}
