/*
 * Declares the listener, query and search calls for points of interest, scoped to a site, a
 * building or a level. The overloads with bodies hold no logic: they fill in defaults and forward
 * to the pure virtual overload with the full parameter list, so an implementation writes that one
 * and gets the short forms with it. An override hides the inherited overloads of the same name, so
 * an implementing class needs using-declarations, as ZLVPoiManager has, to keep the short forms
 * callable on its own type.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

// Forward declarations are enough here because the inline bodies merely pass shared pointers
// along. Code that looks inside a result has to include the model's own header.
class ZLVBuilding;
class ZLVLevel;
class ZLVPoi;
class ZLVPoiContainer;
class ZLVPoiManagerDelegate;
class ZLVSite;

// What the application and the screens hold of the POI manager facade. The shorter forms pass an empty
// type list (no filter) and no proximity sort.
class ZLVPoiManagerInterface {
public:
    using TypeList = std::vector<std::string>;

    // Virtual so that deleting an implementation through a pointer to this interface runs the
    // derived destructor.
    virtual ~ZLVPoiManagerInterface() = default;

    // Taking a shared pointer does not promise ownership: ZLVPoiManager holds delegates weakly, so
    // the caller must keep its own reference for as long as it wants callbacks.
    virtual void addListener(const std::shared_ptr<ZLVPoiManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVPoiManagerDelegate>& listener) = 0;
    virtual bool hasContentForSite(const std::shared_ptr<ZLVSite>& site) const = 0;

    // Dispatch stays virtual: poisForSite(site) becomes poisForSite(site, {}, false), which runs
    // the implementation's override.
    std::shared_ptr<ZLVPoiContainer> poisForSite(const std::shared_ptr<ZLVSite>& site) const {
        return poisForSite(site, {}, false);
    }
    std::shared_ptr<ZLVPoiContainer> poisForSite(const std::shared_ptr<ZLVSite>& site,
                                                 const TypeList& types) const {
        return poisForSite(site, types, false);
    }
    // No short form takes the sort flag without types, so proximity order over all types is asked
    // for as poisForSite(site, {}, true). A change to this signature has to be carried into both
    // forwarders above.
    virtual std::shared_ptr<ZLVPoiContainer> poisForSite(const std::shared_ptr<ZLVSite>& site,
                                                         const TypeList& types,
                                                         bool shouldSortByProximity) const = 0;
    std::shared_ptr<ZLVPoiContainer> poisForBuilding(const std::shared_ptr<ZLVBuilding>& building) const {
        return poisForBuilding(building, {}, false);
    }
    std::shared_ptr<ZLVPoiContainer> poisForBuilding(const std::shared_ptr<ZLVBuilding>& building,
                                                     const TypeList& types) const {
        return poisForBuilding(building, types, false);
    }
    virtual std::shared_ptr<ZLVPoiContainer> poisForBuilding(const std::shared_ptr<ZLVBuilding>& building,
                                                             const TypeList& types,
                                                             bool shouldSortByProximity) const = 0;
    std::shared_ptr<ZLVPoiContainer> poisForLevel(const std::shared_ptr<ZLVLevel>& level) const {
        return poisForLevel(level, {}, false);
    }
    std::shared_ptr<ZLVPoiContainer> poisForLevel(const std::shared_ptr<ZLVLevel>& level,
                                                  const TypeList& types) const {
        return poisForLevel(level, types, false);
    }
    virtual std::shared_ptr<ZLVPoiContainer> poisForLevel(const std::shared_ptr<ZLVLevel>& level,
                                                          const TypeList& types,
                                                          bool shouldSortByProximity) const = 0;

    virtual std::shared_ptr<ZLVPoiContainer> poisForSiteWithName(const std::shared_ptr<ZLVSite>& site,
                                                                 const std::string& name) const = 0;
    virtual std::shared_ptr<ZLVPoiContainer>
    poisForBuildingWithName(const std::shared_ptr<ZLVBuilding>& building, const std::string& name) const = 0;
    virtual std::shared_ptr<ZLVPoiContainer> poisForLevelWithName(const std::shared_ptr<ZLVLevel>& level,
                                                                  const std::string& name) const = 0;
    // Unlike the lookups by name, the identifier lookups are not const, so they cannot be called
    // through a pointer or reference to a const manager.
    virtual std::shared_ptr<ZLVPoi> poisForSiteWithIdentifier(const std::shared_ptr<ZLVSite>& site,
                                                              const std::string& identifier) = 0;
    virtual std::shared_ptr<ZLVPoi>
    poisForSiteWithExternalIdentifier(const std::shared_ptr<ZLVSite>& site,
                                      const std::string& externalIdentifier) = 0;

    // Not const, because the virtual overload it forwards to is not const either.
    std::shared_ptr<ZLVPoiContainer> searchPoisInSite(const std::shared_ptr<ZLVSite>& site,
                                                      const std::string& text) {
        return searchPoisInSite(site, text, {});
    }
    virtual std::shared_ptr<ZLVPoiContainer> searchPoisInSite(const std::shared_ptr<ZLVSite>& site,
                                                              const std::string& text,
                                                              const TypeList& types) = 0;
    // Despite the singular in its name, this returns a container of matches, as the site search
    // does.
    std::shared_ptr<ZLVPoiContainer> searchPoiInBuilding(const std::shared_ptr<ZLVBuilding>& building,
                                                         const std::string& text) {
        return searchPoiInBuilding(building, text, {});
    }
    virtual std::shared_ptr<ZLVPoiContainer> searchPoiInBuilding(const std::shared_ptr<ZLVBuilding>& building,
                                                                 const std::string& text,
                                                                 const TypeList& types) = 0;

    // Returned by value in the same form the type filters take, so a caller may change its list
    // without touching the manager.
    virtual TypeList poiTypesForSite(const std::shared_ptr<ZLVSite>& site) const = 0;
};
