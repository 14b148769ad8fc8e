#pragma once

#include "engine/model/__ZLVPoint.h"

#include <cmath>

// A directed segment of the local plane (metres) from its start to its end. Not normalised: the end
// points keep the order given, and a zero-length line is allowed.
class __ZLVLine {
public:
    constexpr __ZLVLine() = default;
    constexpr __ZLVLine(double startX, double startY, double endX, double endY)
        : _x1(startX), _y1(startY), _x2(endX), _y2(endY) {}
    constexpr __ZLVLine(const __ZLVPoint& start, const __ZLVPoint& end)
        : _x1(start.getX()), _y1(start.getY()), _x2(end.getX()), _y2(end.getY()) {}

    constexpr double getStartX() const { return _x1; }
    constexpr double getStartY() const { return _y1; }
    constexpr double getEndX() const { return _x2; }
    constexpr double getEndY() const { return _y2; }
    constexpr __ZLVPoint getStart() const { return {_x1, _y1}; }
    constexpr __ZLVPoint getEnd() const { return {_x2, _y2}; }

    // Euclidean length (metres).
    double getLength() const {
        const double dx = _x2 - _x1;
        const double dy = _y2 - _y1;
        return std::sqrt(dx * dx + dy * dy);
    }

private:
    double _x1 = 0.0;
    double _y1 = 0.0;
    double _x2 = 0.0;
    double _y2 = 0.0;
};
