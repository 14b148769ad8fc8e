#pragma once

// The size of a map view in points.
struct ZLVMapSize {
    double width = 0;  // points
    double height = 0; // points

    bool operator==(const ZLVMapSize& other) const { return width == other.width && height == other.height; }
};
