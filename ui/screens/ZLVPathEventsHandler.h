#pragma once

#include "api/ZLVPathSessionDelegate.h"
#include "ui/map/Atomic.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

#include <atomic>
#include <memory>

class ZLVPathSession;

// Follows the widget's running path session. The session and the update switch live in atomic boxes, so
// the session's queue may read them while the main thread starts or stops; listening to the session
// begins and ends on the main thread (ZLVDispatchAsyncOnMainQueue, holding the handler weakly).
class ZLVPathEventsHandler : public ZLVBaseEventsHandler, public ZLVPathSessionDelegate {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    std::shared_ptr<ZLVPathSession> pathSession() const { return _pathSession.get(); }
    bool shouldHandlePathUpdates() const { return _shouldHandlePathUpdates.load(); }

    // Stores the session, sets the switch and begins listening to it.
    void startHandlingPathSession(const std::shared_ptr<ZLVPathSession>& session);
    // With a session: clears the switch and stops listening to it.
    void stopHandlingPathSession();

private:
    Atomic<std::shared_ptr<ZLVPathSession>> _pathSession{nullptr};
    std::atomic<bool> _shouldHandlePathUpdates{false};
};
