#pragma once

// One satellite fix of the platform's location updates: a point in WGS84 degrees, its horizontal
// accuracy in metres (negative when the point is not valid), when it was taken, in seconds since
// 1970-01-01 00:00:00 UTC, and the course of travel (negative when unknown). A plain value.
struct ZLVLocationFix {
    double latitude = 0;           // degrees
    double longitude = 0;          // degrees
    double horizontalAccuracy = 0; // metres
    double timestampSeconds = 0;   // since 1970, UTC
    double course = -1;            // degrees clockwise from true north; negative: unknown
};
