#pragma once

#include "api/ZLVPathSessionDelegate.h"
#include "ui/map/Atomic.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

#include <atomic>
#include <memory>

class ZLVPathSession;

// Connects the widget's running path session to the widget while it shows path finding: keeps the
// route drawn on the map, tells the path-finding screen every route and state, tells the tracking-mode
// events handler when guidance starts (active) and stops (arrived, aborted, or stopped here), and on a
// failed session leaves path finding with the "no path" popup.
//
// Lifecycle: idle until started; following while routes are shown; ended once the session reported
// arrived or aborted, or the handler was stopped: later routes are ignored, states still reach the
// widget. A failed session leaves the switch on: the widget leaves path finding, which stops the
// handler. Stopping ALWAYS aborts the session (also after arrival) and takes the route off the map.
//
// Threads: start and stop on the main thread. The session calls its delegate on its own queue, where
// only the session box and the update switch are touched; every effect on the widget is posted to the
// main queue, holding the handler weakly, so a released handler ignores late notifications.
class ZLVPathEventsHandler : public ZLVBaseEventsHandler, public ZLVPathSessionDelegate {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    std::shared_ptr<ZLVPathSession> pathSession() const { return _pathSession.get(); }
    bool shouldHandlePathUpdates() const { return _shouldHandlePathUpdates.load(); }

    // Shows the session's current route on the map and in the screen, then listens to the session: the
    // session's replay of that route to a new listener finds it drawn already.
    void startHandlingPathSession(const std::shared_ptr<ZLVPathSession>& session);
    // Stops listening, aborts the session, shows the aborted look and takes the route off the map;
    // nothing when never started.
    void stopHandlingPathSession();

    // The session's notifications, on any queue. The live direction reaches the screen's header through
    // the session itself, so it is not asked for.
    bool respondsTo(Operation operation) const override;
    void onPathSessionCalculatedPath(const std::shared_ptr<ZLVPathSession>& session,
                                     const std::shared_ptr<ZLVPath>& path) override;
    void onPathSessionUpdatedState(const std::shared_ptr<ZLVPathSession>& session,
                                   ZLVPathSessionState state) override;

private:
    std::weak_ptr<ZLVPathEventsHandler> weakSelf();
    // On the main thread: the route becomes the map's current path, drawn on the displayed level.
    void showPathOnMap(const std::shared_ptr<ZLVPath>& path);
    void applyState(ZLVPathSessionState state);
    void handleFailure();

    Atomic<std::shared_ptr<ZLVPathSession>> _pathSession{nullptr};
    std::atomic<bool> _shouldHandlePathUpdates{false};
};
