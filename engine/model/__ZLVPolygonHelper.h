#pragma once

#include "engine/model/__ZLVPoint.h"

#include <vector>

// Stateless operations on polygon rings. Every polygon of the engine follows one convention, with x
// east and y north: outer rings counter-clockwise (non-negative signed area), holes clockwise.
class __ZLVPolygonHelper {
public:
    // Shoelace signed area in square metres, positive for a counter-clockwise ring; 0 for fewer than
    // three points. A repeated closing point adds nothing.
    static double getSignedArea(const std::vector<__ZLVPoint>& ring);
    // Signed area at least 0: degenerate rings count as counter-clockwise.
    static bool isCounterClockwise(const std::vector<__ZLVPoint>& ring) { return getSignedArea(ring) >= 0; }
};
