#pragma once

#include <memory>

#include "engine/model/__ZLVSiteBuildingManagerListener.h"

class ZLVSiteManagerDelegate;

// Tells an application's delegate that the engine rebuilt its index of sites, buildings and levels. Holds
// the delegate weakly: once the application releases it, or for a delegate that does not implement the
// operation, rebuilds are passed over silently. Keeps no state besides that reference.
class __ZLVSiteBuildingManagerListenerWrapper : public __ZLVSiteBuildingManagerListener {
public:
    explicit __ZLVSiteBuildingManagerListenerWrapper(const std::shared_ptr<ZLVSiteManagerDelegate>& listener);

    // The delegate; empty once it is gone. Lets the facade find the wrapper of a delegate it removes.
    std::shared_ptr<ZLVSiteManagerDelegate> getListener() const { return _listener.lock(); }

    void onSiteBuildingManagerDataChanged() override;

private:
    std::weak_ptr<ZLVSiteManagerDelegate> _listener;
};
