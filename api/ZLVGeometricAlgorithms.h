#pragma once

class ZLVGeoPoint;

// Distance and azimuths between two geographic points, as the engine works them out.
struct ZLVDistanceAndBearing {
    double distance;       // metres along the WGS84 ellipsoid
    double initialBearing; // forward azimuth at the first point: radians clockwise from north, in (−π, π]
    double finalBearing;   // forward azimuth at the second point (the direction of travel on arrival)
};

// Geometry on geographic points for the application. Keeps no state; safe from any thread.
class ZLVGeometricAlgorithms {
public:
    // The engine's Vincenty inverse on the WGS84 ellipsoid between the points' records, its three results
    // unchanged. Nearly antipodal points may not converge and then give the method's last round,
    // unflagged. Coincident points give distance 0 and bearings 0.
    static ZLVDistanceAndBearing calculateDistanceAndBearingFromToZelvor(const ZLVGeoPoint& from,
                                                                         const ZLVGeoPoint& to);

    ZLVGeometricAlgorithms() = delete;
};
