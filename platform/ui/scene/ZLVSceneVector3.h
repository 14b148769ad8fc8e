#pragma once

#include <cmath>

// A point or direction of a 3D scene, in metres: x to the right, y up, z toward the viewer (so "ahead" is
// minus z). Single precision, as scene positions are stored.
struct ZLVSceneVector3 {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;

    ZLVSceneVector3 operator+(const ZLVSceneVector3& other) const {
        return {x + other.x, y + other.y, z + other.z};
    }
    ZLVSceneVector3 operator-(const ZLVSceneVector3& other) const {
        return {x - other.x, y - other.y, z - other.z};
    }
    ZLVSceneVector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    // Euclidean length, in single precision.
    float length() const { return std::sqrt(x * x + y * y + z * z); }

    friend bool operator==(const ZLVSceneVector3&, const ZLVSceneVector3&) = default;
};
