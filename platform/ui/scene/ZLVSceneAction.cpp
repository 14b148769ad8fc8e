/*
 * Factories for the kinds of action. Each sets the fields its kind uses and leaves the others at
 * their defaults, and each returns a pointer to const, so one action can serve many runs. The
 * constructor is private, which is why they call new instead of std::make_shared.
 */
#include "platform/ui/scene/ZLVSceneAction.h"

#include <algorithm>
#include <limits>

// A negative duration becomes 0. So does a NaN, because std::max returns its first argument when
// the comparison is false.
ZLVSceneAction::Ptr ZLVSceneAction::fadeIn(double durationSeconds) {
    auto action =
        std::shared_ptr<ZLVSceneAction>(new ZLVSceneAction(Kind::fade, std::max(0.0, durationSeconds)));
    action->_targetOpacity = 1.0F;
    return action;
}

ZLVSceneAction::Ptr ZLVSceneAction::fadeOut(double durationSeconds) {
    auto action =
        std::shared_ptr<ZLVSceneAction>(new ZLVSceneAction(Kind::fade, std::max(0.0, durationSeconds)));
    action->_targetOpacity = 0.0F;
    return action;
}

ZLVSceneAction::Ptr ZLVSceneAction::customAction(double durationSeconds, CustomBlock block) {
    auto action =
        std::shared_ptr<ZLVSceneAction>(new ZLVSceneAction(Kind::custom, std::max(0.0, durationSeconds)));
    action->_custom = std::move(block);
    return action;
}

ZLVSceneAction::Ptr ZLVSceneAction::rotateBy(const ZLVSceneVector3& angles, double durationSeconds) {
    auto action =
        std::shared_ptr<ZLVSceneAction>(new ZLVSceneAction(Kind::rotateBy, std::max(0.0, durationSeconds)));
    action->_angles = angles;
    return action;
}

// Nulls are dropped before the sum, which dereferences every entry. Durations of 0.5, 0 and 2
// total 2.5; a repetition among them makes the total infinite.
ZLVSceneAction::Ptr ZLVSceneAction::sequence(std::vector<Ptr> actions) {
    std::erase(actions, nullptr);
    double total = 0.0;
    for (const auto& action : actions) {
        total += action->duration();
    }
    auto action = std::shared_ptr<ZLVSceneAction>(new ZLVSceneAction(Kind::sequence, total));
    action->_actions = std::move(actions);
    return action;
}

// A null action leaves the list empty, yet the duration is still infinite.
ZLVSceneAction::Ptr ZLVSceneAction::repeatForever(Ptr repeated) {
    auto action = std::shared_ptr<ZLVSceneAction>(
        new ZLVSceneAction(Kind::repeatForever, std::numeric_limits<double>::infinity()));
    if (repeated) {
        action->_actions.push_back(std::move(repeated));
    }
    return action;
}

ZLVSceneAction::Ptr ZLVSceneAction::removeFromParentNode() {
    return std::shared_ptr<ZLVSceneAction>(new ZLVSceneAction(Kind::removeFromParent, 0.0));
}

ZLVSceneAction::Ptr ZLVSceneAction::runBlock(Block block) {
    auto action = std::shared_ptr<ZLVSceneAction>(new ZLVSceneAction(Kind::runBlock, 0.0));
    action->_block = std::move(block);
    return action;
}

double ZLVSceneAction::duration() const {
    return _duration;
}
