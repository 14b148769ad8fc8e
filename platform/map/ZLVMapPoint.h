#pragma once

// A point of a map view in points: x to the right and y downwards from the view's top-left corner.
struct ZLVMapPoint {
    double x = 0; // points
    double y = 0; // points

    bool operator==(const ZLVMapPoint& other) const { return x == other.x && y == other.y; }
};
