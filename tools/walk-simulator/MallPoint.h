#pragma once

#include <cstdint>

namespace walk_simulator {

// A place in the sample mall as a program names it: WGS 84 degrees and the level's number (the mall's
// levels are -1 to 4; it has no level 0). A plain value.
struct MallPoint {
    double latitude = 0.0;  // degrees
    double longitude = 0.0; // degrees
    int32_t level = 0;
    // Of a route's point only: a lift's door. A level change that starts or ends at a lift's door is a
    // ride (a wait at the door, then the cabin); any other level change is a flight of stairs.
    bool lift = false;
};

} // namespace walk_simulator
