#pragma once

#include <cstdint>
#include <memory>

#include "api/ZLVObstacleManagerDelegate.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/ZLVObstacleManagerInterface.h"
#include "api/managers/__ZLVObstacleManagerListenerWrapper.h"

class __ZLVObstacleManager;

// The application's door to the walls of a site's levels, kept by the engine's obstacle manager: the
// obstacles of a site as public models over copies of the engine's records, whether a site has any, and
// delegates told when a site's obstacles were replaced. It holds the engine manager for its whole life,
// never starts or stops it, and keeps no state besides its delegates.
//
// Both queries wait for one job on the manager's queue (which may read the cache database); the models
// are then made on the caller's thread. Any thread may call, a delegate's callback included. Delegates
// are held weakly, each through one wrapper (ZLVListenerWrapperSet); their callbacks arrive on
// "ZLVGlobalDispatchQueue".
class ZLVObstacleManager : public ZLVObstacleManagerInterface {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVObstacleManager> initWithCpp(std::shared_ptr<__ZLVObstacleManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVObstacleManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVObstacleManagerDelegate>& listener) override;

    // The site's obstacles grouped by building, then level (buildings and levels in no particular order,
    // each level's obstacles in storage order); empty for a site without obstacles or an unknown one.
    ObstacleList obstaclesForSite(int32_t siteInternalIdentifier) const override;
    // True when the site's obstacles are held or can be loaded from the cache database now.
    bool hasContentForSite(int32_t siteInternalIdentifier) const override;

private:
    explicit ZLVObstacleManager(std::shared_ptr<__ZLVObstacleManager> cpp);

    const std::shared_ptr<__ZLVObstacleManager> _cpp;
    ZLVListenerWrapperSet<ZLVObstacleManagerDelegate, __ZLVObstacleManagerListenerWrapper> _listenerWrappers;
};
