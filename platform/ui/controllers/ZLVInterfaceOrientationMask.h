#pragma once

#include <cstdint>

// The interface orientations a view controller supports: bits of the platform's mask.
struct ZLVInterfaceOrientationMask {
    static constexpr uint64_t portrait = 1 << 1;
    static constexpr uint64_t portraitUpsideDown = 1 << 2;
    static constexpr uint64_t landscapeRight = 1 << 3;
    static constexpr uint64_t landscapeLeft = 1 << 4;
    static constexpr uint64_t landscape = landscapeLeft | landscapeRight;
    static constexpr uint64_t all = portrait | portraitUpsideDown | landscape;
    static constexpr uint64_t allButUpsideDown = portrait | landscape;
};
