#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace ZLV {

// `x` truncated toward zero and clamped to the range of `Int`; nullopt for NaN. Converting a NaN,
// an infinity or an out-of-range double with a plain cast is undefined behaviour.
template <std::integral Int> std::optional<Int> truncateToInteger(double x) {
    if (std::isnan(x)) {
        return std::nullopt;
    }
    // Both bounds are powers of two (or zero), so they are exact doubles.
    constexpr double lower = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double upperExclusive = (static_cast<double>(std::numeric_limits<Int>::max() / 2) + 1.0) * 2.0;
    const double t = std::trunc(x);
    if (t >= upperExclusive) {
        return std::numeric_limits<Int>::max();
    }
    if (t < lower) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(t);
}

} // namespace ZLV
