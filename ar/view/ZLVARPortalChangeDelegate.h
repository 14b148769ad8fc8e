#pragma once

#include "ar/view/ZLVARViewControllerState.h"

// What the portal change controller (ZLVARPortalChangeController) asks of the AR screen, its one
// delegate: to move to another state. Called on the main thread, from the controller's checks.
class ZLVARPortalChangeDelegate {
public:
    virtual ~ZLVARPortalChangeDelegate() = default;

    // changingPortal when a change begins; displayingPath when it is cancelled or done; scanning when it
    // is done and the camera moved 3 m or more up or down, so the new floor must be scanned.
    virtual void setState(ZLVARViewControllerState state) = 0;
};
