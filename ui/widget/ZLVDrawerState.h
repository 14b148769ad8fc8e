#pragma once

#include <cstdint>
#include <optional>

// Where the drawer's top edge rests: out of sight below the host view (closed), the collapsed height
// above its bottom, or the expanded height above it. The values are stored and configured as integers.
enum class ZLVDrawerState : int64_t { closed = 0, collapsed = 1, expanded = 2 };

// None for a value outside 0 to 2, which is not a state.
inline std::optional<ZLVDrawerState> ZLVDrawerStateFromValue(int64_t value) {
    if (value < 0 || value > 2) {
        return std::nullopt;
    }
    return static_cast<ZLVDrawerState>(value);
}
