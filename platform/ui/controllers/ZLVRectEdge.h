#pragma once

#include <cstdint>

// Edges of a rectangle: bits of the platform's mask (a view controller's edges for extended layout).
struct ZLVRectEdge {
    static constexpr uint64_t none = 0;
    static constexpr uint64_t top = 1 << 0;
    static constexpr uint64_t left = 1 << 1;
    static constexpr uint64_t bottom = 1 << 2;
    static constexpr uint64_t right = 1 << 3;
    static constexpr uint64_t all = top | left | bottom | right;
};
