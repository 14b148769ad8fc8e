#pragma once

#include "engine/core/ZLVUnset.h"

#include <utility>
#include <vector>

class __ZLVAffineTransform;
class __ZLVGeoCircle;
class __ZLVGeoPoint;
class __ZLVGeoPolygon;
class __ZLVPoint;

// Result of the Vincenty inverse method.
struct __ZLVDistanceAndBearing {
    double distance;       // metres along the WGS84 ellipsoid
    double initialBearing; // forward azimuth at the first point: radians clockwise from north, in (−π, π]
    double finalBearing;   // forward azimuth at the second point, same convention
};

// Stateless geometry on geographic points. Point in polygon, the enclosing circle, the pole of
// inaccessibility and the scaling work in the local east-north plane about the first point given (metres)
// and turn their results back about it; Vincenty and the bounding box work on degrees directly.
// Invalid results: the point (ZLV::kUnset, ZLV::kUnset), the box of two such points, the circle with centre
// and radius ZLV::kUnset.
namespace __ZLVGeometricAlgorithms {

// Distance and azimuths on the WGS84 ellipsoid, Vincenty's inverse method: at most 20 rounds, relative
// convergence 1e-12. Nearly antipodal points that do not converge get the 20th round's answer, unflagged.
__ZLVDistanceAndBearing vincentyInverse(const __ZLVGeoPoint& first, const __ZLVGeoPoint& second);

// The affine transform mapping each planar source point Pi onto its target Qi (Cramer's rule). Three
// collinear source points give non-finite elements.
__ZLVAffineTransform calculateAffineTransform(const __ZLVPoint& p1, const __ZLVPoint& p2,
                                              const __ZLVPoint& p3, const __ZLVPoint& q1,
                                              const __ZLVPoint& q2, const __ZLVPoint& q3);

// Even-odd test in the plane about the ring's first vertex. False for fewer than three vertices and, with a
// warning, for a ring holding an invalid vertex. Edges follow the planar rule's tie-break: on a box, points
// of its west and south edges count as inside, of its east and north edges as outside.
bool isPointInPolygon(const __ZLVGeoPoint& point, const std::vector<__ZLVGeoPoint>& ring);
// Even-odd test with a ray towards increasing y; the ring need not repeat its first vertex.
bool isPointInPlanarPolygon(const __ZLVPoint& point, const std::vector<__ZLVPoint>& ring);

// (north-east, south-west) over the valid points; a box wider than 180° is taken across the ±180°
// meridian instead (its east longitude is then smaller than its west). The invalid box, with a warning,
// for no valid point.
std::pair<__ZLVGeoPoint, __ZLVGeoPoint> calculateBoundingBox(const std::vector<__ZLVGeoPoint>& points);
// The box's centre, half-way between the corners along the short way round; invalid for an invalid corner.
__ZLVGeoPoint calculateBoundingBoxCenter(const std::pair<__ZLVGeoPoint, __ZLVGeoPoint>& boundingBox);

// The smallest circle around the points (radius in metres); invalid for none, radius 0 for one.
__ZLVGeoCircle calculateEnclosingCircle(const std::vector<__ZLVGeoPoint>& points);
// The point inside the polygon (holes included) farthest from its boundary, to 1 m; invalid for an empty
// outer ring.
__ZLVGeoPoint calculatePoleOfInaccessibility(const __ZLVGeoPolygon& polygon);
// Every point moved away from the mean of all points (a repeated closing vertex counts twice) by the
// factor 1 + tolerance; fewer than two points come back unchanged.
std::vector<__ZLVGeoPoint> scalePolygon(const std::vector<__ZLVGeoPoint>& points, double tolerance);

} // namespace __ZLVGeometricAlgorithms
