#pragma once

#include "platform/ui/graphics/ZLVPoint.h"

// How an animation's progress follows its time (the platform's media timing function): a cubic Bézier
// curve from (0, 0) to (1, 1) through two control points, time along x and progress along y. The
// platform's named functions are such curves.
class ZLVMediaTimingFunction {
public:
    enum class Name { linear, easeIn, easeOut, easeInEaseOut, defaultTiming };

    static ZLVMediaTimingFunction functionWithName(Name name);
    ZLVMediaTimingFunction(ZLVPoint controlPoint1, ZLVPoint controlPoint2);

    ZLVPoint controlPoint1() const { return _c1; }
    ZLVPoint controlPoint2() const { return _c2; }
    // The progress at a share of the time, both from 0 to 1 (time outside is held at its ends). Exact
    // to about 1e-7.
    double valueAt(double time) const;

    friend bool operator==(const ZLVMediaTimingFunction&, const ZLVMediaTimingFunction&) = default;

private:
    ZLVPoint _c1;
    ZLVPoint _c2;
};
