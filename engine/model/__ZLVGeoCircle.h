#pragma once

#include "engine/model/__ZLVGeoPoint.h"

// A circle on the ellipsoid: a centre point (the inherited latitude and longitude, degrees) and a radius
// in metres. Read from a GeoJSON "Point" that carries a "radius" member, and written the same way.
class __ZLVGeoCircle : public __ZLVGeoPoint {
public:
    // The invalid circle: centre and radius unset.
    __ZLVGeoCircle() = default;
    __ZLVGeoCircle(const __ZLVGeoPoint& center, double radius);
    // A GeoJSON point object with a "radius" member (metres); without one the radius stays unset and the
    // circle invalid. Throws __ZLVJsonDataError.
    explicit __ZLVGeoCircle(const JsonValue& value);

    __ZLVGeoPoint getCenter() const { return __ZLVGeoPoint(_lat, _lon); }
    double getRadius() const { return _radius; }

    // Centres equal as points and radii exactly equal.
    bool operator==(const __ZLVGeoCircle& other) const;

    __ZLVGeometryType getType() const override { return __ZLVGeometryType::Circle; }
    // The circle itself.
    __ZLVGeoCircle getEnclosingCircle() const override { return *this; }
    // ±radius about the centre on a sphere of radius a; no wrapping at the poles or at ±180°.
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const override;
    // Geodesic distance from the centre at most the radius; false for an invalid circle.
    bool contains(const __ZLVGeoPoint& point) const override;
    // "GeoCircle { radius: <radius, six decimals>, center: <the centre's point text> }"
    std::string toString() const override;
    // The centre's point object with a "radius" member, so that the factory reads it back as a circle.
    nlohmann::json toJson() const override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GeoCircle; }

    // A valid centre and a radius of at least 0.
    bool isValid() const override;

private:
    double _radius = ZLV::kUnsetReal; // metres
};
