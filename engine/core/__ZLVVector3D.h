#pragma once

#include <cmath>

// A three-dimensional vector of doubles; the unit depends on the use (metres, metres per second
// squared, radians per second). A plain value.
class __ZLVVector3D {
public:
    constexpr __ZLVVector3D() = default;
    constexpr __ZLVVector3D(double x, double y, double z) : _x(x), _y(y), _z(z) {}

    constexpr double getX() const { return _x; }
    constexpr double getY() const { return _y; }
    constexpr double getZ() const { return _z; }

    // v / |v|; a zero vector yields non-finite components.
    __ZLVVector3D normalized() const { return *this / std::sqrt(_x * _x + _y * _y + _z * _z); }

    constexpr __ZLVVector3D operator+(const __ZLVVector3D& other) const {
        return {_x + other._x, _y + other._y, _z + other._z};
    }
    constexpr __ZLVVector3D operator/(double divisor) const {
        return {_x / divisor, _y / divisor, _z / divisor};
    }

private:
    double _x = 0.0;
    double _y = 0.0;
    double _z = 0.0;
};
