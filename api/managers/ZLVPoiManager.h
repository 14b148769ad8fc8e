#pragma once

#include <memory>
#include <string>

#include "api/ZLVPoiManagerDelegate.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/ZLVPoiManagerInterface.h"
#include "api/managers/__ZLVPoiManagerListenerWrapper.h"

class __ZLVPoiManager;

// The application's door to the points of interest of the site content and their search. Every answer is
// made of public POI models converted from the engine POI manager's records; the facade decides nothing
// itself but for one thing: a search text that is empty or only blanks answers an empty container without
// asking the engine (nothing to rank, nothing to announce).
//
// Queries run on the caller's thread and block it while the engine works on its own queue; any thread may
// ask, a delegate's callback included. Delegates are held weakly, each through one wrapper
// (ZLVListenerWrapperSet); they hear of new content on "ZLVGlobalDispatchQueue", and never of searches.
class ZLVPoiManager : public ZLVPoiManagerInterface {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVPoiManager> initWithCpp(std::shared_ptr<__ZLVPoiManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVPoiManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVPoiManagerDelegate>& listener) override;

    // True when the site's points of interest are loaded or can be loaded from the local database now.
    bool hasContentForSite(const std::shared_ptr<ZLVSite>& site) const override;

    using ZLVPoiManagerInterface::poisForBuilding;
    using ZLVPoiManagerInterface::poisForLevel;
    using ZLVPoiManagerInterface::poisForSite;
    using ZLVPoiManagerInterface::searchPoiInBuilding;
    using ZLVPoiManagerInterface::searchPoisInSite;

    // The points of interest of the types (all for an empty list), grouped; with `shouldSortByProximity`
    // nearest to the user first. None (with the engine's warning) for none.
    std::shared_ptr<ZLVPoiContainer> poisForSite(const std::shared_ptr<ZLVSite>& site, const TypeList& types,
                                                 bool shouldSortByProximity) const override;
    std::shared_ptr<ZLVPoiContainer> poisForBuilding(const std::shared_ptr<ZLVBuilding>& building,
                                                     const TypeList& types,
                                                     bool shouldSortByProximity) const override;
    std::shared_ptr<ZLVPoiContainer> poisForLevel(const std::shared_ptr<ZLVLevel>& level,
                                                  const TypeList& types,
                                                  bool shouldSortByProximity) const override;

    // The groups whose title in the user's language is `name` byte for byte (case and blanks count); an
    // empty container when none is; none for none or content that cannot be loaded.
    std::shared_ptr<ZLVPoiContainer> poisForSiteWithName(const std::shared_ptr<ZLVSite>& site,
                                                         const std::string& name) const override;
    std::shared_ptr<ZLVPoiContainer> poisForBuildingWithName(const std::shared_ptr<ZLVBuilding>& building,
                                                             const std::string& name) const override;
    std::shared_ptr<ZLVPoiContainer> poisForLevelWithName(const std::shared_ptr<ZLVLevel>& level,
                                                          const std::string& name) const override;
    // By identifier text in either letter case; none when not found, and (with the identifier warning)
    // for a text that is not an identifier.
    std::shared_ptr<ZLVPoi> poisForSiteWithIdentifier(const std::shared_ptr<ZLVSite>& site,
                                                      const std::string& identifier) override;
    std::shared_ptr<ZLVPoi> poisForSiteWithExternalIdentifier(const std::shared_ptr<ZLVSite>& site,
                                                              const std::string& externalIdentifier) override;

    // The matches in the user's language, grouped and ranked by the engine's searcher; never none.
    std::shared_ptr<ZLVPoiContainer> searchPoisInSite(const std::shared_ptr<ZLVSite>& site,
                                                      const std::string& text,
                                                      const TypeList& types) override;
    std::shared_ptr<ZLVPoiContainer> searchPoiInBuilding(const std::shared_ptr<ZLVBuilding>& building,
                                                         const std::string& text,
                                                         const TypeList& types) override;

    // The site's POI type codes, each once; empty for none or content that cannot be loaded.
    TypeList poiTypesForSite(const std::shared_ptr<ZLVSite>& site) const override;

private:
    explicit ZLVPoiManager(std::shared_ptr<__ZLVPoiManager> cpp);

    const std::shared_ptr<__ZLVPoiManager> _cpp;
    ZLVListenerWrapperSet<ZLVPoiManagerDelegate, __ZLVPoiManagerListenerWrapper> _listenerWrappers;
};
