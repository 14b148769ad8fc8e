#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

// Public and engine enumerations cross through one table per enumeration, listing the values both sides
// define: a listed value passes unchanged, any other becomes the enumeration's fallback.
struct ZLVEnumerationTable {
    template <typename Value, typename Listed, std::size_t Size>
    static constexpr Value keptOr(const std::array<Listed, Size>& listed, Value value, Value fallback) {
        return std::find(listed.begin(), listed.end(), value) != listed.end() ? value : fallback;
    }
};
