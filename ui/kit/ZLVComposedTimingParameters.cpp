#include "ui/kit/ZLVComposedTimingParameters.h"

#include "platform/ui/animation/ZLVCubicTimingParameters.h"

std::shared_ptr<const ZLVCubicTimingParameters> ZLVComposedTimingParameters::cubicTimingParameters() const {
    return std::make_shared<ZLVCubicTimingParameters>(ZLVPoint{0.5, 0.1}, ZLVPoint{0.5, 0.9});
}
