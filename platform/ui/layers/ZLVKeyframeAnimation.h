#pragma once

#include "platform/ui/layers/ZLVAnimationValue.h"
#include "platform/ui/layers/ZLVPropertyAnimation.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// An animation of a property through a list of values at key times (the platform's key-frame
// animation). Without key times the values are evenly spaced; "linear" moves between neighbours,
// "discrete" holds each value until the next key time.
class ZLVKeyframeAnimation : public ZLVPropertyAnimation {
public:
    using ZLVPropertyAnimation::ZLVPropertyAnimation;

    const std::vector<ZLVAnimationValue>& values() const { return _values; }
    void setValues(std::vector<ZLVAnimationValue> values) { _values = std::move(values); }
    // Shares of the duration, one per value, from 0 to 1.
    const std::vector<double>& keyTimes() const { return _keyTimes; }
    void setKeyTimes(std::vector<double> times) { _keyTimes = std::move(times); }
    const std::string& calculationMode() const { return _calculationMode; }
    void setCalculationMode(std::string mode) { _calculationMode = std::move(mode); }

    // The property's value at a progress (0 to 1); none without values.
    std::optional<ZLVAnimationValue> valueAtProgress(double progress) const;

private:
    std::vector<ZLVAnimationValue> _values;
    std::vector<double> _keyTimes;
    std::string _calculationMode = "linear";
};
