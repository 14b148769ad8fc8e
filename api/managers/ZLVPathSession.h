#pragma once

#include <memory>
#include <string>

#include "api/ZLVPathSessionDelegate.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/__ZLVPathSessionListenerWrapper.h"
#include "api/model/ZLVPathSessionState.h"

class __ZLVPathSession;
class ZLVLiveDirection;
class ZLVLocationAware;
class ZLVPath;

// The application's view of one path session, which guides the user to a destination: the engine
// re-plans the route from the user's latest position every path-finding period, updates the instruction
// shown while walking, detects arrival, and fails after a long run of failed calculations. The path
// manager facade hands one out per started session; every callback gets another facade over the same
// engine session (facades compare by identity).
//
// Reads and abort go straight to the engine session, which answers at once from its last result, also
// while a re-plan runs: no queue is waited for, any thread may call. Delegates are held weakly, each
// through one wrapper (ZLVListenerWrapperSet); ZLVPathSessionDelegate says what they hear and in which
// order. Lock order: the facade's set, then the session's own mutex, then its listener table.
class ZLVPathSession {
public:
    // A facade over `cpp`; empty for an empty session.
    static std::shared_ptr<ZLVPathSession> initWithCpp(std::shared_ptr<__ZLVPathSession> cpp);

    // The engine session, shared.
    std::shared_ptr<__ZLVPathSession> cppPathSession() const { return _cpp; }

    // Registers `listener` and replays the session to it alone (its state unless new; while active the
    // route, then the instruction), before any later event. The very same object again only logs
    // "Listener already added, will not attempt to add again" (info, engine line) and replays nothing.
    void addListener(const std::shared_ptr<ZLVPathSessionDelegate>& listener);
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVPathSessionDelegate>& listener);

    // Ends a session that is not final yet with the state aborted, announced once to every delegate
    // however many times and from however many threads it is called; nothing for a final session.
    void abort();

    // A view of a copy of the current route; none before the first.
    std::shared_ptr<ZLVPath> currentPath() const;
    // The user's latest place the session calculates from, and the destination it chose among those
    // given at the start; none when the engine holds none. Plain location-aware views of the records.
    std::shared_ptr<ZLVLocationAware> source() const;
    std::shared_ptr<ZLVLocationAware> destination() const;
    // ZLVPathSessionStateNew for a value outside 1 to 5.
    ZLVPathSessionState state() const;
    // The reason of the failing calculation ("no path found", "invalid source"...); empty unless failed.
    std::string failureMessage() const;
    // A view of a copy of the instruction shown now.
    std::shared_ptr<ZLVLiveDirection> liveDirection() const;

    ZLVPathSession(const ZLVPathSession&) = delete;
    ZLVPathSession& operator=(const ZLVPathSession&) = delete;

private:
    explicit ZLVPathSession(std::shared_ptr<__ZLVPathSession> cpp);

    const std::shared_ptr<__ZLVPathSession> _cpp;
    ZLVListenerWrapperSet<ZLVPathSessionDelegate, __ZLVPathSessionListenerWrapper> _listenerWrappers;
};
