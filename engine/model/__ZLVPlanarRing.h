#pragma once

#include <vector>

#include "engine/core/__ZLVGeodesy.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVPoint.h"

// A geographic ring prepared for many point-in-polygon tests: its vertices projected once into the
// planar frame about its first vertex (the frame of __ZLVGeometricAlgorithms::isPointInPolygon), with
// their box and the slope of every edge.
//
// contains(point) GIVES EXACTLY THE ANSWER OF isPointInPolygon(point, ring), warnings included; it only
// gets there faster. The point is first placed in the plane by the first-order (equirectangular) terms
// of the projection about the reference, which cost no trigonometry, together with a proven bound on
// what the dropped higher-order terms can add (metres, see boundsOf). When the point lies outside the
// vertices' box by more than that bound, or when every edge decision of the even-odd rule comes out the
// same for every position within the bound, that is the answer; otherwise the point is projected exactly
// and the rule runs on the exact coordinates, as the free function does.
//
// Immutable after construction; may be shared between threads.
class __ZLVPlanarRing {
public:
    __ZLVPlanarRing() = default;
    explicit __ZLVPlanarRing(std::vector<__ZLVGeoPoint> ring);

    const std::vector<__ZLVGeoPoint>& getGeoRing() const { return _geoRing; }
    bool contains(const __ZLVGeoPoint& point) const;

private:
    // The point's first-order planar position (metres) and the bound of its error in each axis.
    struct Approximation {
        double east, north, eastError, northError;
    };
    Approximation approximate(const __ZLVGeoPoint& point) const;
    // The even-odd rule on the exact projection of the point.
    bool containsExactly(const __ZLVGeoPoint& point) const;

    std::vector<__ZLVGeoPoint> _geoRing;
    // Whether the fast paths apply: three or more vertices, all valid (else the free function answers).
    bool _prepared = false;
    ZLV::EnuFrame _frame{0, 0, 0};
    std::vector<__ZLVPoint> _points;
    // Slope (north per east) of the edge from vertex i - 1 (the last one for i = 0) to vertex i.
    std::vector<double> _slopes;
    double _minEast = 0, _maxEast = 0, _minNorth = 0, _maxNorth = 0;
    // The reference in radians and the first-order scale factors (metres per radian).
    double _latitude = 0, _longitude = 0, _eastPerRadian = 0, _northPerRadian = 0;
};
