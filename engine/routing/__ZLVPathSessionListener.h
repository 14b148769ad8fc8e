#pragma once

#include <memory>

#include "engine/routing/__ZLVPathSessionState.h"

class __ZLVLiveDirection;
class __ZLVPath;
class __ZLVPathSession;

// Listener of a path session. Every callback has an empty default body: a listener overrides only the
// events it needs. Each call runs as a posted job, never under the session's lock, and carries copies.
class __ZLVPathSessionListener {
public:
    virtual ~__ZLVPathSessionListener() = default;

    // The route was calculated again; `path` is a copy of the session's route.
    virtual void onPathSessionCalculatedPath(std::shared_ptr<__ZLVPathSession> session,
                                             std::shared_ptr<__ZLVPath> path) {
        (void)session;
        (void)path;
    }
    // The instruction to show now.
    virtual void onPathSessionCalculatedLiveDirection(std::shared_ptr<__ZLVPathSession> session,
                                                      const __ZLVLiveDirection& liveDirection) {
        (void)session;
        (void)liveDirection;
    }
    virtual void onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession> session,
                                           __ZLVPathSessionState state) {
        (void)session;
        (void)state;
    }
};
