#pragma once

#include <cstdint>
#include <optional>

// What the user did on a row of the search results. Only rowSelected is sent by the library's screens;
// rowActionTapped is kept for a host's own search screen, and the map widget ignores it.
enum class ZLVSearchResultRowViewEvent : int64_t { rowSelected = 0, rowActionTapped = 1 };

// None for a raw value other than 0 and 1, which is no event.
inline std::optional<ZLVSearchResultRowViewEvent> ZLVSearchResultRowViewEventFromValue(int64_t value) {
    if (value < 0 || value > 1) {
        return std::nullopt;
    }
    return static_cast<ZLVSearchResultRowViewEvent>(value);
}
