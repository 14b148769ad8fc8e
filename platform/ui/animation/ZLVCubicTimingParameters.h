#pragma once

#include "platform/ui/animation/ZLVTimingCurveProvider.h"
#include "platform/ui/animation/ZLVViewAnimationCurve.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/layers/ZLVMediaTimingFunction.h"

#include <memory>

// A cubic timing curve (the platform's cubic timing parameters): a built-in curve, or one of two
// control points between (0, 0) and (1, 1).
class ZLVCubicTimingParameters : public ZLVTimingCurveProvider {
public:
    // The platform's default: ease in and out.
    ZLVCubicTimingParameters();
    explicit ZLVCubicTimingParameters(ZLVViewAnimationCurve curve);
    ZLVCubicTimingParameters(ZLVPoint controlPoint1, ZLVPoint controlPoint2);

    ZLVViewAnimationCurve animationCurve() const { return _curve; }
    ZLVPoint controlPoint1() const { return _function.controlPoint1(); }
    ZLVPoint controlPoint2() const { return _function.controlPoint2(); }
    // The curve as a timing function, for reading progress off it.
    const ZLVMediaTimingFunction& timingFunction() const { return _function; }

    // Built-in for a named curve, cubic for control points.
    ZLVTimingCurveType timingCurveType() const override {
        return _builtin ? ZLVTimingCurveType::builtin : ZLVTimingCurveType::cubic;
    }
    std::shared_ptr<const ZLVCubicTimingParameters> cubicTimingParameters() const override;
    std::shared_ptr<const ZLVSpringTimingParameters> springTimingParameters() const override {
        return nullptr;
    }

private:
    ZLVViewAnimationCurve _curve;
    ZLVMediaTimingFunction _function;
    bool _builtin;
};
