#pragma once

#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygon.h"

#include <memory>
#include <unordered_map>
#include <vector>

class __ZLVBspTree;
class __ZLVGeoMultiPolygon;
class __ZLVGeoPoint;
class __ZLVGeoPolygon;
class __ZLVObstacle;

// Stateless operations on polygons. Every polygon of the engine follows one convention, with x east
// and y north: outer rings counter-clockwise (non-negative signed area), holes clockwise.
//
// The boolean operations and the offset run in the Clipper library on integers: a coordinate v in
// metres becomes trunc(trunc(v * 100000) / 100) * 100, a millimetre grid cut toward zero (1.23456789 m
// is taken as 1.234 m, -1.23456789 m as -1.234 m). Each polygon's rings are first simplified on their
// own (self-intersections resolved, inner rings made holes); the operation itself fills non-zero.
// A polygon holding a coordinate that is not finite or lies beyond 1e12 m is left out with a warning.
//
// Every call builds and releases its own clipper: any number may run at the same time.
class __ZLVPolygonHelper {
public:
    // Passed unchanged to the library as its join type.
    enum JoinType : int {
        Square = 0,
        Round = 1,
        Miter = 2,
    };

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
    static std::vector<__ZLVPoint> toLocalPoints(const std::vector<__ZLVGeoPoint>& points,
                                                 const __ZLVGeoPoint& reference);
    static std::vector<__ZLVGeoPoint> toGeoPoints(const std::vector<__ZLVPoint>& points,
                                                  const __ZLVGeoPoint& reference);
    // The projected outer ring, then each projected hole added with __ZLVPolygon::addInner.
    static __ZLVPolygon toLocalPolygon(const __ZLVGeoPolygon& polygon, const __ZLVGeoPoint& reference);
    static __ZLVMultiPolygon toLocalMultiPolygon(const __ZLVGeoMultiPolygon& multiPolygon,
                                                 const __ZLVGeoPoint& reference);

    // Results come back as polygons whose holes are clockwise and closed; an island inside a hole is a
    // polygon of its own, placed before the polygon whose hole holds it. A library error gives a warning
    // and an empty result.
    // A's polygons merged.
    static __ZLVMultiPolygon getUnion(const __ZLVMultiPolygon& a);
    static __ZLVMultiPolygon getIntersection(const __ZLVMultiPolygon& a, const __ZLVMultiPolygon& b);
    // A minus B.
    static __ZLVMultiPolygon getDifference(const __ZLVMultiPolygon& a, const __ZLVMultiPolygon& b);
    // A grown by `distance` metres (shrunk for a negative one); miter limit 2, arc tolerance 0.25 units.
    // A join type outside 0 to 2 becomes Miter after a warning. A distance that is not finite or beyond
    // 1e12 m gives nothing, after a warning.
    static __ZLVMultiPolygon offset(const __ZLVMultiPolygon& a, double distance, JoinType joinType);

    // Obstacles of one level, in the plane about `reference`: each obstacle's polygon, the union of
    // them, and the BSP tree of the union's walls, built in the order given. The tree needs outlines
    // that do not overlap: outlines that the union's rounding left overlapping are merged first.
    static std::vector<__ZLVPolygon> toLocalPolygons(const std::vector<__ZLVObstacle>& obstacles,
                                                     const __ZLVGeoPoint& reference);
    static __ZLVMultiPolygon getObstaclesUnion(const std::vector<__ZLVObstacle>& obstacles,
                                               const __ZLVGeoPoint& reference);
    static std::shared_ptr<__ZLVBspTree> createBspTree(const std::vector<__ZLVObstacle>& obstacles,
                                                       const __ZLVGeoPoint& reference);
    // The same per level index (one entry per level given, a level without obstacles included).
    static std::unordered_map<int, std::shared_ptr<__ZLVBspTree>>
    createBspTrees(const std::unordered_map<int, std::vector<__ZLVObstacle>>& obstaclesByLevel,
                   const __ZLVGeoPoint& reference);
    static std::unordered_map<int, __ZLVMultiPolygon>
    createObstaclePolygons(const std::unordered_map<int, std::vector<__ZLVObstacle>>& obstaclesByLevel,
                           const __ZLVGeoPoint& reference);
};
