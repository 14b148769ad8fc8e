#pragma once

#include "platform/ui/layers/ZLVAnimation.h"

#include <memory>
#include <utility>
#include <vector>

// Animations that run together under one timing (the platform's animation group): the group's
// duration, repetition and delegate govern; its members are records of what moves.
class ZLVAnimationGroup : public ZLVAnimation {
public:
    const std::vector<std::shared_ptr<ZLVAnimation>>& animations() const { return _animations; }
    void setAnimations(std::vector<std::shared_ptr<ZLVAnimation>> animations) {
        _animations = std::move(animations);
    }

private:
    std::vector<std::shared_ptr<ZLVAnimation>> _animations;
};
