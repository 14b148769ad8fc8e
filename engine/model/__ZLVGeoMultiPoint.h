#pragma once

#include <vector>

#include "engine/model/__ZLVEnclosingCircleCache.h"
#include "engine/model/__ZLVGeoPoint.h"

// A set of geographic points. It has no inside.
class __ZLVGeoMultiPoint : public __ZLVGeometry {
public:
    __ZLVGeoMultiPoint() = default;
    // A GeoJSON "MultiPoint" object or a bare array of its members' coordinates; throws __ZLVJsonDataError.
    explicit __ZLVGeoMultiPoint(const JsonValue& value);

    // Appends the members of a JSON array; one malformed member throws __ZLVJsonDataError.
    void parseCoordinates(const JsonValue& value);

    std::vector<__ZLVGeoPoint> getPoints() const { return _points; }

    // Same number of members, pairwise equal in order.
    bool operator==(const __ZLVGeoMultiPoint& other) const;

    __ZLVGeometryType getType() const override { return __ZLVGeometryType::MultiPoint; }
    __ZLVGeoCircle getEnclosingCircle() const override;
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const override;
    // Always false.
    bool contains(const __ZLVGeoPoint& point) const override;
    std::string toString() const override;
    nlohmann::json toJson() const override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GeoMultiPoint; }

private:
    std::vector<__ZLVGeoPoint> _points;
    __ZLVEnclosingCircleCache _enclosingCircle; // not stored, not compared
};
