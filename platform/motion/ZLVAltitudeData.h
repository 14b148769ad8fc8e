#pragma once

// One relative-altitude sample as the platform's altimeter delivers it. A plain value.
struct ZLVAltitudeData {
    double relativeAltitude = 0.0; // metres since the altitude updates started
    double pressure = 0.0;         // kilopascals
    double timestamp = 0.0;        // seconds since the device booted (its uptime)
};
