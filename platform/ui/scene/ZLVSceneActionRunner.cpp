/*
 * Keeps one list of nodes with actions and one display link for the whole process. watch lists a
 * node and makes sure the link runs; the link calls step, which advances the nodes, drops idle
 * ones and stops the link once the list is empty.
 */
#include "platform/ui/scene/ZLVSceneActionRunner.h"

#include "engine/core/__ZLVClock.h"
#include "platform/mainloop/ZLVDisplayLink.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/scene/ZLVSceneNode.h"

#include <algorithm>

namespace {

// Main thread only, like the nodes.
struct SceneActionRunnerState {
    std::vector<std::weak_ptr<ZLVSceneNode>> nodes;
    std::shared_ptr<ZLVDisplayLink> link;
    // Remembers which loop the link belongs to without keeping it alive, so watch can renew the
    // link after another loop is installed.
    std::weak_ptr<ZLVMainLoop> linkLoop;
};

SceneActionRunnerState& sceneActionRunnerState() {
    static SceneActionRunnerState state;
    return state;
}

void sceneActionRunnerStopLink(SceneActionRunnerState& state) {
    if (state.link) {
        state.link->invalidate();
        state.link.reset();
    }
}

} // namespace

void ZLVSceneActionRunner::watch(const std::shared_ptr<ZLVSceneNode>& node) {
    auto& state = sceneActionRunnerState();
    // The flag keeps a node from being listed twice and so stepped twice a frame.
    if (!node->_watchedByRunner) {
        node->_watchedByRunner = true;
        state.nodes.push_back(node);
    }
    const auto loop = ZLVMainLoop::installed();
    if (loop && (!state.link || !state.link->isValid() || state.linkLoop.lock() != loop)) {
        sceneActionRunnerStopLink(state);
        state.link = loop->addDisplayLink(kFramesPerSecond, [](double) { step(); });
        state.linkLoop = loop;
    }
}

void ZLVSceneActionRunner::step() {
    auto& state = sceneActionRunnerState();
    const double now = static_cast<double>(__ZLVClock::current().steadyMicroseconds()) / 1e6;
    // Nodes may start actions on others while stepping: step the list as it was.
    const auto nodes = state.nodes;
    for (const auto& weak : nodes) {
        if (const auto node = weak.lock()) {
            node->updateActions(now);
        }
    }
    // Sweeps the live list, not the copy, so nodes added during the stepping stay. The flag must
    // be cleared on dropping, or watch would never list that node again.
    std::erase_if(state.nodes, [](const std::weak_ptr<ZLVSceneNode>& weak) {
        const auto node = weak.lock();
        if (node && !node->hasActions()) {
            node->_watchedByRunner = false;
        }
        return !node || !node->hasActions();
    });
    if (state.nodes.empty()) {
        sceneActionRunnerStopLink(state);
    }
}

size_t ZLVSceneActionRunner::watchedCount() {
    return sceneActionRunnerState().nodes.size();
}
