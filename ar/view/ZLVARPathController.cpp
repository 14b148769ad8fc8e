/*
 * Builds one drawing layer per usable configuration layer at construction, then redraws them all
 * from a repeating timer. Each tick runs redraw, which hands the current path to the layers and
 * then tells the debug delegate. Setting a path only stores it, so a new route shows at the next
 * tick.
 */
#include "ar/view/ZLVARPathController.h"

#include <utility>

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRandom.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/scene/ZLVSceneNode.h"

ZLVARPathController::ZLVARPathController(std::shared_ptr<ZLVSceneNode> mainNode,
                                         std::shared_ptr<ZLVARPathConfiguration> configuration,
                                         std::optional<uint32_t> randomSeed)
    : _configuration(std::move(configuration)), _mainNode(std::move(mainNode)) {
    // One generator serves all the layers, so with a fixed seed the draws also depend on the order
    // in which the layers use it.
    const auto random =
        randomSeed ? std::make_shared<__ZLVRandom>(*randomSeed) : std::make_shared<__ZLVRandom>();
    for (const auto& layer : _configuration->layers()) {
        if (layer && layer->type() != ZLVARPathType::scan) {
            _pathLayers.push_back(std::make_shared<ZLVARViewPathLayer>(layer, _mainNode, random));
        }
    }
}

void ZLVARPathController::startUpdating() {
    if (_pathUpdateTimer) {
        _pathUpdateTimer->invalidate();
        _pathUpdateTimer = nullptr;
    }
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_LOG_ERROR("AR path controller: no main loop is installed, the route is not drawn");
        return;
    }
    _pathUpdateTimer =
        loop->scheduleTimer(_configuration->redrawTimerInterval(), true, [weakSelf = weak_from_this()] {
            if (const auto self = weakSelf.lock()) {
                self->redraw();
            }
        });
    _pathUpdateTimer->fire();
}

void ZLVARPathController::clear() {
    // With the path gone, a timer that is still running draws nothing at its next tick.
    _path = nullptr;
    for (const auto& layer : _pathLayers) {
        layer->clear();
    }
}

void ZLVARPathController::redraw() {
    if (!_path) {
        return;
    }
    const auto path = _path; // a delegate may set another
    for (const auto& layer : _pathLayers) {
        layer->update(*path, 0.0F);
    }
    if (const auto delegate = _debugDelegate.lock()) {
        delegate->pathControllerDidDrawPath(path);
    }
}
