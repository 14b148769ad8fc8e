#pragma once

#include <memory>

#include "api/ZLVSiteManagerDelegate.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/__ZLVSiteBuildingManagerListenerWrapper.h"

class __ZLVSiteBuildingManager;

// The application's door to the engine's sites, buildings and levels: it holds the engine's
// site-building manager for its whole life and lets the application register delegates for its
// rebuilds. The facade never starts, stops or replaces the manager.
//
// Delegates are held weakly, each through one wrapper (ZLVListenerWrapperSet); their callbacks arrive on
// "ZLVGlobalDispatchQueue", one at a time, in the order of the manager's rebuilds. Any thread may add
// and remove delegates.
class ZLVSiteManager {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVSiteManager> initWithCpp(std::shared_ptr<__ZLVSiteBuildingManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener);
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener);

private:
    explicit ZLVSiteManager(std::shared_ptr<__ZLVSiteBuildingManager> cpp);

    const std::shared_ptr<__ZLVSiteBuildingManager> _cpp;
    ZLVListenerWrapperSet<ZLVSiteManagerDelegate, __ZLVSiteBuildingManagerListenerWrapper> _listenerWrappers;
};
