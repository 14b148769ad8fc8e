#include "ui/screens/ZLVPathEventsHandler.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/managers/ZLVPathSession.h"

void ZLVPathEventsHandler::startHandlingPathSession(const std::shared_ptr<ZLVPathSession>& session) {
    _pathSession.set(session);
    _shouldHandlePathUpdates.store(true);
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(shared_from_this()), session] {
        const auto self = weak.lock();
        if (self && session) {
            session->addListener(std::static_pointer_cast<ZLVPathEventsHandler>(self));
        }
    });
}

void ZLVPathEventsHandler::stopHandlingPathSession() {
    const auto session = _pathSession.get();
    if (!session) {
        return;
    }
    _shouldHandlePathUpdates.store(false);
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(shared_from_this()), session] {
        if (const auto self = weak.lock()) {
            session->removeListener(std::static_pointer_cast<ZLVPathEventsHandler>(self));
        }
    });
}
