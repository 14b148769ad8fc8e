#pragma once

#include <cstdint>
#include <memory>

#include "ar/engine/__ZLVARControllerListener.h"

class ZLVARControllerDelegate;

// Forwards the engine AR controller's announcements to an application's delegate, which it holds
// weakly: the pose as a ZLVARCameraTransform, the tracking state and reason by the public tables, the AR
// path as a ZLVARPath, the path session's state by the public table. Nothing is converted for a delegate
// that is gone or does not implement the operation. Registered without a queue, so it runs at once on
// the announcing thread.
class __ZLVARControllerListenerWrapper : public __ZLVARControllerListener {
public:
    explicit __ZLVARControllerListenerWrapper(const std::shared_ptr<ZLVARControllerDelegate>& listener);

    // The delegate; empty once it is gone. Lets the controller find the wrapper of a delegate it removes.
    std::shared_ptr<ZLVARControllerDelegate> getListener() const { return _listener.lock(); }

    // The public tracking state of the platform's value: 2 normal and 1 limited stay, anything else is 0.
    static int32_t publicTrackingState(int32_t value);
    // The public reason of the platform's value: 0, 2, 3 and 4 stay, anything else (1 initializing and any
    // reason unknown here) is 1.
    static int32_t publicTrackingStateReason(int32_t value);

    void onARControllerUpdatedCameraTransform(const __ZLVARCameraTransform& transform, double timestamp,
                                              __ZLVARTrackingState trackingState,
                                              __ZLVARTrackingStateReason reason) override;
    void onARControllerChangedState(__ZLVARControllerState state) override;
    void onARControllerChangedReadyState(bool isReady) override;
    void onARControllerUpdatedPath(std::shared_ptr<__ZLVARPath> path) override;
    void onARControllerUpdatedPathSessionState(__ZLVPathSessionState state) override;

private:
    std::weak_ptr<ZLVARControllerDelegate> _listener;
};
