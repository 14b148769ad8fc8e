#pragma once

#include <memory>

#include "api/ZLVSiteManagerDelegate.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/ZLVSiteManagerInterface.h"
#include "api/managers/__ZLVSiteBuildingManagerListenerWrapper.h"

class __ZLVSiteBuildingManager;

// The application's door to the engine's sites, buildings and levels: lookups by internal and external
// identifier, the list of sites and the stored mapped beacons, each answer a new public model over the
// engine's record. It holds the engine's site-building manager for its whole life and lets the
// application register delegates for its rebuilds. The facade never starts, stops or replaces the
// manager and keeps no state of its own.
//
// Lookups and `sites` wait for one job on the manager's queue; the beacon queries read the cache
// database on the caller's thread. Any thread may call, a delegate's callback included. Delegates are
// held weakly, each through one wrapper (ZLVListenerWrapperSet); their callbacks arrive on
// "ZLVGlobalDispatchQueue", one at a time, in the order of the manager's rebuilds.
class ZLVSiteManager : public ZLVSiteManagerInterface {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVSiteManager> initWithCpp(std::shared_ptr<__ZLVSiteBuildingManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener) override;

    // None for an identifier the engine does not hold (ZLV::kUnset included) and for a text no site or
    // building carries (the empty text included).
    std::shared_ptr<ZLVSite> siteWithInternalIdentifier(int32_t internalIdentifier) const override;
    std::shared_ptr<ZLVSite> siteWithExternalIdentifier(const std::string& externalIdentifier) const override;
    std::shared_ptr<ZLVBuilding> buildingWithInternalIdentifier(int32_t internalIdentifier) const override;
    std::shared_ptr<ZLVBuilding>
    buildingWithExternalIdentifier(const std::string& externalIdentifier) const override;
    // One model per engine site, in the engine's order; empty (never none) before any site is stored.
    SiteList sites() const override;

    // The stored mapped beacons, in storage order: of every site; of the site; of the building's site and
    // building; of the level's site, building and index together. Empty when none is stored, when the
    // database is not open, for no argument, and for a building or level whose site or building the
    // engine no longer holds: its identifiers cannot be known, and a guess could name another site.
    MappedBeaconList mappedBeacons() const override;
    MappedBeaconList mappedBeaconsForSite(const std::shared_ptr<ZLVSite>& site) const override;
    MappedBeaconList mappedBeaconsForBuilding(const std::shared_ptr<ZLVBuilding>& building) const override;
    MappedBeaconList mappedBeaconsForLevel(const std::shared_ptr<ZLVLevel>& level) const override;

private:
    explicit ZLVSiteManager(std::shared_ptr<__ZLVSiteBuildingManager> cpp);

    MappedBeaconList beaconModels(int32_t siteIdentifier, int32_t buildingIdentifier,
                                  int32_t levelIndex) const;

    const std::shared_ptr<__ZLVSiteBuildingManager> _cpp;
    ZLVListenerWrapperSet<ZLVSiteManagerDelegate, __ZLVSiteBuildingManagerListenerWrapper> _listenerWrappers;
};
