#pragma once

#include "api/ZLVAppStateTypes.h"

// What a part of the library or an application implements to hear that the application's life-cycle
// state changed (launching, foreground, background). The app-state facade holds each delegate weakly.
// Called on the process-wide queue "ZLVGlobalDispatchQueue", only when the state differs from the one
// before; move to the main queue for work on the user interface.
class ZLVAppStateManagerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation { AppStateManagerChangedState };

    virtual ~ZLVAppStateManagerDelegate() = default;

    // Whether this delegate implements `operation`. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // The new state; a state the public side does not name arrives as ZLVAppStateUnknown.
    virtual void onAppStateManagerChangedState(ZLVAppState state) = 0;
};
