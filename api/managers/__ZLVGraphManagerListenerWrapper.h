#pragma once

#include <memory>

#include "engine/routing/__ZLVGraphManagerListener.h"

class ZLVGraphManagerDelegate;

// Forwards the graph manager's change events to an application's delegate, which it holds weakly, with
// the site as the application's site model. Once the application releases the delegate, events are
// passed over silently.
class __ZLVGraphManagerListenerWrapper : public __ZLVGraphManagerListener {
public:
    explicit __ZLVGraphManagerListenerWrapper(const std::shared_ptr<ZLVGraphManagerDelegate>& listener);

    // The delegate; empty once it is gone. Lets the facade find the wrapper of a delegate it removes.
    std::shared_ptr<ZLVGraphManagerDelegate> getListener() const { return _listener.lock(); }

    // Calls the delegate only when it still exists, implements the operation (asked before the site
    // model is made) and the site model could be made.
    void onGraphManagerChangedGraphForSite(std::shared_ptr<__ZLVSite> site) override;

private:
    std::weak_ptr<ZLVGraphManagerDelegate> _listener;
};
