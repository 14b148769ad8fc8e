#pragma once

class __ZLVGeoPoint;

// A geographic coordinate as the application sees it: (latitude, longitude) in WGS84 degrees, north and
// east positive. GeoJSON texts and the engine's JSON write the other order, [longitude, latitude]; every
// crossing between the two goes through toGeoPoint and fromGeoPoint, and nowhere else.
struct ZLVCoordinate {
    double latitude;  // degrees
    double longitude; // degrees

    // The engine point at this coordinate, unchecked.
    __ZLVGeoPoint toGeoPoint() const;
    static ZLVCoordinate fromGeoPoint(const __ZLVGeoPoint& point);

    // Exact comparison: no tolerance, a NaN never equal.
    bool operator==(const ZLVCoordinate& other) const {
        return latitude == other.latitude && longitude == other.longitude;
    }
};
