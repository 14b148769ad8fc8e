#pragma once

#include <cstdint>
#include <memory>

#include "api/ZLVDataManagerDelegate.h"
#include "api/managers/ZLVDataManagerInterface.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/__ZLVDataManagerListenerWrapper.h"

class __ZLVDataManager;

// The application's door to the engine's content cycle: it starts a site's cycle (offline archive first,
// then the backend; kGlobalContentSite for the global content), waits for it, tells whether one runs
// and whether a site's content is complete, and forwards the cycle's events to delegates. Every
// operation is the engine data manager's own; the facade adds nothing and keeps no state besides its
// delegates.
//
// loadDataForSite only posts work; isRunning waits for one job on the manager's queue; waitUntilDone
// blocks until the engine has no pending update (never call it from a delegate's callback, which the
// cycle may be waiting to deliver). Delegates are held weakly, each through one wrapper
// (ZLVListenerWrapperSet); their callbacks arrive on "ZLVGlobalDispatchQueue" in the engine's order.
class ZLVDataManager : public ZLVDataManagerInterface {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVDataManager> initWithCpp(std::shared_ptr<__ZLVDataManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVDataManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVDataManagerDelegate>& listener) override;

    using ZLVDataManagerInterface::loadDataForSite;
    // Starts the site's cycle and returns at once. Nothing happens (and nothing is announced) while the
    // site's cycle runs already, or, with `shouldRespectCachePolicy`, while its content is younger than
    // the configured cache age.
    void loadDataForSite(int32_t siteInternalIdentifier, bool shouldRespectCachePolicy) override;
    void waitUntilDone() override;
    bool isRunning() override;
    // True when the stored content of the site holds the graph, points of interest and obstacles.
    bool isContentReadyForSite(int32_t siteInternalIdentifier) const override;
    // As isContentReadyForSite(siteInternalIdentifier); the flag is not looked at.
    bool isContentReadyForSite(int32_t siteInternalIdentifier, bool flag) const;

private:
    explicit ZLVDataManager(std::shared_ptr<__ZLVDataManager> cpp);

    const std::shared_ptr<__ZLVDataManager> _cpp;
    ZLVListenerWrapperSet<ZLVDataManagerDelegate, __ZLVDataManagerListenerWrapper> _listenerWrappers;
};
