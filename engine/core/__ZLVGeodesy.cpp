#include "engine/core/__ZLVGeodesy.h"

#include <cmath>

#include "engine/core/ZLVMath.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVPoint.h"

namespace ZLV {

namespace {

// e²/(1 − e²)·b and e²·a, the two constants of Bowring's formula, as given for WGS84.
constexpr double kBowringNumeratorTerm = 42841.31151331212;
constexpr double kBowringDenominatorTerm = 42697.67270717851;

// Prime-vertical radius of curvature N(φ) = a / √(1 − e²·sin²φ), metres.
double primeVerticalRadius(double sinLatitude) {
    return kWgs84SemiMajorAxis / std::sqrt(1.0 - kWgs84EccentricitySquared * sinLatitude * sinLatitude);
}

} // namespace

EnuFrame::EnuFrame(double latitude, double longitude, double altitude) {
    const double lat = toRadians(latitude);
    const double lon = toRadians(longitude);
    _sinLat = std::sin(lat);
    _cosLat = std::cos(lat);
    _sinLon = std::sin(lon);
    _cosLon = std::cos(lon);
    const double n = primeVerticalRadius(_sinLat);
    _x = (n + altitude) * _cosLat * _cosLon;
    _y = (n + altitude) * _cosLat * _sinLon;
    _z = (n * kWgs84OneMinusEccentricitySquared + altitude) * _sinLat;
}

__ZLVVector3D EnuFrame::toEnu(double latitude, double longitude, double altitude) const {
    const double lat = toRadians(latitude);
    const double lon = toRadians(longitude);
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    const double n = primeVerticalRadius(sinLat);
    const double dx = (n + altitude) * cosLat * std::cos(lon) - _x;
    const double dy = (n + altitude) * cosLat * std::sin(lon) - _y;
    const double dz = (n * kWgs84OneMinusEccentricitySquared + altitude) * sinLat - _z;
    const double east = -_sinLon * dx + _cosLon * dy;
    const double north = -_sinLat * _cosLon * dx - _sinLat * _sinLon * dy + _cosLat * dz;
    const double up = _cosLat * _cosLon * dx + _cosLat * _sinLon * dy + _sinLat * dz;
    return __ZLVVector3D(east, north, up);
}

__ZLVVector3D EnuFrame::toGeodetic(double east, double north, double up) const {
    const double x = _x - _sinLon * east - _sinLat * _cosLon * north + _cosLat * _cosLon * up;
    const double y = _y + _cosLon * east - _sinLat * _sinLon * north + _cosLat * _sinLon * up;
    const double z = _z + _cosLat * north + _sinLat * up;

    const double p = std::sqrt(x * x + y * y);
    const double theta = std::atan2(kWgs84SemiMajorAxis * z, kWgs84SemiMinorAxis * p);
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    const double lon = std::atan2(y, x);
    const double lat = std::atan2(z + kBowringNumeratorTerm * sinTheta * sinTheta * sinTheta,
                                  p - kBowringDenominatorTerm * cosTheta * cosTheta * cosTheta);
    const double altitude = p / std::cos(lat) - primeVerticalRadius(std::sin(lat));
    return __ZLVVector3D(toDegrees(lat), toDegrees(lon), altitude);
}

__ZLVVector3D geodeticToEnu(double latitude, double longitude, double altitude, double referenceLatitude,
                            double referenceLongitude, double referenceAltitude) {
    return EnuFrame(referenceLatitude, referenceLongitude, referenceAltitude)
        .toEnu(latitude, longitude, altitude);
}

__ZLVVector3D enuToGeodetic(double east, double north, double up, double referenceLatitude,
                            double referenceLongitude, double referenceAltitude) {
    return EnuFrame(referenceLatitude, referenceLongitude, referenceAltitude).toGeodetic(east, north, up);
}

__ZLVPoint geoToLocal(const __ZLVGeoPoint& reference, const __ZLVGeoPoint& point) {
    const __ZLVVector3D enu =
        geodeticToEnu(point.getLat(), point.getLon(), 0.0, reference.getLat(), reference.getLon(), 0.0);
    return __ZLVPoint(enu.getX(), enu.getY());
}

__ZLVGeoPoint localToGeo(const __ZLVGeoPoint& reference, const __ZLVPoint& point) {
    const __ZLVVector3D geodetic =
        enuToGeodetic(point.getX(), point.getY(), 0.0, reference.getLat(), reference.getLon(), 0.0);
    return __ZLVGeoPoint(geodetic.getX(), geodetic.getY());
}

} // namespace ZLV
