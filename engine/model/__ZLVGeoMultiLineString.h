#pragma once

#include <vector>

#include "engine/model/__ZLVEnclosingCircleCache.h"
#include "engine/model/__ZLVGeoLineString.h"

// A set of line strings. It has no inside.
class __ZLVGeoMultiLineString : public __ZLVGeometry {
public:
    __ZLVGeoMultiLineString() = default;
    // A GeoJSON "MultiLineString" object or a bare array of its members' coordinates; throws
    // __ZLVJsonDataError.
    explicit __ZLVGeoMultiLineString(const JsonValue& value);

    // Appends the members of a JSON array; one malformed member throws __ZLVJsonDataError.
    void parseCoordinates(const JsonValue& value);

    std::vector<__ZLVGeoLineString> getLineStrings() const { return _lineStrings; }

    // Same number of members, pairwise equal in order.
    bool operator==(const __ZLVGeoMultiLineString& other) const;

    __ZLVGeometryType getType() const override { return __ZLVGeometryType::MultiLineString; }
    __ZLVGeoCircle getEnclosingCircle() const override;
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const override;
    // Always false.
    bool contains(const __ZLVGeoPoint& point) const override;
    std::string toString() const override;
    nlohmann::json toJson() const override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GeoMultiLineString; }

private:
    std::vector<__ZLVGeoLineString> _lineStrings;
    __ZLVEnclosingCircleCache _enclosingCircle; // not stored, not compared
};
