/*
 * Records a path as a list of elements and works out the box around it. The factories and the add
 * methods append one element each and move the current point along; appendPath() copies another
 * path's list. Angles are brought into order when an arc is added, so that bounds() and whoever
 * reads the elements can take start and end as they stand. The current point and the subpath's
 * start are kept beside the list and play no part in comparing paths.
 */
#include "platform/ui/graphics/ZLVBezierPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kBezierTurn = 2.0 * std::numbers::pi;

// With y downwards, angle 0 is the rightmost point of the circle and a quarter turn the lowest.
ZLVPoint bezierArcPoint(ZLVPoint center, double radius, double angle) {
    return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

// Grows the box [minimum, maximum] to hold `point`.
void bezierInclude(ZLVPoint& minimum, ZLVPoint& maximum, ZLVPoint point) {
    minimum = {std::min(minimum.x, point.x), std::min(minimum.y, point.y)};
    maximum = {std::max(maximum.x, point.x), std::max(maximum.y, point.y)};
}

} // namespace

ZLVBezierPath ZLVBezierPath::bezierPathWithRect(const ZLVRect& rect) {
    ZLVBezierPath path;
    Element element;
    element.kind = Kind::rect;
    element.rect = rect;
    path._elements.push_back(element);
    path._current = rect.origin;
    return path;
}

ZLVBezierPath ZLVBezierPath::bezierPathWithOvalInRect(const ZLVRect& rect) {
    ZLVBezierPath path;
    Element element;
    element.kind = Kind::oval;
    element.rect = rect;
    path._elements.push_back(element);
    // The oval's point at angle 0, the middle of its right side.
    path._current = ZLVPoint{rect.maxX(), rect.midY()};
    return path;
}

ZLVBezierPath ZLVBezierPath::bezierPathWithRoundedRect(const ZLVRect& rect, double cornerRadius) {
    ZLVBezierPath path;
    Element element;
    element.kind = Kind::roundedRect;
    element.rect = rect;
    // The platform never rounds more than half the shorter side.
    element.radius = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    path._elements.push_back(element);
    // The left end of the straight part of the top edge, just after the top-left corner's curve.
    // For a 100 by 40 rectangle at the origin, a radius of 50 is cut to 20 and this is (20, 0).
    path._current = ZLVPoint{rect.minX() + element.radius, rect.minY()};
    return path;
}

ZLVBezierPath ZLVBezierPath::bezierPathWithArcCenter(ZLVPoint center, double radius, double startAngle,
                                                     double endAngle, bool clockwise) {
    ZLVBezierPath path;
    path.addArcWithCenter(center, radius, startAngle, endAngle, clockwise);
    return path;
}

// Starts a new subpath: the point is also remembered as the place closePath() returns to.
void ZLVBezierPath::moveToPoint(ZLVPoint point) {
    Element element;
    element.kind = Kind::move;
    element.point = point;
    _elements.push_back(element);
    _current = point;
    _subpathStart = point;
}

void ZLVBezierPath::addLineToPoint(ZLVPoint point) {
    Element element;
    element.kind = Kind::line;
    element.point = point;
    _elements.push_back(element);
    _current = point;
}

void ZLVBezierPath::addCurveToPoint(ZLVPoint end, ZLVPoint control1, ZLVPoint control2) {
    Element element;
    element.kind = Kind::curve;
    element.point = end;
    element.control1 = control1;
    element.control2 = control2;
    _elements.push_back(element);
    _current = end;
}

void ZLVBezierPath::addQuadCurveToPoint(ZLVPoint end, ZLVPoint control) {
    Element element;
    element.kind = Kind::quadCurve;
    element.point = end;
    // The single control point goes into control1; control2 keeps its default and has no meaning
    // for this kind.
    element.control1 = control;
    _elements.push_back(element);
    _current = end;
}

void ZLVBezierPath::addArcWithCenter(ZLVPoint center, double radius, double startAngle, double endAngle,
                                     bool clockwise) {
    // Clockwise from 0 to -π/2 becomes 0 to 3π/2, and anticlockwise from 0 to π/2 becomes 0 to
    // -3π/2. Equal angles are left alone and give an arc without sweep, not a full circle.
    if (clockwise) {
        while (endAngle < startAngle) {
            endAngle += kBezierTurn;
        }
    } else {
        while (endAngle > startAngle) {
            endAngle -= kBezierTurn;
        }
    }
    Element element;
    element.kind = Kind::arc;
    element.center = center;
    element.radius = radius;
    element.startAngle = startAngle;
    element.endAngle = endAngle;
    element.clockwise = clockwise;
    _elements.push_back(element);
    // An arc may be the first piece, with no move before it; its starting point then opens the
    // subpath. After a move the recorded start stays.
    if (!_subpathStart) {
        _subpathStart = bezierArcPoint(center, radius, startAngle);
    }
    _current = bezierArcPoint(center, radius, endAngle);
}

void ZLVBezierPath::closePath() {
    Element element;
    element.kind = Kind::close;
    _elements.push_back(element);
    _current = _subpathStart;
}

void ZLVBezierPath::appendPath(const ZLVBezierPath& other) {
    _elements.insert(_elements.end(), other._elements.begin(), other._elements.end());
    // The two points are taken over together, as the path now goes on from the appended one. An
    // empty path has neither and must not wipe out this path's own.
    if (other._current) {
        _current = other._current;
        _subpathStart = other._subpathStart;
    }
}

ZLVRect ZLVBezierPath::bounds() const {
    bool any = false;
    ZLVPoint minimum;
    ZLVPoint maximum;
    // The first point sets both corners of the box. Growing it from the default (0, 0) instead
    // would pull the origin into the bounds of a path that lies elsewhere.
    auto include = [&](ZLVPoint point) {
        if (!any) {
            minimum = maximum = point;
            any = true;
        }
        bezierInclude(minimum, maximum, point);
    };
    for (const Element& element : _elements) {
        switch (element.kind) {
        case Kind::move:
        case Kind::line:
            include(element.point);
            break;
        case Kind::curve:
            include(element.point);
            include(element.control1);
            include(element.control2);
            break;
        case Kind::quadCurve:
            include(element.point);
            include(element.control1);
            break;
        case Kind::arc: {
            // An anticlockwise arc has its end below its start, so the two are ordered before the
            // sweep is walked upwards.
            const double low = std::min(element.startAngle, element.endAngle);
            const double high = std::max(element.startAngle, element.endAngle);
            include(bezierArcPoint(element.center, element.radius, low));
            include(bezierArcPoint(element.center, element.radius, high));
            // The circle's extreme points on each axis that the sweep passes.
            for (double quarter = std::ceil(low / (kBezierTurn / 4.0)) * (kBezierTurn / 4.0); quarter < high;
                 quarter += kBezierTurn / 4.0) {
                // Without these the box would hold just the arc's two ends. From 0.1π to 0.8π the
                // first quarter is ceil(0.2)·π/2 = π/2, the lowest point on screen; the next, π,
                // is past the end.
                include(bezierArcPoint(element.center, element.radius, quarter));
            }
            break;
        }
        case Kind::close:
            break;
        case Kind::rect:
        case Kind::roundedRect:
        case Kind::oval:
            // Two opposite corners are enough for an upright box, and minX() to maxY() allow for
            // negative sides.
            include({element.rect.minX(), element.rect.minY()});
            include({element.rect.maxX(), element.rect.maxY()});
            break;
        }
    }
    if (!any) {
        return ZLVRect::zero();
    }
    return {minimum.x, minimum.y, maximum.x - minimum.x, maximum.y - minimum.y};
}
