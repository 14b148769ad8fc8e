#pragma once

// A point of the toolkit's plane, in points: x to the right, y downwards, as the platform's screens
// measure them. Also serves as a vector (translations and velocities, points per second).
struct ZLVPoint {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const ZLVPoint&, const ZLVPoint&) = default;
    friend ZLVPoint operator+(ZLVPoint a, ZLVPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend ZLVPoint operator-(ZLVPoint a, ZLVPoint b) { return {a.x - b.x, a.y - b.y}; }
};
