#pragma once

#include <memory>

#include "engine/routing/__ZLVObstacleManagerListener.h"

class ZLVObstacleManagerDelegate;

// Forwards the obstacle manager's change events to an application's delegate, which it holds weakly,
// with the site as the application's site model. Once the application releases the delegate, events are
// passed over silently.
class __ZLVObstacleManagerListenerWrapper : public __ZLVObstacleManagerListener {
public:
    explicit __ZLVObstacleManagerListenerWrapper(const std::shared_ptr<ZLVObstacleManagerDelegate>& listener);

    // The delegate; empty once it is gone. Lets the facade find the wrapper of a delegate it removes.
    std::shared_ptr<ZLVObstacleManagerDelegate> getListener() const { return _listener.lock(); }

    // Calls the delegate only when it still exists, implements the operation (asked before the site
    // model is made) and the site model could be made.
    void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__ZLVSite> site) override;

private:
    std::weak_ptr<ZLVObstacleManagerDelegate> _listener;
};
