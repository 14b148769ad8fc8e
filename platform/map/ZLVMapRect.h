#pragma once

#include "platform/map/ZLVMapPoint.h"

// A rectangle of a map view in points: its top-left corner and its size (never negative in the map's
// own answers; a caller's negative size is taken from the other corner).
struct ZLVMapRect {
    double x = 0;      // points
    double y = 0;      // points
    double width = 0;  // points
    double height = 0; // points

    double minX() const { return width < 0 ? x + width : x; }
    double maxX() const { return width < 0 ? x : x + width; }
    double minY() const { return height < 0 ? y + height : y; }
    double maxY() const { return height < 0 ? y : y + height; }
    // Edges included.
    bool contains(const ZLVMapPoint& point) const {
        return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
    }
    bool operator==(const ZLVMapRect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};
