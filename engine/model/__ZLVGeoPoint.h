#pragma once

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVGeometry.h"

// A geographic point: latitude and longitude in WGS84 degrees (north and east positive); ZLV::kUnsetReal in a
// field that was never set. A copyable value without cache or lock.
class __ZLVGeoPoint : public __ZLVGeometry {
public:
    __ZLVGeoPoint() = default;
    // Stored unchecked.
    __ZLVGeoPoint(double latitude, double longitude) : _lat(latitude), _lon(longitude) {}
    // A GeoJSON point object or a bare [longitude, latitude(, altitude)] array; throws __ZLVJsonDataError.
    explicit __ZLVGeoPoint(const JsonValue& value);

    // Reads [longitude, latitude(, altitude)]: a missing element leaves its field unset, the altitude is
    // dropped, a fourth element or a non-number throws __ZLVJsonDataError; a longitude outside -180..180
    // or a latitude outside -90..90 (a NaN, an infinity) throws __ZLVJsonRangeError ("coordinates").
    void parseCoordinates(const JsonValue& value);

    double getLat() const { return _lat; }
    double getLon() const { return _lon; }

    // Geodesic distance in metres on the WGS84 ellipsoid (Vincenty); the points are not checked.
    double distanceTo(const __ZLVGeoPoint& other) const;

    // Latitudes and longitudes each differ by less than 1e-10 degrees (NaN never equal).
    bool operator==(const __ZLVGeoPoint& other) const;

    __ZLVGeometryType getType() const override { return __ZLVGeometryType::Point; }
    // Radius 0 at the point.
    __ZLVGeoCircle getEnclosingCircle() const override;
    // The point twice.
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const override;
    // A point contains nothing, not even itself.
    bool contains(const __ZLVGeoPoint& point) const override;
    std::string toString() const override;
    // {"type": "Point", "coordinates": [longitude, latitude]}
    nlohmann::json toJson() const override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GeoPoint; }

    // Latitude within [-90, 90] and longitude within [-180, 180], bounds included.
    virtual bool isValid() const;

protected:
    double _lat = ZLV::kUnsetReal; // degrees
    double _lon = ZLV::kUnsetReal; // degrees
};
