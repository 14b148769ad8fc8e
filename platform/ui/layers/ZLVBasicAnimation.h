#pragma once

#include "platform/ui/layers/ZLVAnimationValue.h"
#include "platform/ui/layers/ZLVPropertyAnimation.h"

#include <optional>
#include <string>
#include <utility>

// An animation of a property from one value to another (the platform's basic animation).
class ZLVBasicAnimation : public ZLVPropertyAnimation {
public:
    using ZLVPropertyAnimation::ZLVPropertyAnimation;

    const std::optional<ZLVAnimationValue>& fromValue() const { return _from; }
    void setFromValue(std::optional<ZLVAnimationValue> value) { _from = std::move(value); }
    const std::optional<ZLVAnimationValue>& toValue() const { return _to; }
    void setToValue(std::optional<ZLVAnimationValue> value) { _to = std::move(value); }
    // Numbers only: the end is the start plus this.
    const std::optional<ZLVAnimationValue>& byValue() const { return _by; }
    void setByValue(std::optional<ZLVAnimationValue> value) { _by = std::move(value); }

    // The property's value at a progress (0 to 1, see progressAt), with the layer's own value for an end
    // the animation leaves open; none when neither says.
    std::optional<ZLVAnimationValue>
    valueAtProgress(double progress, const std::optional<ZLVAnimationValue>& modelValue) const;

private:
    std::optional<ZLVAnimationValue> _from;
    std::optional<ZLVAnimationValue> _to;
    std::optional<ZLVAnimationValue> _by;
};
