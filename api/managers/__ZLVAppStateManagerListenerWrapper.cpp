/*
 * Relays an engine state change in three steps: pin the delegate, ask whether it takes the
 * operation, then convert the state and call it.
 */
#include "api/managers/__ZLVAppStateManagerListenerWrapper.h"

#include "api/ZLVAppStateConverter.h"
#include "api/ZLVAppStateManagerDelegate.h"

__ZLVAppStateManagerListenerWrapper::__ZLVAppStateManagerListenerWrapper(
    const std::shared_ptr<ZLVAppStateManagerDelegate>& listener)
    : _listener(listener) {}

void __ZLVAppStateManagerListenerWrapper::onAppStateManagerChangedState(
    __ZLVAppState appState, __ZLVPerformanceMode performanceMode) {
    (void)performanceMode;
    // The locked pointer keeps the delegate alive until this method returns, even if its last
    // other owner lets go meanwhile.
    const auto listener = _listener.lock();
    if (!listener ||
        !listener->respondsTo(ZLVAppStateManagerDelegate::Operation::AppStateManagerChangedState)) {
        return;
    }
    // The converter is fed an int32_t, so the engine enum is cast down before it and the result
    // cast to the public enum.
    listener->onAppStateManagerChangedState(static_cast<ZLVAppState>(
        ZLVAppStateConverter::appStateFromMultiplatformAppState(static_cast<int32_t>(appState))));
}
