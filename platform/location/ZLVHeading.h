#pragma once

// One compass reading of the platform's heading updates, in degrees clockwise from north in [0, 360):
// from magnetic north, and from true north (negative when the platform could not tell). A plain value.
struct ZLVHeading {
    double magneticHeading = 0; // degrees
    double trueHeading = -1;    // degrees; negative: unknown
};
