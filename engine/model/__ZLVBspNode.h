#pragma once

#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"

#include <cmath>
#include <cstdint>

// Where a point or a segment lies relative to a node's wall line.
enum class __ZLVBspSide : int {
    On = 0,       // within 1e-6 m of the line
    Front = 1,    // to the right of the directed wall
    Back = 2,     // to the left
    Spanning = 3, // a segment whose end points lie on opposite sides
};

// One wall segment of a BSP tree with its precomputed line terms. Front is the right-hand side of
// the directed wall, back the left: a counter-clockwise ring makes its inside solid.
// Children are indices into the owning tree's node array (-1 when empty), so destroying a tree of
// any depth never recurses.
class __ZLVBspNode {
public:
    static constexpr double kOnTolerance = 1e-6; // metres
    static constexpr int32_t kNone = -1;

    struct SegmentSide {
        __ZLVBspSide side;
        double d0; // signed distance of the segment's start
        double d1; // signed distance of the segment's end
    };

    struct Split {
        __ZLVLine front;
        __ZLVLine back;
        __ZLVPoint crossing;
    };

    // The wall must have a finite, non-zero length (the tree skips others).
    explicit __ZLVBspNode(const __ZLVLine& wall)
        : _x1(wall.getStartX()), _y1(wall.getStartY()), _x2(wall.getEndX()), _y2(wall.getEndY()),
          _dx(_x2 - _x1), _dy(_y2 - _y1), _c1(_x2 * _y1), _c2(_x1 * _y2),
          _length(std::sqrt(_dx * _dx + _dy * _dy)) {}

    // Metres, positive to the right of the directed wall.
    double signedDistance(double x, double y) const { return (x * _dy - y * _dx + _c1 - _c2) / _length; }

    static __ZLVBspSide sideOf(double d) {
        if (std::fabs(d) <= kOnTolerance) {
            return __ZLVBspSide::On;
        }
        return d > 0 ? __ZLVBspSide::Front : __ZLVBspSide::Back;
    }

    __ZLVBspSide classifyPoint(double x, double y) const { return sideOf(signedDistance(x, y)); }

    // Both ends on one side: that side; one end On: the other end's side; else Spanning.
    SegmentSide classifySegment(const __ZLVLine& s) const {
        const double d0 = signedDistance(s.getStartX(), s.getStartY());
        const double d1 = signedDistance(s.getEndX(), s.getEndY());
        const __ZLVBspSide a = sideOf(d0);
        const __ZLVBspSide b = sideOf(d1);
        if (a == b || b == __ZLVBspSide::On) {
            return {a, d0, d1};
        }
        if (a == __ZLVBspSide::On) {
            return {b, d0, d1};
        }
        return {__ZLVBspSide::Spanning, d0, d1};
    }

    // Cuts a spanning segment at the wall line; both pieces keep the segment's direction.
    static Split split(const __ZLVLine& s, double d0, double d1) {
        const double t = d0 / (d0 - d1);
        const __ZLVPoint p1 = s.getStart();
        const __ZLVPoint p2 = s.getEnd();
        const __ZLVPoint crossing = p1 + (p2 - p1) * t;
        const __ZLVLine first(p1, crossing);
        const __ZLVLine second(crossing, p2);
        return d0 > 0 ? Split{first, second, crossing} : Split{second, first, crossing};
    }

    // True when p lies strictly inside the wall's x range and strictly inside its y range (never for
    // a wall parallel to an axis).
    bool isStrictlyWithinWallBox(const __ZLVPoint& p) const {
        return std::fmin(_x1, _x2) < p.getX() && p.getX() < std::fmax(_x1, _x2) &&
               std::fmin(_y1, _y2) < p.getY() && p.getY() < std::fmax(_y1, _y2);
    }

    // True when the segment runs against the wall's direction.
    bool runsOpposite(const __ZLVLine& s) const {
        return (s.getEndX() - s.getStartX()) * _dx + (s.getEndY() - s.getStartY()) * _dy < 0;
    }

    __ZLVLine getWall() const { return {_x1, _y1, _x2, _y2}; }

    int32_t front = kNone;
    int32_t back = kNone;

private:
    double _x1, _y1, _x2, _y2;
    double _dx, _dy;
    double _c1, _c2;
    double _length;
};
