#pragma once

// A point on the earth as the platform's location and map services hand it around: WGS84 latitude and
// longitude in degrees, north and east positive. A plain value.
struct ZLVLocationCoordinate2D {
    double latitude = 0;  // degrees
    double longitude = 0; // degrees

    // The platform's rule: latitude within [-90, 90] and longitude within [-180, 180], ends included; a
    // NaN is never valid.
    bool isValid() const {
        return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
    }

    // Exact comparison: no tolerance, a NaN never equal.
    bool operator==(const ZLVLocationCoordinate2D& other) const {
        return latitude == other.latitude && longitude == other.longitude;
    }
};
