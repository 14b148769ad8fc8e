#pragma once

#include <memory>
#include <optional>

#include "platform/ui/scene/ZLVSceneAction.h"

// One run of an action on a node: its progress. Made and stepped by the node (ZLVSceneNode).
class ZLVSceneRunningAction {
public:
    explicit ZLVSceneRunningAction(ZLVSceneAction::Ptr action) : _action(std::move(action)) {}

    const ZLVSceneAction::Ptr& action() const { return _action; }
    // Moves the run `seconds` forward on `node`. While it runs on: nothing. When it finished in this
    // step: the seconds left over after its end (0 or more).
    std::optional<double> step(ZLVSceneNode& node, double seconds);

private:
    // A step that lands within this of an action's end finishes it, so the clock's whole microseconds
    // never hold a completion back by a frame.
    static constexpr double kEndTolerance = 1e-6;
    // Rounds of a repetition in one step: bounds a step of hours over an action of microseconds.
    static constexpr int kMaximumRepeatsPerStep = 100000;

    ZLVSceneAction::Ptr _action;
    double _elapsed = 0.0;
    bool _started = false;
    float _fromOpacity = 0.0F;
    double _appliedFraction = 0.0;
    size_t _index = 0; // sequence: the action running
    std::unique_ptr<ZLVSceneRunningAction> _child;
};
