#pragma once

#include <memory>

class ZLVCubicTimingParameters;
class ZLVSpringTimingParameters;

// The platform's kinds of timing curve, with its raw values.
enum class ZLVTimingCurveType { builtin = 0, cubic = 1, spring = 2, composed = 3 };

// What a property animator's timing is (the platform's timing-curve provider): a cubic curve, a
// spring, or both composed. Kept as parameters; the stand-in's animators apply their changes at the
// end whatever the curve. Providers live in shared pointers (a provider may answer itself).
class ZLVTimingCurveProvider : public std::enable_shared_from_this<ZLVTimingCurveProvider> {
public:
    virtual ~ZLVTimingCurveProvider() = default;

    virtual ZLVTimingCurveType timingCurveType() const = 0;
    // None when the timing has no such part.
    virtual std::shared_ptr<const ZLVCubicTimingParameters> cubicTimingParameters() const = 0;
    virtual std::shared_ptr<const ZLVSpringTimingParameters> springTimingParameters() const = 0;
};
