#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/__ZLVUuid.h"

// The identity of one beacon: major, minor and UUID. Two readings with the same major and minor but
// different UUIDs are different beacons. The key of every cache kept per beacon.
struct __ZLVBeaconIdentity {
    uint16_t major = 0;
    uint16_t minor = 0;
    __ZLVUuid uuid;

    bool operator==(const __ZLVBeaconIdentity& other) const {
        return major == other.major && minor == other.minor && uuid == other.uuid;
    }

    // The common hash-combine step (h ^= v + 0x9e3779b9 + (h << 6) + (h >> 2), 64-bit, wrapping)
    // applied to major, minor and the UUID's own hash, in that order, from 0.
    uint64_t hash() const {
        constexpr uint64_t kGolden = 0x9e3779b9u;
        uint64_t h = 0;
        for (const uint64_t value : {uint64_t{major}, uint64_t{minor}, uuid.hash()}) {
            h ^= value + kGolden + (h << 6) + (h >> 2);
        }
        return h;
    }
};

template <> struct std::hash<__ZLVBeaconIdentity> {
    size_t operator()(const __ZLVBeaconIdentity& identity) const noexcept {
        return static_cast<size_t>(identity.hash());
    }
};
