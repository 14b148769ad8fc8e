#pragma once

#include <cstdint>

// Which portals a route may use. Any other value acts like All.
enum class __ZLVPathfindingMode : int32_t {
    All = 0,         // every portal
    Comfortable = 1, // only portals marked comfortable
    Accessible = 2,  // only portals marked accessible
};
