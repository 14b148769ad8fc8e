/*
 * Turns a path session's events into delegate calls with public objects. Each handler asks the
 * file-local helper for a delegate that is alive and implements the operation, and returns at once
 * if there is none. Otherwise it converts the session and the event's own value, and makes the
 * call without testing the results for null.
 */
#include "api/managers/__ZLVPathSessionListenerWrapper.h"

#include "api/ZLVPathSessionDelegate.h"
#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVGraphConverter.h"
#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVPath.h"
#include "engine/model/__ZLVLiveDirection.h"

namespace {

using PathSessionWrapperOperation = ZLVPathSessionDelegate::Operation;

// Returns an owning pointer, so the caller's copy keeps the delegate alive while the arguments are
// converted and the call runs.
std::shared_ptr<ZLVPathSessionDelegate>
pathSessionWrapperTaker(const std::weak_ptr<ZLVPathSessionDelegate>& listener,
                        PathSessionWrapperOperation operation) {
    auto alive = listener.lock();
    // The && binds tighter than the ?:, so both conditions together choose between the delegate
    // and null, and respondsTo is not reached on an expired one.
    return alive && alive->respondsTo(operation) ? alive : nullptr;
}

} // namespace

__ZLVPathSessionListenerWrapper::__ZLVPathSessionListenerWrapper(
    const std::shared_ptr<ZLVPathSessionDelegate>& listener)
    : _listener(listener) {}

void __ZLVPathSessionListenerWrapper::onPathSessionCalculatedPath(std::shared_ptr<__ZLVPathSession> session,
                                                                  std::shared_ptr<__ZLVPath> path) {
    const auto listener =
        pathSessionWrapperTaker(_listener, PathSessionWrapperOperation::PathSessionCalculatedPath);
    if (!listener) {
        return;
    }
    // The session is converted anew for each event, so a delegate may see different facade
    // pointers for one and the same session.
    listener->onPathSessionCalculatedPath(ZLVGraphConverter::pathSessionWithMultiplatformPathSession(session),
                                          ZLVGraphConverter::pathWithMultiplatformPath(path));
}

void __ZLVPathSessionListenerWrapper::onPathSessionCalculatedLiveDirection(
    std::shared_ptr<__ZLVPathSession> session, const __ZLVLiveDirection& liveDirection) {
    const auto listener =
        pathSessionWrapperTaker(_listener, PathSessionWrapperOperation::PathSessionCalculatedLiveDirection);
    if (!listener) {
        return;
    }
    // The instruction comes in by reference; the shared copy gives the public object a record of
    // its own that outlives this callback.
    listener->onPathSessionCalculatedLiveDirection(
        ZLVGraphConverter::pathSessionWithMultiplatformPathSession(session),
        ZLVLiveDirection::initWithLiveDirection(std::make_shared<__ZLVLiveDirection>(liveDirection)));
}

void __ZLVPathSessionListenerWrapper::onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession> session,
                                                                __ZLVPathSessionState state) {
    const auto listener =
        pathSessionWrapperTaker(_listener, PathSessionWrapperOperation::PathSessionUpdatedState);
    if (!listener) {
        return;
    }
    // The state goes through the converter, not a cast, so the engine's and the public numbering
    // need not match.
    listener->onPathSessionUpdatedState(
        ZLVGraphConverter::pathSessionWithMultiplatformPathSession(session),
        ZLVGraphConverter::pathSessionStateFromMultiplatformPathSessionState(state));
}
