#pragma once

#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/layers/ZLVLayer.h"

#include <optional>
#include <string>
#include <utility>

// A layer that draws a path (the platform's shape layer): filled (opaque black by default, none for
// no fill) and stroked (none by default), with the stroke running from strokeStart to strokeEnd of the
// path's length (0 to 1). Caps and joins as the platform names them ("butt", "round", "square";
// "miter", "round", "bevel").
class ZLVShapeLayer : public ZLVLayer {
public:
    const std::optional<ZLVBezierPath>& path() const { return _path; }
    void setPath(std::optional<ZLVBezierPath> path) { _path = std::move(path); }
    const std::optional<ZLVColor>& fillColor() const { return _fillColor; }
    void setFillColor(std::optional<ZLVColor> color) { _fillColor = color; }
    const std::optional<ZLVColor>& strokeColor() const { return _strokeColor; }
    void setStrokeColor(std::optional<ZLVColor> color) { _strokeColor = color; }
    double lineWidth() const { return _lineWidth; }
    void setLineWidth(double width) { _lineWidth = width; }
    double strokeStart() const { return _strokeStart; }
    void setStrokeStart(double start) { _strokeStart = start; }
    double strokeEnd() const { return _strokeEnd; }
    void setStrokeEnd(double end) { _strokeEnd = end; }
    const std::string& lineCap() const { return _lineCap; }
    void setLineCap(std::string cap) { _lineCap = std::move(cap); }
    const std::string& lineJoin() const { return _lineJoin; }
    void setLineJoin(std::string join) { _lineJoin = std::move(join); }

private:
    std::optional<ZLVBezierPath> _path;
    std::optional<ZLVColor> _fillColor = ZLVColor::black();
    std::optional<ZLVColor> _strokeColor;
    double _lineWidth = 1.0;
    double _strokeStart = 0.0;
    double _strokeEnd = 1.0;
    std::string _lineCap = "butt";
    std::string _lineJoin = "miter";
};
