#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/layers/ZLVLayer.h"

#include <string>
#include <utility>
#include <vector>

// A layer filled with a colour gradient (the platform's gradient layer): the colours at their
// locations (shares of the way, evenly spread when none are given), from the start point to the end
// point in unit coordinates of the bounds (top centre to bottom centre by default); "axial", "radial"
// or "conic".
class ZLVGradientLayer : public ZLVLayer {
public:
    const std::vector<ZLVColor>& colors() const { return _colors; }
    void setColors(std::vector<ZLVColor> colors) { _colors = std::move(colors); }
    const std::vector<double>& locations() const { return _locations; }
    void setLocations(std::vector<double> locations) { _locations = std::move(locations); }
    ZLVPoint startPoint() const { return _start; }
    void setStartPoint(ZLVPoint point) { _start = point; }
    ZLVPoint endPoint() const { return _end; }
    void setEndPoint(ZLVPoint point) { _end = point; }
    const std::string& type() const { return _type; }
    void setType(std::string type) { _type = std::move(type); }

private:
    std::vector<ZLVColor> _colors;
    std::vector<double> _locations;
    ZLVPoint _start{0.5, 0.0};
    ZLVPoint _end{0.5, 1.0};
    std::string _type = "axial";
};
