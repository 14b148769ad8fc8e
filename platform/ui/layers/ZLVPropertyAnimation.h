#pragma once

#include "platform/ui/layers/ZLVAnimation.h"

#include <string>
#include <utility>

// An animation of one property of a layer, named by its key path ("opacity", "strokeEnd",
// "transform.scale.xy"...), as the platform names it.
class ZLVPropertyAnimation : public ZLVAnimation {
public:
    explicit ZLVPropertyAnimation(std::string keyPath) : _keyPath(std::move(keyPath)) {}

    const std::string& keyPath() const { return _keyPath; }

private:
    std::string _keyPath;
};
