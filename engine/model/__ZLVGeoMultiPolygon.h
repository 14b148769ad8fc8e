#pragma once

#include <vector>

#include "engine/model/__ZLVEnclosingCircleCache.h"
#include "engine/model/__ZLVGeoPolygon.h"

// A set of polygons.
class __ZLVGeoMultiPolygon : public __ZLVGeometry {
public:
    __ZLVGeoMultiPolygon() = default;
    // The one polygon as the only member.
    explicit __ZLVGeoMultiPolygon(const __ZLVGeoPolygon& polygon);
    // A GeoJSON "MultiPolygon" object or a bare array of its members' coordinates; throws __ZLVJsonDataError.
    explicit __ZLVGeoMultiPolygon(const JsonValue& value);

    // Appends the members of a JSON array; one malformed member throws __ZLVJsonDataError.
    void parseCoordinates(const JsonValue& value);

    std::vector<__ZLVGeoPolygon> getPolygons() const { return _polygons; }

    // Same number of members, pairwise equal in order.
    bool operator==(const __ZLVGeoMultiPolygon& other) const;

    __ZLVGeometryType getType() const override { return __ZLVGeometryType::MultiPolygon; }
    __ZLVGeoCircle getEnclosingCircle() const override;
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const override;
    // True when one of the polygons contains the point (inside its outer ring and inside none of its holes).
    bool contains(const __ZLVGeoPoint& point) const override;
    std::string toString() const override;
    nlohmann::json toJson() const override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GeoMultiPolygon; }

private:
    std::vector<__ZLVGeoPolygon> _polygons;
    __ZLVEnclosingCircleCache _enclosingCircle; // not stored, not compared
};
