#pragma once

#include <cmath>
#include <string>

// A point of the local plane: x metres east and y metres north of the plane's reference point.
// A plain value; every operation is inline so the positioning and routing loops stay cheap.
class __ZLVPoint {
public:
    constexpr __ZLVPoint() = default;
    constexpr __ZLVPoint(double x, double y) : _x(x), _y(y) {}

    constexpr double getX() const { return _x; }
    constexpr double getY() const { return _y; }

    constexpr __ZLVPoint operator+(const __ZLVPoint& other) const { return {_x + other._x, _y + other._y}; }
    constexpr __ZLVPoint operator-(const __ZLVPoint& other) const { return {_x - other._x, _y - other._y}; }
    constexpr __ZLVPoint operator-() const { return {-_x, -_y}; }
    constexpr __ZLVPoint operator*(double factor) const { return {_x * factor, _y * factor}; }
    // No guard against a zero divisor.
    constexpr __ZLVPoint operator/(double divisor) const { return {_x / divisor, _y / divisor}; }

    // Counter-clockwise about the origin for a positive angle (radians).
    __ZLVPoint rotated(double angle) const {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        return {_x * c - _y * s, _x * s + _y * c};
    }

    // Euclidean distance (metres).
    double distanceTo(const __ZLVPoint& other) const {
        const double dx = other._x - _x;
        const double dy = other._y - _y;
        return std::sqrt(dx * dx + dy * dy);
    }

    // Exact comparison of both coordinates: no tolerance, NaN never equal.
    constexpr bool operator==(const __ZLVPoint& other) const { return _x == other._x && _y == other._y; }

    // "(x,y)", each coordinate with six significant digits in the default notation: "(1.5,-2)".
    std::string toString() const;

private:
    double _x = 0.0;
    double _y = 0.0;
};
