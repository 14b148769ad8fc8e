#include "platform/ui/layers/ZLVBasicAnimation.h"

std::optional<ZLVAnimationValue>
ZLVBasicAnimation::valueAtProgress(double progress,
                                   const std::optional<ZLVAnimationValue>& modelValue) const {
    const std::optional<ZLVAnimationValue> from = _from ? _from : modelValue;
    std::optional<ZLVAnimationValue> to = _to;
    if (!to && _by && from && std::holds_alternative<double>(*_by) && std::holds_alternative<double>(*from)) {
        to = std::get<double>(*from) + std::get<double>(*_by);
    }
    if (!to) {
        to = modelValue;
    }
    if (!from || !to) {
        return from ? from : to;
    }
    return ZLVInterpolateAnimationValues(*from, *to, progress);
}
