#pragma once

#include <cstdint>
#include <memory>

#include "api/ZLVGraphManagerDelegate.h"
#include "api/managers/ZLVGraphManagerInterface.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/__ZLVGraphManagerListenerWrapper.h"

class __ZLVGraphManager;

// The application's door to the navigation graphs that the engine's graph manager keeps: whether a
// site's graph is available (so routes can be worked out there), and delegates told when a site's graph
// was replaced by newly downloaded content. It holds the engine manager for its whole life, never starts
// or stops it, and keeps no state besides its delegates.
//
// hasContentForSite waits for one job on the manager's queue, which may load the graph from the cache
// database. Any thread may call, a delegate's callback included. Delegates are held weakly, each through
// one wrapper (ZLVListenerWrapperSet); their callbacks arrive on "ZLVGlobalDispatchQueue".
class ZLVGraphManager : public ZLVGraphManagerInterface {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVGraphManager> initWithCpp(std::shared_ptr<__ZLVGraphManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVGraphManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVGraphManagerDelegate>& listener) override;

    // True when the site's graph is held or can be loaded from the cache database now (it is then held);
    // false for an unknown site, ZLV::kUnset, or a stored graph that cannot be read.
    bool hasContentForSite(int32_t siteInternalIdentifier) const override;

private:
    explicit ZLVGraphManager(std::shared_ptr<__ZLVGraphManager> cpp);

    const std::shared_ptr<__ZLVGraphManager> _cpp;
    ZLVListenerWrapperSet<ZLVGraphManagerDelegate, __ZLVGraphManagerListenerWrapper> _listenerWrappers;
};
