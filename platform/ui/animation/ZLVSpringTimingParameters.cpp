/*
 * Holds a spring both as a damping ratio and as mass, stiffness and damping; the constructors
 * derive whichever side was not given.
 */
#include "platform/ui/animation/ZLVSpringTimingParameters.h"

#include <cmath>

ZLVSpringTimingParameters::ZLVSpringTimingParameters() = default;

// `_mass` and `_stiffness` are declared before `_damping`, so their defaults are already set when
// it is computed: a ratio of 0.5 gives 2 * 0.5 * sqrt(100 * 1) = 10.
ZLVSpringTimingParameters::ZLVSpringTimingParameters(double dampingRatio, ZLVPoint initialVelocity)
    : _dampingRatio(dampingRatio), _initialVelocity(initialVelocity),
      _damping(2.0 * dampingRatio * std::sqrt(_stiffness * _mass)) {}

// The ratio falls back to 1 unless mass and stiffness are both positive, which keeps a zero out of
// the divisor.
ZLVSpringTimingParameters::ZLVSpringTimingParameters(double mass, double stiffness, double damping,
                                                     ZLVPoint initialVelocity)
    : _dampingRatio(mass > 0.0 && stiffness > 0.0 ? damping / (2.0 * std::sqrt(stiffness * mass)) : 1.0),
      _initialVelocity(initialVelocity), _mass(mass), _stiffness(stiffness), _damping(damping) {}

std::shared_ptr<const ZLVSpringTimingParameters> ZLVSpringTimingParameters::springTimingParameters() const {
    return std::static_pointer_cast<const ZLVSpringTimingParameters>(shared_from_this());
}
