#pragma once

// One device-motion sample as the platform's motion service delivers it. A plain value.
//
// Frames: every vector is in the device's axes (x right, y toward the top edge, z out of the screen).
// The attitude turns device axes into the reference frame the updates were started with (z vertical
// up; x arbitrary but fixed while the updates run).
struct ZLVDeviceMotion {
    struct Vector {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };
    struct Quaternion {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double w = 1.0;
    };
    struct Attitude {
        Quaternion quaternion;
    };

    Attitude attitude;
    Vector userAcceleration; // g (9.80665 m/s^2), the device's own acceleration, gravity removed
    Vector gravity;          // g; reads (0, 0, -1) when the device lies flat, face up
    Vector rotationRate;     // rad/s about the device's axes
    double timestamp = 0.0;  // seconds since the device booted (its uptime)
};
