/*
 * Turns a named curve or a pair of control points into one timing function, which then answers for
 * both; `_builtin` remembers which of the two was given.
 */
#include "platform/ui/animation/ZLVCubicTimingParameters.h"

namespace {

ZLVMediaTimingFunction cubicFunctionOfCurve(ZLVViewAnimationCurve curve) {
    switch (curve) {
    case ZLVViewAnimationCurve::easeInOut:
        return ZLVMediaTimingFunction::functionWithName(ZLVMediaTimingFunction::Name::easeInEaseOut);
    case ZLVViewAnimationCurve::easeIn:
        return ZLVMediaTimingFunction::functionWithName(ZLVMediaTimingFunction::Name::easeIn);
    case ZLVViewAnimationCurve::easeOut:
        return ZLVMediaTimingFunction::functionWithName(ZLVMediaTimingFunction::Name::easeOut);
    case ZLVViewAnimationCurve::linear:
        return ZLVMediaTimingFunction::functionWithName(ZLVMediaTimingFunction::Name::linear);
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer; it
    // counts as linear.
    return ZLVMediaTimingFunction::functionWithName(ZLVMediaTimingFunction::Name::linear);
}

} // namespace

ZLVCubicTimingParameters::ZLVCubicTimingParameters()
    : ZLVCubicTimingParameters(ZLVViewAnimationCurve::easeInOut) {}

ZLVCubicTimingParameters::ZLVCubicTimingParameters(ZLVViewAnimationCurve curve)
    : _curve(curve), _function(cubicFunctionOfCurve(curve)), _builtin(true) {}

// `_curve` is only a filler here: animationCurve() answers easeInOut whatever the points are, so
// check timingCurveType() first.
ZLVCubicTimingParameters::ZLVCubicTimingParameters(ZLVPoint controlPoint1, ZLVPoint controlPoint2)
    : _curve(ZLVViewAnimationCurve::easeInOut), _function(controlPoint1, controlPoint2), _builtin(false) {}

// Needs an object owned by a shared pointer, else shared_from_this() throws std::bad_weak_ptr; the
// result shares that ownership.
std::shared_ptr<const ZLVCubicTimingParameters> ZLVCubicTimingParameters::cubicTimingParameters() const {
    return std::static_pointer_cast<const ZLVCubicTimingParameters>(shared_from_this());
}
