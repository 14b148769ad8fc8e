#include "platform/ui/layers/ZLVKeyframeAnimation.h"

#include <algorithm>

std::optional<ZLVAnimationValue> ZLVKeyframeAnimation::valueAtProgress(double progress) const {
    if (_values.empty()) {
        return std::nullopt;
    }
    const size_t count = _values.size();
    const auto timeOf = [&](size_t index) {
        if (_keyTimes.size() == count) {
            return _keyTimes[index];
        }
        return count == 1 ? 0.0 : static_cast<double>(index) / static_cast<double>(count - 1);
    };
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress <= timeOf(0)) {
        return _values.front();
    }
    for (size_t index = 1; index < count; ++index) {
        const double start = timeOf(index - 1);
        const double end = timeOf(index);
        if (progress < end) {
            if (_calculationMode == "discrete" || end <= start) {
                return _values[index - 1];
            }
            return ZLVInterpolateAnimationValues(_values[index - 1], _values[index],
                                                 (progress - start) / (end - start));
        }
    }
    return _values.back();
}
