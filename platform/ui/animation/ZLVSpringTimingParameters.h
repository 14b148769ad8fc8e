#pragma once

#include "platform/ui/animation/ZLVTimingCurveProvider.h"
#include "platform/ui/graphics/ZLVPoint.h"

#include <memory>

// A spring timing (the platform's spring timing parameters): a damping ratio and an initial velocity
// (a share of the distance per second, per axis), or a mass, stiffness and damping. Kept as given;
// subclasses may compose it with a cubic curve (timingCurveType composed).
class ZLVSpringTimingParameters : public ZLVTimingCurveProvider {
public:
    // Critically damped, from rest: the platform's default.
    ZLVSpringTimingParameters();
    ZLVSpringTimingParameters(double dampingRatio, ZLVPoint initialVelocity);
    ZLVSpringTimingParameters(double mass, double stiffness, double damping, ZLVPoint initialVelocity);

    double dampingRatio() const { return _dampingRatio; }
    ZLVPoint initialVelocity() const { return _initialVelocity; }
    double mass() const { return _mass; }
    double stiffness() const { return _stiffness; }
    double damping() const { return _damping; }

    ZLVTimingCurveType timingCurveType() const override { return ZLVTimingCurveType::spring; }
    std::shared_ptr<const ZLVCubicTimingParameters> cubicTimingParameters() const override { return nullptr; }
    std::shared_ptr<const ZLVSpringTimingParameters> springTimingParameters() const override;

private:
    double _dampingRatio = 1.0;
    ZLVPoint _initialVelocity;
    double _mass = 1.0;
    double _stiffness = 100.0;
    double _damping = 20.0;
};
