#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "ar/view/ZLVARAutoPathMode.h"

class ZLVARAutoPathControllerDelegate;
class ZLVARViewPath;
class ZLVRunLoopTimer;

// The debug auto-path generator: lets a developer try the AR screen without a real route. Each start
// builds a fixed simulated path (ZLVARDebugPath) and, on a repeating 3 s timer of the main loop, hands
// it to the screen as if the user walked along it; the first tick runs during the start.
//
// The walking modes (standard, levelChange, levelChangeCancel, buildingChange) keep a list of their
// nodes and show a new path of the list on every tick, then end the walk when 3 nodes are left (the
// screen moves to destinationReached and the timer stops) or take their step: advance (drop the first
// node, move the rest 4 m nearer), hold twice at the first portal, or turn back once at the first
// portal, restoring the initial path node by node. pathCorrections and staticPath show one path on
// every tick until stop.
//
// The screen is reached through the delegate (the debug controller) and its own delegate; a missing
// link skips that tick's hand-over. The timer holds the generator weakly: once it is gone, ticks do
// nothing. Main thread only. Made with make_shared.
class ZLVARAutoPathController : public std::enable_shared_from_this<ZLVARAutoPathController> {
public:
    static constexpr double kTickIntervalSeconds = 3.0;
    // The walks move their nodes by this much per step (metres).
    static constexpr float kStepLength = 4.0F;
    // A walk ends on the tick that shows this many nodes.
    static constexpr size_t kNodesLeftAtTheEnd = 3;
    // Ticks a walk stays still at its first portal.
    static constexpr int kPortalHolds = 2;

    ZLVARAutoPathController();
    ~ZLVARAutoPathController();
    ZLVARAutoPathController(const ZLVARAutoPathController&) = delete;
    ZLVARAutoPathController& operator=(const ZLVARAutoPathController&) = delete;

    std::shared_ptr<ZLVARAutoPathControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVARAutoPathControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    // Stays empty: the walks keep their path themselves.
    const std::shared_ptr<const ZLVARViewPath>& path() const { return _path; }
    const std::shared_ptr<ZLVRunLoopTimer>& autoPathTimer() const { return _autoPathTimer; }
    // Which walk the debug controller starts; levelChange at first.
    ZLVARAutoPathMode mode() const { return _mode; }
    void setMode(ZLVARAutoPathMode mode) { _mode = mode; }

    // Each starts its walk: a walk running before is stopped.
    void startStandard();
    void startLevelChange();
    void startLevelChangeCancel();
    void startBuildingChange();
    void startPathCorrections();
    void startStaticPath();
    // Ends the walk; nothing is reported.
    void stop();

private:
    struct Walk;

    void start(std::shared_ptr<Walk> walk);
    void tick(Walk& walk);
    void show(const std::shared_ptr<const ZLVARViewPath>& path) const;
    void reachDestination() const;

    std::weak_ptr<ZLVARAutoPathControllerDelegate> _delegate;
    std::shared_ptr<const ZLVARViewPath> _path;
    std::shared_ptr<ZLVRunLoopTimer> _autoPathTimer;
    ZLVARAutoPathMode _mode = ZLVARAutoPathMode::levelChange;
};
