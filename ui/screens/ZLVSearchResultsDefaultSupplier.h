#pragma once

#include "ui/screens/ZLVSearchResultsSupplier.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ZLVPoiManagerInterface;

// The library's results supplier: asks the POI manager facade for the site's (or the building's)
// points of interest. A text of at least one character is searched (searchPoiInBuilding with a
// building, searchPoisInSite without); no text or an empty one gives all points of interest of the
// building or site, unfiltered and unsorted, grouped as the facade groups them. The text goes to the
// facade unchanged: matching, ranking and grouping are the facade's. No result (none) while there is no
// facade (the library does not run) or the facade has no content for the site yet.
//
// The facade is the entry object's at each search, or the one given at creation. Searches block on the
// facade, so they run on the search queue; the site is guarded by its own mutex, so the main thread may
// replace it while a search runs (that search keeps the site it started with).
class ZLVSearchResultsDefaultSupplier : public ZLVSearchResultsSupplier {
public:
    // None for none: the supplier always has a site.
    static std::shared_ptr<ZLVSearchResultsDefaultSupplier> initWithSite(std::shared_ptr<ZLVSite> site);
    // The same over `poiManager` in place of the entry object's.
    static std::shared_ptr<ZLVSearchResultsDefaultSupplier>
    initWithSite(std::shared_ptr<ZLVSite> site, std::shared_ptr<ZLVPoiManagerInterface> poiManager);

    std::shared_ptr<ZLVSite> site() const override;
    // A none is ignored.
    void setSite(std::shared_ptr<ZLVSite> site) override;
    std::shared_ptr<ZLVPoiContainer> searchResults(const std::optional<std::string>& text,
                                                   const std::shared_ptr<ZLVBuilding>& building) override;

private:
    ZLVSearchResultsDefaultSupplier(std::shared_ptr<ZLVSite> site,
                                    std::shared_ptr<ZLVPoiManagerInterface> poiManager);

    std::shared_ptr<ZLVPoiManagerInterface> facade() const;

    mutable std::mutex _siteMutex; // guards _site only; never held across a facade call
    std::shared_ptr<ZLVSite> _site;
    const std::shared_ptr<ZLVPoiManagerInterface> _poiManager; // none: the entry object's
};
