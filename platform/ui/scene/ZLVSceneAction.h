#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/scene/ZLVSceneVector3.h"

class ZLVSceneNode;
class ZLVSceneRunningAction;

// What a node does over time (ZLVSceneNode::runAction). An action is an immutable description, shared
// freely: each run keeps its own progress. Durations are seconds of the installed clock's monotonic time
// (ZLVSceneActionRunner steps running actions on the main loop), so a test moves them with its virtual
// clock. A step that goes past an action's end finishes it and hands the rest of the time to what follows
// in a sequence or a repetition.
class ZLVSceneAction {
public:
    using Ptr = std::shared_ptr<const ZLVSceneAction>;
    // Called with the node and the time since the action began, at most its duration; the last call has
    // exactly the duration.
    using CustomBlock = std::function<void(ZLVSceneNode& node, double elapsedSeconds)>;
    using Block = std::function<void(ZLVSceneNode& node)>;

    enum class Kind { fade, custom, rotateBy, sequence, repeatForever, removeFromParent, runBlock };

    // Opacity from its value when the action begins to 1 (fadeIn) or 0 (fadeOut), linearly.
    static Ptr fadeIn(double durationSeconds);
    static Ptr fadeOut(double durationSeconds);
    static Ptr customAction(double durationSeconds, CustomBlock block);
    // Adds `angles` (radians about x, y, z) to the node's Euler angles, evenly over the duration.
    static Ptr rotateBy(const ZLVSceneVector3& angles, double durationSeconds);
    // One after the other; an empty sequence finishes at once.
    static Ptr sequence(std::vector<Ptr> actions);
    // The action again and again; never finishes. An action of no duration runs once per step.
    static Ptr repeatForever(Ptr action);
    // Instant: takes the node out of its parent.
    static Ptr removeFromParentNode();
    // Instant: calls the block with the node.
    static Ptr runBlock(Block block);

    Kind kind() const { return _kind; }
    // Seconds until it finishes: a sequence's sum, infinity for a repetition, 0 when instant.
    double duration() const;

private:
    friend class ZLVSceneRunningAction;

    ZLVSceneAction(Kind kind, double duration) : _kind(kind), _duration(duration) {}

    Kind _kind;
    double _duration;
    float _targetOpacity = 0.0F;
    ZLVSceneVector3 _angles;
    CustomBlock _custom;
    Block _block;
    std::vector<Ptr> _actions;
};
