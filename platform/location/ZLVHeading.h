#pragma once

// One compass reading of the platform's heading updates, in degrees clockwise from north in [0, 360):
// from magnetic north, and from true north (negative when the platform could not tell), with how far
// the true heading may be off (degrees; negative when unknown) and when it was taken. A plain value.
struct ZLVHeading {
    double magneticHeading = 0;  // degrees
    double trueHeading = -1;     // degrees; negative: unknown
    double headingAccuracy = -1; // degrees; negative: unknown
    double timestampSeconds = 0; // since 1970, UTC
};
