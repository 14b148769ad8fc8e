#pragma once

#include <memory>
#include <vector>

class ZLVDisplayLink;
class ZLVSceneNode;

// Steps the actions of every node that runs one, on a display link of the installed main loop (60 a
// second) while any runs, so actions advance with the main loop's clock: a test's virtual clock moves
// them. Without an installed loop nothing steps by itself; step() does it by hand. Main thread only.
class ZLVSceneActionRunner {
public:
    static constexpr double kFramesPerSecond = 60.0;

    // Called by a node that starts an action.
    static void watch(const std::shared_ptr<ZLVSceneNode>& node);
    // Moves every watched node's actions to the clock's present; nodes gone or idle are dropped.
    static void step();
    // Nodes with running actions.
    static size_t watchedCount();

    ZLVSceneActionRunner() = delete;
};
