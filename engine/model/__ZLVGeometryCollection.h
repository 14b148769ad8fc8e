#pragma once

#include <memory>
#include <vector>

#include "engine/model/__ZLVEnclosingCircleCache.h"
#include "engine/model/__ZLVGeoPoint.h"

// A list of geometries of any kind, shared with whoever else holds them. A member is empty where the
// reader met an unsupported "type"; every operation skips empty members (equality counts two empty
// members at one place as equal).
class __ZLVGeometryCollection : public __ZLVGeometry {
public:
    __ZLVGeometryCollection() = default;
    // A GeoJSON "GeometryCollection" object or a bare array of geometry objects; throws __ZLVJsonDataError.
    explicit __ZLVGeometryCollection(const JsonValue& value);

    // Appends the geometry objects of a JSON array (each through __ZLVGeometry::fromJson).
    void parseGeometries(const JsonValue& value);

    // The list of pointers; the members themselves are shared, not copied.
    std::vector<std::shared_ptr<__ZLVGeometry>> getGeometries() const { return _geometries; }

    // Same number of members; at each place both empty, or the same kind and equal content.
    bool operator==(const __ZLVGeometryCollection& other) const;

    __ZLVGeometryType getType() const override { return __ZLVGeometryType::GeometryCollection; }
    // The circle through the corners of the bounding box (the box's diagonal as diameter).
    __ZLVGeoCircle getEnclosingCircle() const override;
    // The box over both corners of every member's box.
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const override;
    // True when one of the members contains the point.
    bool contains(const __ZLVGeoPoint& point) const override;
    std::string toString() const override;
    nlohmann::json toJson() const override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GeometryCollection; }

private:
    std::vector<std::shared_ptr<__ZLVGeometry>> _geometries;
    __ZLVEnclosingCircleCache _enclosingCircle; // not stored, not compared
};
