#pragma once

#include "platform/ui/graphics/ZLVRect.h"

// The device's screen as the toolkit models it: its bounds in points and its scale (pixels per point).
// A program or test sets them; by default a phone of 390 × 844 points at scale 3. New windows take the
// screen's bounds. Main thread only.
class ZLVScreen {
public:
    static ZLVScreen& mainScreen();

    ZLVRect bounds() const { return _bounds; }
    void setBounds(ZLVRect bounds) { _bounds = bounds; }
    double scale() const { return _scale; }
    void setScale(double scale) { _scale = scale; }

private:
    ZLVRect _bounds{0.0, 0.0, 390.0, 844.0};
    double _scale = 3.0;
};
