/*
 * Finds an animation's progress by inverting a cubic curve. Time and progress are separate
 * polynomials of a hidden parameter t, so valueAt first searches for the t whose x equals the
 * given time, then evaluates y at that t. The two helpers supply one coordinate and its derivative
 * for that search.
 */
#include "platform/ui/layers/ZLVMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

namespace {

// One coordinate of the curve at parameter t, with the end points at 0 and 1.
double timingBezier(double t, double p1, double p2) {
    // The end point at 0 adds no term. For t 0.5, p1 0.42 and p2 0.58 the sum is 0.1575 + 0.2175 +
    // 0.125 = 0.5.
    const double u = 1.0 - t;
    return 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t;
}

double timingBezierSlope(double t, double p1, double p2) {
    const double u = 1.0 - t;
    return 3.0 * u * u * p1 + 6.0 * u * t * (p2 - p1) + 3.0 * t * t * (1.0 - p2);
}

} // namespace

ZLVMediaTimingFunction ZLVMediaTimingFunction::functionWithName(Name name) {
    switch (name) {
    case Name::linear:
        return {{0.0, 0.0}, {1.0, 1.0}};
    case Name::easeIn:
        return {{0.42, 0.0}, {1.0, 1.0}};
    case Name::easeOut:
        return {{0.0, 0.0}, {0.58, 1.0}};
    case Name::easeInEaseOut:
        return {{0.42, 0.0}, {0.58, 1.0}};
    case Name::defaultTiming:
        return {{0.25, 0.1}, {0.25, 1.0}};
    }
    return {{0.0, 0.0}, {1.0, 1.0}};
}

ZLVMediaTimingFunction::ZLVMediaTimingFunction(ZLVPoint controlPoint1, ZLVPoint controlPoint2)
    : _c1(controlPoint1), _c2(controlPoint2) {}

double ZLVMediaTimingFunction::valueAt(double time) const {
    const double x = std::clamp(time, 0.0, 1.0);
    // The curve's parameter for x: Newton's steps from x itself, then halving where they stall.
    double t = x;
    for (int step = 0; step < 8; ++step) {
        const double error = timingBezier(t, _c1.x, _c2.x) - x;
        const double slope = timingBezierSlope(t, _c1.x, _c2.x);
        if (std::abs(error) < 1e-9) {
            return timingBezier(t, _c1.y, _c2.y);
        }
        // A nearly flat curve would make the division below overshoot or divide by zero, so
        // halving takes over.
        if (std::abs(slope) < 1e-9) {
            break;
        }
        t = std::clamp(t - error / slope, 0.0, 1.0);
    }
    double low = 0.0;
    double high = 1.0;
    // Restarts from x, dropping wherever Newton's steps ended. Halving relies on x rising with t,
    // which holds when both control points have x within 0 to 1.
    t = x;
    for (int step = 0; step < 64; ++step) {
        const double value = timingBezier(t, _c1.x, _c2.x);
        if (std::abs(value - x) < 1e-9) {
            break;
        }
        (value < x ? low : high) = t;
        t = (low + high) / 2.0;
    }
    return timingBezier(t, _c1.y, _c2.y);
}
