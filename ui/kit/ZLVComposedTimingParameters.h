#pragma once

#include "platform/ui/animation/ZLVSpringTimingParameters.h"

#include <memory>

// The timing of the popup's and the details' animations: a spring composed with a fixed cubic curve
// through the control points (0.5, 0.1) and (0.5, 0.9), slow at both ends. The spring part is the
// object itself; the initialisers are the spring's. Kept in shared pointers, as every timing.
class ZLVComposedTimingParameters : public ZLVSpringTimingParameters {
public:
    using ZLVSpringTimingParameters::ZLVSpringTimingParameters;

    ZLVTimingCurveType timingCurveType() const override { return ZLVTimingCurveType::composed; }
    // A new curve on each call, as the platform's.
    std::shared_ptr<const ZLVCubicTimingParameters> cubicTimingParameters() const override;
};
