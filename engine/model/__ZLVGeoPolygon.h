#pragma once

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/model/__ZLVEnclosingCircleCache.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVPlanarRing.h"

// A geographic polygon: an outer ring and optional holes, in degrees. Construction brings every ring of
// at least three points into the GeoJSON orientation (outer ring counter-clockwise, holes clockwise, in
// the local east-north plane) and closes it (last point equal to the first).
//
// Two caches are filled by queries: the enclosing circle and the outer ring enlarged per tolerance. Both
// are guarded (a polygon is queried from several engine queues at once), copied with the polygon, and
// never stored, compared or written.
class __ZLVGeoPolygon : public __ZLVGeometry {
public:
    __ZLVGeoPolygon() = default;
    explicit __ZLVGeoPolygon(const std::vector<__ZLVGeoPoint>& outer);
    __ZLVGeoPolygon(const std::vector<__ZLVGeoPoint>& outer,
                    const std::vector<std::vector<__ZLVGeoPoint>>& inners);
    // A GeoJSON "Polygon" object or a bare array of rings; throws __ZLVJsonDataError.
    explicit __ZLVGeoPolygon(const JsonValue& value);
    __ZLVGeoPolygon(const __ZLVGeoPolygon& other);
    __ZLVGeoPolygon& operator=(const __ZLVGeoPolygon& other);

    // Reads an array of rings (outer first) and orients them. An empty array only logs
    // "Polygon does not have any points"; a ring that is not an array, or a vertex that is not a valid
    // position, throws __ZLVJsonDataError.
    void parseCoordinates(const JsonValue& value);
    // Orients and closes the rings of at least three points; shorter rings stay as they are, with a warning.
    void fixOrientations();

    std::vector<__ZLVGeoPoint> getOuter() const { return _outerPolygon; }
    std::vector<std::vector<__ZLVGeoPoint>> getInners() const { return _innerPolygons; }
    // The point farthest inside (1 m precision); unset for an empty outer ring.
    __ZLVGeoPoint getPoleOfInaccessibility() const;

    // Rings of equal lengths with pairwise equal points, in order.
    bool operator==(const __ZLVGeoPolygon& other) const;

    __ZLVGeometryType getType() const override { return __ZLVGeometryType::Polygon; }
    // The smallest circle around the outer ring (holes play no part).
    __ZLVGeoCircle getEnclosingCircle() const override;
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const override;
    // Inside the outer ring and inside no hole.
    bool contains(const __ZLVGeoPoint& point) const override;
    // Inside the outer ring enlarged by the factor 1 + tolerance about the mean of its vertices. Holes are
    // not tested: with a tolerance, a point in a hole counts as contained. A negative tolerance shrinks.
    bool containsWithTolerance(const __ZLVGeoPoint& point, double tolerance) const override;
    std::string toString() const override;
    nlohmann::json toJson() const override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GeoPolygon; }

private:
    // The outer ring enlarged by `tolerance` and prepared for containment tests, made on first use and
    // then kept.
    const __ZLVPlanarRing& enlargedOuter(double tolerance) const;
    void clearCaches();

    std::vector<__ZLVGeoPoint> _outerPolygon;
    std::vector<std::vector<__ZLVGeoPoint>> _innerPolygons;
    __ZLVEnclosingCircleCache _enclosingCircle;
    // Tolerance -> enlarged outer ring, prepared; grows by one entry per new tolerance, never pruned. Entries
    // are never changed once made, so a reference to one stays good after `_enlargedMutex` is released.
    mutable std::mutex _enlargedMutex;
    mutable std::unordered_map<double, __ZLVPlanarRing> _enlargedOuters;
};
