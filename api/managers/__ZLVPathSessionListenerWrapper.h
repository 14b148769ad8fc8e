#pragma once

#include <memory>

#include "engine/routing/__ZLVPathSessionListener.h"

class ZLVPathSessionDelegate;

// Forwards one path session's events to an application's delegate, which it holds weakly: the session as
// a new public session facade, the route as a ZLVPath, the instruction as a ZLVLiveDirection over a copy,
// the state by the public table. Unlike the other wrappers it calls the delegate even when a converted
// object is none (the engine announces no empty route). Once the application releases the delegate,
// events are passed over silently.
class __ZLVPathSessionListenerWrapper : public __ZLVPathSessionListener {
public:
    explicit __ZLVPathSessionListenerWrapper(const std::shared_ptr<ZLVPathSessionDelegate>& listener);

    // The delegate; empty once it is gone. Lets the facade find the wrapper of a delegate it removes.
    std::shared_ptr<ZLVPathSessionDelegate> getListener() const { return _listener.lock(); }

    // Each converts nothing unless the delegate still exists and implements the operation.
    void onPathSessionCalculatedPath(std::shared_ptr<__ZLVPathSession> session,
                                     std::shared_ptr<__ZLVPath> path) override;
    void onPathSessionCalculatedLiveDirection(std::shared_ptr<__ZLVPathSession> session,
                                              const __ZLVLiveDirection& liveDirection) override;
    void onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession> session,
                                   __ZLVPathSessionState state) override;

private:
    std::weak_ptr<ZLVPathSessionDelegate> _listener;
};
