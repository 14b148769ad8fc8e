#pragma once

#include <cstdint>
#include <optional>

// The kind of an application's custom map layer, by the raw values applications store.
enum class ZLVMapLayerType : int32_t { symbol = 0, fillExtrusion = 1, fill = 2, circle = 3, line = 4 };

// The kind of a raw value; none outside 0 to 4.
inline std::optional<ZLVMapLayerType> ZLVMapLayerTypeFromRawValue(int64_t rawValue) {
    if (rawValue < 0 || rawValue > 4) {
        return std::nullopt;
    }
    return static_cast<ZLVMapLayerType>(rawValue);
}
