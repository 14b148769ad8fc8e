#pragma once

#include "engine/core/__ZLVVector3D.h"

#include <cmath>

class __ZLVMatrix;

// A rotation quaternion (w, x, y, z), scalar part first. The default is the identity (1, 0, 0, 0).
// Rotations use the conjugate, not the inverse: they are rotations only for unit quaternions (a
// quaternion of norm n also scales by n squared).
class __ZLVQuaternion {
public:
    constexpr __ZLVQuaternion() = default;
    // Stored as given, not normalised.
    constexpr __ZLVQuaternion(double w, double x, double y, double z) : _w(w), _x(x), _y(y), _z(z) {}

    constexpr double getW() const { return _w; }
    constexpr double getX() const { return _x; }
    constexpr double getY() const { return _y; }
    constexpr double getZ() const { return _z; }

    // q / |q|; a zero quaternion yields non-finite components.
    __ZLVQuaternion normalized() const {
        const double n = std::sqrt(_w * _w + _x * _x + _y * _y + _z * _z);
        return {_w / n, _x / n, _y / n, _z / n};
    }

    // Hamilton product this * other.
    constexpr __ZLVQuaternion operator*(const __ZLVQuaternion& o) const {
        return {_w * o._w - _x * o._x - _y * o._y - _z * o._z, _w * o._x + _x * o._w + _y * o._z - _z * o._y,
                _w * o._y - _x * o._z + _y * o._w + _z * o._x, _w * o._z + _x * o._y - _y * o._x + _z * o._w};
    }

    // this * v * conj(this), for a pure quaternion v = (0, x, y, z).
    constexpr __ZLVQuaternion rotate(const __ZLVQuaternion& v) const { return *this * v * conjugate(); }
    // The vector part of rotate((0, v)).
    constexpr __ZLVVector3D rotateVector(const __ZLVVector3D& v) const {
        const __ZLVQuaternion r = rotate({0.0, v.getX(), v.getY(), v.getZ()});
        return {r._x, r._y, r._z};
    }

    // 3 x 3 rotation matrix in the form with squares (orthonormal for a unit quaternion).
    __ZLVMatrix toRotationMatrix() const;
    // From a 3 x 3 rotation matrix; the branch follows the trace, then the largest diagonal element.
    static __ZLVQuaternion fromRotationMatrix(const __ZLVMatrix& m);

    // (b - a) * t + a component by component; not normalised.
    static constexpr __ZLVQuaternion lerp(const __ZLVQuaternion& a, const __ZLVQuaternion& b, double t) {
        return {(b._w - a._w) * t + a._w, (b._x - a._x) * t + a._x, (b._y - a._y) * t + a._y,
                (b._z - a._z) * t + a._z};
    }

private:
    constexpr __ZLVQuaternion conjugate() const { return {_w, -_x, -_y, -_z}; }

    double _w = 1.0;
    double _x = 0.0;
    double _y = 0.0;
    double _z = 0.0;
};
