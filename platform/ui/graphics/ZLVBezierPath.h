#pragma once

#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/graphics/ZLVRect.h"

#include <optional>
#include <vector>

// A path as the platform's drawing code builds it, kept as the list of its pieces (a record for tests
// and for drawing snapshots): moves, lines, cubic and quadratic curves, arcs, closes, and whole
// rectangles, rounded rectangles and ovals. Points in the toolkit's plane (y downwards).
//
// Arcs: angles in radians from the positive x axis; with `clockwise` the angle grows from start to end
// (clockwise on screen), otherwise it shrinks. An end on the other side of the start is moved by whole
// turns until the arc runs the asked way; a sweep of more than one turn is kept (a path can run round
// its circle more than once, as a spinner's does).
class ZLVBezierPath {
public:
    enum class Kind { move, line, curve, quadCurve, arc, close, rect, roundedRect, oval };

    struct Element {
        Kind kind = Kind::move;
        ZLVPoint point;          // move, line, curve and quadCurve: the end point
        ZLVPoint control1;       // curve and quadCurve
        ZLVPoint control2;       // curve
        ZLVPoint center;         // arc
        double radius = 0.0;     // arc; roundedRect: the corner radius
        double startAngle = 0.0; // arc, radians
        double endAngle = 0.0;   // arc, radians, moved by whole turns to run the asked way
        bool clockwise = true;   // arc
        ZLVRect rect;            // rect, roundedRect, oval

        friend bool operator==(const Element&, const Element&) = default;
    };

    ZLVBezierPath() = default;

    static ZLVBezierPath bezierPathWithRect(const ZLVRect& rect);
    static ZLVBezierPath bezierPathWithOvalInRect(const ZLVRect& rect);
    static ZLVBezierPath bezierPathWithRoundedRect(const ZLVRect& rect, double cornerRadius);
    static ZLVBezierPath bezierPathWithArcCenter(ZLVPoint center, double radius, double startAngle,
                                                 double endAngle, bool clockwise);

    void moveToPoint(ZLVPoint point);
    void addLineToPoint(ZLVPoint point);
    void addCurveToPoint(ZLVPoint end, ZLVPoint control1, ZLVPoint control2);
    void addQuadCurveToPoint(ZLVPoint end, ZLVPoint control);
    void addArcWithCenter(ZLVPoint center, double radius, double startAngle, double endAngle, bool clockwise);
    void closePath();
    void appendPath(const ZLVBezierPath& other);

    const std::vector<Element>& elements() const { return _elements; }
    bool isEmpty() const { return _elements.empty(); }
    // Where the next piece starts; none before the first piece.
    std::optional<ZLVPoint> currentPoint() const { return _current; }
    // The smallest rectangle holding every point of the path and, as the platform's bounds do, the
    // control points of its curves; zero for an empty path.
    ZLVRect bounds() const;

    friend bool operator==(const ZLVBezierPath& a, const ZLVBezierPath& b) {
        return a._elements == b._elements;
    }

private:
    std::vector<Element> _elements;
    std::optional<ZLVPoint> _current;
    std::optional<ZLVPoint> _subpathStart;
};
