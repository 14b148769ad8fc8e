/*
 * Answers look-ups from plain in-memory containers. ListedSites turns its engine sites and
 * buildings into the API types when asked, while ListedPois hands back the very objects that were
 * added. The two share no state: forgetting a site in one leaves its points of interest in the
 * other within reach, so a test sets up each by itself.
 */
#pragma once

// The site and point-of-interest facades as the map view controller reads them, over lists a test
// fills: sites and buildings by internal identifier, points of interest by site and identifier. Every
// other question is answered with nothing. A site may be listed yet unknown to the look-ups, as content
// that is being replaced. Any thread (the lists are filled before use).

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/managers/ZLVPoiManagerInterface.h"
#include "api/managers/ZLVSiteManagerInterface.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVSite.h"

// The list of sites is fixed at construction and must hold no null, as the look-ups dereference
// its entries. Afterwards only the list of forgotten identifiers grows, and nothing takes one out
// again.
class ListedSites : public ZLVSiteManagerInterface {
public:
    explicit ListedSites(std::vector<std::shared_ptr<__ZLVSite>> sites = {}) : _sites(std::move(sites)) {}
    // The site and its buildings stay listed but are no longer found by identifier.
    void forget(int32_t siteId) { _forgotten.push_back(siteId); }

    // Delegates are dropped, so forget tells nobody; a test that needs the change announced must
    // call the delegate itself.
    void addListener(const std::shared_ptr<ZLVSiteManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVSiteManagerDelegate>&) override {}
    std::shared_ptr<ZLVSite> siteWithInternalIdentifier(int32_t identifier) const override {
        for (const auto& site : _sites) {
            // The first listed site with the identifier wins. With sites 1 and 2 and forget(1),
            // asking for 1 gives null and asking for 2 still finds it.
            if (site->getInternalIdentifier() == identifier && !forgotten(*site)) {
                return ZLVSite::initWithSite(site);
            }
        }
        return nullptr;
    }
    std::shared_ptr<ZLVSite> siteWithExternalIdentifier(const std::string&) const override { return nullptr; }
    std::shared_ptr<ZLVBuilding> buildingWithInternalIdentifier(int32_t identifier) const override {
        for (const auto& site : _sites) {
            for (const auto& building : site->getBuildings()) {
                // A building goes out of reach through its site, not by its own identifier. The
                // search carries on past a forgotten site, so a building with the same identifier
                // in a later site is still found.
                if (building->getInternalIdentifier() == identifier && !forgotten(*site)) {
                    return ZLVBuilding::initWithBuilding(building);
                }
            }
        }
        return nullptr;
    }
    std::shared_ptr<ZLVBuilding> buildingWithExternalIdentifier(const std::string&) const override {
        return nullptr;
    }
    SiteList sites() const override {
        SiteList views;
        // No check for forgotten sites here: this is what leaves a site listed while
        // siteWithInternalIdentifier gives null for it. The order is that of construction.
        for (const auto& site : _sites) {
            views.push_back(ZLVSite::initWithSite(site));
        }
        return views;
    }
    MappedBeaconList mappedBeacons() const override { return {}; }
    MappedBeaconList mappedBeaconsForSite(const std::shared_ptr<ZLVSite>&) const override { return {}; }
    MappedBeaconList mappedBeaconsForBuilding(const std::shared_ptr<ZLVBuilding>&) const override {
        return {};
    }
    MappedBeaconList mappedBeaconsForLevel(const std::shared_ptr<ZLVLevel>&) const override { return {}; }

private:
    // Compares identifiers, not objects, so forgetting one hides every listed site that bears it.
    // An identifier forgotten twice or never listed changes nothing more.
    bool forgotten(const __ZLVSite& site) const {
        return std::find(_forgotten.begin(), _forgotten.end(), site.getInternalIdentifier()) !=
               _forgotten.end();
    }

    const std::vector<std::shared_ptr<__ZLVSite>> _sites;
    std::vector<int32_t> _forgotten;
};

// Only the look-up by site and identifier consults the stored points. The list and search
// questions give a null container, not an empty one, whatever was added.
class ListedPois : public ZLVPoiManagerInterface {
public:
    // `poi` belongs to site `siteId`.
    void add(int32_t siteId, const std::shared_ptr<ZLVPoi>& poi) { _pois[{siteId, poi->identifier()}] = poi; }
    // How often a point of interest was looked up by identifier.
    size_t lookups() const { return _lookups; }

    void addListener(const std::shared_ptr<ZLVPoiManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVPoiManagerDelegate>&) override {}
    bool hasContentForSite(const std::shared_ptr<ZLVSite>&) const override { return true; }
    std::shared_ptr<ZLVPoiContainer> poisForSite(const std::shared_ptr<ZLVSite>&, const TypeList&,
                                                 bool) const override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoiContainer> poisForBuilding(const std::shared_ptr<ZLVBuilding>&, const TypeList&,
                                                     bool) const override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoiContainer> poisForLevel(const std::shared_ptr<ZLVLevel>&, const TypeList&,
                                                  bool) const override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoiContainer> poisForSiteWithName(const std::shared_ptr<ZLVSite>&,
                                                         const std::string&) const override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoiContainer> poisForBuildingWithName(const std::shared_ptr<ZLVBuilding>&,
                                                             const std::string&) const override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoiContainer> poisForLevelWithName(const std::shared_ptr<ZLVLevel>&,
                                                          const std::string&) const override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoi> poisForSiteWithIdentifier(const std::shared_ptr<ZLVSite>& site,
                                                      const std::string& identifier) override {
        // Counted before the checks, so a null site and a miss raise the number too: one hit, one
        // miss and one null site make 3.
        ++_lookups;
        if (!site) {
            return nullptr;
        }
        const auto found = _pois.find({site->internalIdentifier(), identifier});
        return found != _pois.end() ? found->second : nullptr;
    }
    std::shared_ptr<ZLVPoi> poisForSiteWithExternalIdentifier(const std::shared_ptr<ZLVSite>&,
                                                              const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoiContainer> searchPoisInSite(const std::shared_ptr<ZLVSite>&, const std::string&,
                                                      const TypeList&) override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoiContainer> searchPoiInBuilding(const std::shared_ptr<ZLVBuilding>&,
                                                         const std::string&, const TypeList&) override {
        return nullptr;
    }
    TypeList poiTypesForSite(const std::shared_ptr<ZLVSite>&) const override { return {}; }

private:
    // Keyed by site and identifier together: {1, "a"} and {2, "a"} are separate entries, while
    // adding {1, "a"} again replaces the first point.
    std::map<std::pair<int32_t, std::string>, std::shared_ptr<ZLVPoi>> _pois;
    size_t _lookups = 0;
};
