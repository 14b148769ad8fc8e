#pragma once

#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygon.h"

#include <vector>

class __ZLVGeoPoint;
class __ZLVGeoPolygon;

// Stateless operations on polygon rings. Every polygon of the engine follows one convention, with x
// east and y north: outer rings counter-clockwise (non-negative signed area), holes clockwise.
class __ZLVPolygonHelper {
public:
    // Shoelace signed area in square metres, positive for a counter-clockwise ring; 0 for fewer than
    // three points. A repeated closing point adds nothing.
    static double getSignedArea(const std::vector<__ZLVPoint>& ring);
    // Signed area at least 0: degenerate rings count as counter-clockwise.
    static bool isCounterClockwise(const std::vector<__ZLVPoint>& ring) { return getSignedArea(ring) >= 0; }

    // Signed area in square metres of a geographic ring projected into the east-north plane about
    // `reference`, or about the ring's first point when the reference is not valid; 0 for fewer than
    // three points and, with a warning, when neither origin is valid.
    static double getArea(const std::vector<__ZLVGeoPoint>& points, const __ZLVGeoPoint& reference);
    static bool isCounterClockwise(const std::vector<__ZLVGeoPoint>& points, const __ZLVGeoPoint& reference) {
        return getArea(points, reference) >= 0;
    }

    // Projection into the east-north plane about `reference` (metres) and back, one output point per
    // input point, in order; each point as __ZLVConversionHelper converts it (invalid points and an
    // invalid reference give the unset point).
    static std::vector<__ZLVPoint> toLocalPoints(const std::vector<__ZLVGeoPoint>& points, const __ZLVGeoPoint& reference);
    static std::vector<__ZLVGeoPoint> toGeoPoints(const std::vector<__ZLVPoint>& points, const __ZLVGeoPoint& reference);
    // The projected outer ring, then each projected hole added with __ZLVPolygon::addInner.
    static __ZLVPolygon toLocalPolygon(const __ZLVGeoPolygon& polygon, const __ZLVGeoPoint& reference);
};
