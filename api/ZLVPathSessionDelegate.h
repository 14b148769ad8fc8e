#pragma once

#include <memory>

#include "api/model/ZLVPathSessionState.h"

class ZLVLiveDirection;
class ZLVPath;
class ZLVPathSession;

// What an application implements to follow one path session: every new route, every new instruction to
// show while walking, and every state change. The session facade holds each delegate weakly: an
// application keeps its delegate alive for as long as it wants to be told. Called on the process-wide
// queue "ZLVGlobalDispatchQueue", one call at a time, in the order the session announced them.
//
// A delegate added to a running session first hears the session replayed, before anything newer: its
// state unless new, and while active the current route and then the current instruction. Within one
// successful step the order is: state active (when the session was new or fading), the instruction, the
// route, and on arrival a last instruction and the state arrived.
//
// The session argument is a new facade over the same engine session, not the object the delegate was
// added to; its values read the same.
class ZLVPathSessionDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation {
        PathSessionCalculatedPath,
        PathSessionCalculatedLiveDirection,
        PathSessionUpdatedState
    };

    virtual ~ZLVPathSessionDelegate() = default;

    // Whether this delegate implements `operation`; asked before anything is converted for it. A delegate
    // that implements only some operations answers false for the others. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // Optional: the defaults do nothing.
    virtual void onPathSessionCalculatedPath(const std::shared_ptr<ZLVPathSession>& session,
                                             const std::shared_ptr<ZLVPath>& path) {
        (void)session;
        (void)path;
    }
    virtual void
    onPathSessionCalculatedLiveDirection(const std::shared_ptr<ZLVPathSession>& session,
                                         const std::shared_ptr<ZLVLiveDirection>& liveDirection) {
        (void)session;
        (void)liveDirection;
    }
    virtual void onPathSessionUpdatedState(const std::shared_ptr<ZLVPathSession>& session,
                                           ZLVPathSessionState state) {
        (void)session;
        (void)state;
    }
};
