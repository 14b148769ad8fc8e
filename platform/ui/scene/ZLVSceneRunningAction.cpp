/*
 * Moves one action along by a span of time and returns the time left over once it ends, or nothing
 * while it still runs. Sequences and repeats step a child run and pass its leftover on, so no time
 * is lost where one action follows another. Progress is kept in the run; the action itself is only
 * read.
 */
#include "platform/ui/scene/ZLVSceneRunningAction.h"

#include "platform/ui/scene/ZLVSceneNode.h"

#include <algorithm>

std::optional<double> ZLVSceneRunningAction::step(ZLVSceneNode& node, double seconds) {
    const ZLVSceneAction& action = *_action;
    const double duration = action._duration;
    switch (action._kind) {
    case ZLVSceneAction::Kind::fade:
    case ZLVSceneAction::Kind::custom:
    case ZLVSceneAction::Kind::rotateBy: {
        // Read at the first step, so a fade inside a sequence starts from the opacity its
        // predecessors left.
        if (!_started) {
            _started = true;
            _fromOpacity = node.getOpacity();
        }
        _elapsed += seconds;
        // Summed steps can fall just short of the duration through rounding; the tolerance saves
        // an extra step.
        const bool finished = _elapsed >= duration - kEndTolerance;
        const double fraction = finished || duration <= 0 ? 1.0 : _elapsed / duration;
        if (action._kind == ZLVSceneAction::Kind::fade) {
            node.setOpacity(_fromOpacity +
                            (action._targetOpacity - _fromOpacity) * static_cast<float>(fraction));
        } else if (action._kind == ZLVSceneAction::Kind::custom) {
            if (action._custom) {
                action._custom(node, finished ? duration : _elapsed);
            }
        } else {
            // Only the increment is added, so other changes to the angles survive. Fractions 0.25
            // and then 0.6 add 0.25 and 0.35 of the turn.
            const auto delta = static_cast<float>(fraction - _appliedFraction);
            _appliedFraction = fraction;
            node.setEulerAngles(node.getEulerAngles() + action._angles * delta);
        }
        if (!finished) {
            return std::nullopt;
        }
        return std::max(0.0, _elapsed - duration);
    }
    case ZLVSceneAction::Kind::removeFromParent:
        // This may drop the node's last other owner; the reference held by updateActions keeps it
        // alive for the steps that follow.
        node.removeFromParentNode();
        return seconds;
    case ZLVSceneAction::Kind::runBlock:
        if (action._block) {
            action._block(node);
        }
        return seconds;
    case ZLVSceneAction::Kind::sequence:
        while (_index < action._actions.size()) {
            if (!_child) {
                _child = std::make_unique<ZLVSceneRunningAction>(action._actions[_index]);
            }
            const auto left = _child->step(node, seconds);
            if (!left) {
                return std::nullopt;
            }
            // A 0.3 s fade given 0.4 s leaves 0.1 s, which the next action receives in this same
            // step.
            seconds = *left;
            _child.reset();
            ++_index;
        }
        return seconds;
    case ZLVSceneAction::Kind::repeatForever:
        if (action._actions.empty()) {
            return std::nullopt;
        }
        // The cap bounds the catching up after a long pause; time beyond it is dropped.
        for (int round = 0; round < kMaximumRepeatsPerStep; ++round) {
            if (!_child) {
                _child = std::make_unique<ZLVSceneRunningAction>(action._actions.front());
            }
            const auto left = _child->step(node, seconds);
            if (!left) {
                break;
            }
            _child.reset();
            // An action of no duration runs once per step, or the step would never end.
            if (action._actions.front()->duration() <= 0) {
                break;
            }
            seconds = *left;
        }
        return std::nullopt;
    }
    return seconds;
}
