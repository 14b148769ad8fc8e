#pragma once

#include "engine/core/__ZLVVector3D.h"

class __ZLVGeoPoint;
class __ZLVPoint;

// Geodetic coordinates on the WGS84 ellipsoid and the local east-north-up frame of a reference point.
//
// Frames:
// - geodetic: latitude and longitude in degrees (north and east positive), altitude in metres above
//   the ellipsoid;
// - earth-centred (X, Y, Z) in metres: X through latitude 0 / longitude 0, Z through the north pole;
// - east-north-up (east, north, up) in metres about a reference point: the tangent plane of the
//   ellipsoid at the reference, x east, y north, z along the ellipsoid normal, upwards.
// The engine's planar frame is the east and north part of that frame about a reference taken at
// altitude 0; the up part is dropped (about 0.08 m at 1 km, growing with the square of the distance).
namespace ZLV {

// WGS84; every other constant follows from a and e².
inline constexpr double kWgs84SemiMajorAxis = 6378137.0;                  // a, metres
inline constexpr double kWgs84EccentricitySquared = 0.006694379990141089; // e²
inline constexpr double kWgs84OneMinusEccentricitySquared = 0.9933056200098589;
inline constexpr double kWgs84SemiMinorAxis = 6356752.31424518; // b = a·√(1 − e²), metres

// The tangent frame of one reference point. The reference's trigonometry and earth-centred position are
// worked out once, so converting many points about one reference (a ring, a route) costs one point's
// trigonometry each; results are bit for bit those of the free functions below.
class EnuFrame {
public:
    // Reference latitude and longitude in degrees, altitude in metres.
    EnuFrame(double latitude, double longitude, double altitude);

    // Geodetic point (degrees, degrees, metres) -> (east, north, up) in metres.
    __ZLVVector3D toEnu(double latitude, double longitude, double altitude) const;
    // (east, north, up) in metres -> (latitude°, longitude°, altitude m), Bowring's closed form.
    __ZLVVector3D toGeodetic(double east, double north, double up) const;

private:
    double _sinLat, _cosLat, _sinLon, _cosLon;
    double _x, _y, _z; // the reference, earth-centred, metres
};

// (east, north, up) in metres of a point (degrees, degrees, metres) about a reference (degrees, degrees,
// metres).
__ZLVVector3D geodeticToEnu(double latitude, double longitude, double altitude, double referenceLatitude,
                            double referenceLongitude, double referenceAltitude);
// (latitude°, longitude°, altitude m) of an (east, north, up) offset in metres about a reference.
__ZLVVector3D enuToGeodetic(double east, double north, double up, double referenceLatitude,
                            double referenceLongitude, double referenceAltitude);

// Planar (east, north) in metres of `point` about `reference`, both at altitude 0. Reference first.
__ZLVPoint geoToLocal(const __ZLVGeoPoint& reference, const __ZLVGeoPoint& point);
// Latitude and longitude of the planar point about `reference`, both at altitude 0; the altitude is dropped.
__ZLVGeoPoint localToGeo(const __ZLVGeoPoint& reference, const __ZLVPoint& point);

} // namespace ZLV
