#pragma once

#include <cstdint>
#include <memory>

#include "api/model/ZLVPathSessionState.h"

class ZLVARCameraTransform;
class ZLVARPath;

// What an application implements to follow augmented-reality navigation. The AR controller holds each
// delegate weakly: an application keeps its delegate alive for as long as it wants to be told.
//
// Threads: camera poses arrive on the thread that drives the AR session (the main thread) and the
// started or stopped state on the thread that called start or stop, each at once; the ready state,
// AR paths and the path session's state arrive on the engine's queues. A delegate that touches the
// screen moves to the main thread itself. A delegate must not add or remove AR-controller delegates from
// inside a callback.
class ZLVARControllerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation {
        ARControllerUpdatedCameraTransform,
        ARControllerChangedState,
        ARControllerChangedReadyState,
        ARControllerUpdatedPath,
        ARControllerUpdatedPathSessionState
    };

    virtual ~ZLVARControllerDelegate() = default;

    // Whether this delegate implements `operation`; asked before anything is converted for it. A delegate
    // that implements only some operations answers false for the others. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // Optional: the defaults do nothing.
    //
    // One camera pose per frame of the AR session. `timestamp`: seconds since 1970 when the frame was
    // handled. `state`: 0 not available, 1 limited, 2 normal. `stateReason`: 0 none, 1 initializing (also
    // any reason the platform adds later), 2 excessive motion, 3 insufficient features, 4 relocalizing.
    // The pose is valid only during the call: copy it to keep it.
    virtual void onARControllerUpdatedCameraTransform(const ZLVARCameraTransform& transform, double timestamp,
                                                      int32_t state, int32_t stateReason) {
        (void)transform;
        (void)timestamp;
        (void)state;
        (void)stateReason;
    }
    // 1 when the AR session was started, 0 when it was stopped.
    virtual void onARControllerChangedState(int32_t state) { (void)state; }
    // Whether AR navigation can be offered now; sent on every change.
    virtual void onARControllerChangedReadyState(bool isReady) { (void)isReady; }
    // The followed route placed in the AR floor plane.
    virtual void onARControllerUpdatedPath(const std::shared_ptr<ZLVARPath>& path) { (void)path; }
    virtual void onARControllerUpdatedPathSessionState(ZLVPathSessionState state) { (void)state; }
};
