#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathControllerDebugDelegate.h"
#include "ar/view/ZLVARViewPath.h"
#include "ar/view/ZLVARViewPathLayer.h"

class ZLVRunLoopTimer;
class ZLVSceneNode;
class __ZLVRandom;

// Redraws the AR view's route on a fixed period: one ZLVARViewPathLayer per layer of the path
// configuration (in configuration order, the floor-scanning layer left out), each laid out again and
// drawn under `mainNode` (the floor node) on every tick of a repeating main-loop timer of the
// configuration's redraw interval, then the debug delegate is told. Without a path a tick draws nothing.
//
// The view controller gives it each new route (setPath), starts it (startUpdating) and stops it by
// invalidating and emptying the timer, then clear(). Held in a shared pointer (make_shared): the timer
// refers to it weakly. Main thread only (the timer runs on the main loop).
class ZLVARPathController : public std::enable_shared_from_this<ZLVARPathController> {
public:
    // `randomSeed`: the layout's draws start from it (a test fixes them); from the system's random
    // device without one.
    ZLVARPathController(std::shared_ptr<ZLVSceneNode> mainNode,
                        std::shared_ptr<ZLVARPathConfiguration> configuration,
                        std::optional<uint32_t> randomSeed = std::nullopt);
    ZLVARPathController(const ZLVARPathController&) = delete;
    ZLVARPathController& operator=(const ZLVARPathController&) = delete;

    const std::shared_ptr<const ZLVARViewPath>& path() const { return _path; }
    void setPath(std::shared_ptr<const ZLVARViewPath> path) { _path = std::move(path); }
    const std::shared_ptr<ZLVARPathConfiguration>& configuration() const { return _configuration; }
    void setDebugDelegate(std::weak_ptr<ZLVARPathControllerDebugDelegate> delegate) {
        _debugDelegate = std::move(delegate);
    }
    const std::shared_ptr<ZLVSceneNode>& mainNode() const { return _mainNode; }
    const std::shared_ptr<ZLVRunLoopTimer>& pathUpdateTimer() const { return _pathUpdateTimer; }
    void setPathUpdateTimer(std::shared_ptr<ZLVRunLoopTimer> timer) { _pathUpdateTimer = std::move(timer); }
    const std::vector<std::shared_ptr<ZLVARViewPathLayer>>& pathLayers() const { return _pathLayers; }

    // Invalidates a running timer, schedules a new repeating one on the installed main loop and fires it
    // at once, so the first redraw happens now. Without an installed loop nothing is scheduled (error
    // logged).
    void startUpdating();
    // Empties the path and takes every layer's drawing out of the scene at once.
    void clear();

private:
    void redraw();

    std::shared_ptr<const ZLVARViewPath> _path;
    const std::shared_ptr<ZLVARPathConfiguration> _configuration;
    std::weak_ptr<ZLVARPathControllerDebugDelegate> _debugDelegate;
    const std::shared_ptr<ZLVSceneNode> _mainNode;
    std::shared_ptr<ZLVRunLoopTimer> _pathUpdateTimer;
    std::vector<std::shared_ptr<ZLVARViewPathLayer>> _pathLayers;
};
