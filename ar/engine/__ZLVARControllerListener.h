#pragma once

#include <memory>

#include "ar/engine/__ZLVARCameraTransform.h"
#include "ar/engine/__ZLVARControllerState.h"
#include "ar/engine/__ZLVARTrackingState.h"
#include "ar/engine/__ZLVARTrackingStateReason.h"
#include "engine/routing/__ZLVPathSessionState.h"

class __ZLVARPath;

// Listener of the augmented-reality controller: camera poses and the session's started or stopped state
// (relayed from the platform's AR session), the AR-ready state, AR paths and the followed path session's
// state. Every callback has an empty default body.
//
// Threads: a listener registered with a queue is called there, as a posted job. The engine root
// registers the position manager with the position manager's own queue, so camera poses and state
// changes reach it on that queue, not on the AR session's thread. A listener registered without a queue
// is called at once on the announcing thread (the AR session's, for poses and state changes) while the
// controller's listener lock is held: it must not add or remove listeners of the controller.
class __ZLVARControllerListener {
public:
    virtual ~__ZLVARControllerListener() = default;

    // One camera pose; `timestamp` in seconds since 1970. Arrives at the frame rate of the AR session.
    virtual void onARControllerUpdatedCameraTransform(const __ZLVARCameraTransform& transform,
                                                      double timestamp, __ZLVARTrackingState trackingState,
                                                      __ZLVARTrackingStateReason reason) {
        (void)transform;
        (void)timestamp;
        (void)trackingState;
        (void)reason;
    }
    virtual void onARControllerChangedState(__ZLVARControllerState state) { (void)state; }
    // Whether AR navigation can be offered now; sent on every change.
    virtual void onARControllerChangedReadyState(bool isReady) { (void)isReady; }
    // The followed route placed in the AR floor plane; sent each time the session calculates a route and
    // the site-to-AR transform is known.
    virtual void onARControllerUpdatedPath(std::shared_ptr<__ZLVARPath> path) { (void)path; }
    virtual void onARControllerUpdatedPathSessionState(__ZLVPathSessionState state) { (void)state; }
};
