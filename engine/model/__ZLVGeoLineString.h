#pragma once

#include <vector>

#include "engine/model/__ZLVEnclosingCircleCache.h"
#include "engine/model/__ZLVGeoPoint.h"

// An open line of geographic points, in order; may be empty. It has no inside.
class __ZLVGeoLineString : public __ZLVGeometry {
public:
    __ZLVGeoLineString() = default;
    explicit __ZLVGeoLineString(const std::vector<__ZLVGeoPoint>& points) : _points(points) {}
    // A GeoJSON "LineString" object or a bare array of positions; throws __ZLVJsonDataError.
    explicit __ZLVGeoLineString(const JsonValue& value);

    // Appends the positions of a JSON array to the points already held; throws __ZLVJsonDataError.
    void parseCoordinates(const JsonValue& value);

    std::vector<__ZLVGeoPoint> getPoints() const { return _points; }

    // Same number of points, pairwise equal in order.
    bool operator==(const __ZLVGeoLineString& other) const;

    __ZLVGeometryType getType() const override { return __ZLVGeometryType::LineString; }
    // The smallest circle around the points, kept after the first query; invalid for an empty line.
    __ZLVGeoCircle getEnclosingCircle() const override;
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const override;
    // Always false.
    bool contains(const __ZLVGeoPoint& point) const override;
    std::string toString() const override;
    nlohmann::json toJson() const override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GeoLineString; }

private:
    std::vector<__ZLVGeoPoint> _points;
    __ZLVEnclosingCircleCache _enclosingCircle; // not stored, not compared
};
