#pragma once

#include <string>

// A circular region of the platform's region monitoring: a name chosen by whoever registers it, a centre
// in WGS84 degrees and a radius in metres. The platform reports entries into and exits from the regions
// it monitors by handing back the region that was crossed. A plain value; nothing is checked.
struct ZLVCircularRegion {
    std::string identifier;
    double latitude = 0;  // degrees
    double longitude = 0; // degrees
    double radius = 0;    // metres
};
