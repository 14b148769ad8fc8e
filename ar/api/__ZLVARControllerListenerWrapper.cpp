/*
 * Translates each engine callback into the matching call on an application's delegate. Every
 * callback starts with arListenerTaker, which yields the delegate if it is alive and responds to
 * the operation; with an empty result the callback ends before any conversion. The callbacks
 * change no member, so they do not depend on one another's order.
 */
#include "ar/api/__ZLVARControllerListenerWrapper.h"

#include "api/model/ZLVGraphConverter.h"
#include "ar/api/ZLVARCameraTransform.h"
#include "ar/api/ZLVARControllerDelegate.h"
#include "ar/api/ZLVARPath.h"

#include <utility>

namespace {

using AROperation = ZLVARControllerDelegate::Operation;

// The weak pointer is locked once and the resulting shared pointer is returned, so the delegate
// cannot be destroyed between the check and the call. respondsTo is asked anew for each
// announcement.
std::shared_ptr<ZLVARControllerDelegate>
arListenerTaker(const std::weak_ptr<ZLVARControllerDelegate>& listener, AROperation operation) {
    auto alive = listener.lock();
    return alive && alive->respondsTo(operation) ? alive : nullptr;
}

} // namespace

__ZLVARControllerListenerWrapper::__ZLVARControllerListenerWrapper(
    const std::shared_ptr<ZLVARControllerDelegate>& listener)
    : _listener(listener) {}

int32_t __ZLVARControllerListenerWrapper::publicTrackingState(int32_t value) {
    return value == 2 || value == 1 ? value : 0;
}

int32_t __ZLVARControllerListenerWrapper::publicTrackingStateReason(int32_t value) {
    // The fallback is 1 here, not 0 as for the state, because 0 is itself a reason that passes
    // through: 4 stays 4, 5 becomes 1.
    return value == 0 || value == 2 || value == 3 || value == 4 ? value : 1;
}

void __ZLVARControllerListenerWrapper::onARControllerUpdatedCameraTransform(
    const __ZLVARCameraTransform& transform, double timestamp, __ZLVARTrackingState trackingState,
    __ZLVARTrackingStateReason reason) {
    const auto listener = arListenerTaker(_listener, AROperation::ARControllerUpdatedCameraTransform);
    if (!listener) {
        return;
    }
    // On the stack: a pose per frame and listener must not cost an allocation.
    const ZLVARCameraTransform publicTransform(transform);
    listener->onARControllerUpdatedCameraTransform(publicTransform, timestamp,
                                                   publicTrackingState(static_cast<int32_t>(trackingState)),
                                                   publicTrackingStateReason(static_cast<int32_t>(reason)));
}

void __ZLVARControllerListenerWrapper::onARControllerChangedState(__ZLVARControllerState state) {
    if (const auto listener = arListenerTaker(_listener, AROperation::ARControllerChangedState)) {
        // Compared with Started rather than cast, so the delegate gets 1 or 0 whatever numbers the
        // enum uses.
        listener->onARControllerChangedState(state == __ZLVARControllerState::Started ? 1 : 0);
    }
}

void __ZLVARControllerListenerWrapper::onARControllerChangedReadyState(bool isReady) {
    if (const auto listener = arListenerTaker(_listener, AROperation::ARControllerChangedReadyState)) {
        listener->onARControllerChangedReadyState(isReady);
    }
}

void __ZLVARControllerListenerWrapper::onARControllerUpdatedPath(std::shared_ptr<__ZLVARPath> path) {
    if (const auto listener = arListenerTaker(_listener, AROperation::ARControllerUpdatedPath)) {
        listener->onARControllerUpdatedPath(ZLVARPath::initWithARPath(std::move(path)));
    }
}

void __ZLVARControllerListenerWrapper::onARControllerUpdatedPathSessionState(__ZLVPathSessionState state) {
    if (const auto listener = arListenerTaker(_listener, AROperation::ARControllerUpdatedPathSessionState)) {
        listener->onARControllerUpdatedPathSessionState(
            ZLVGraphConverter::pathSessionStateFromMultiplatformPathSessionState(state));
    }
}
