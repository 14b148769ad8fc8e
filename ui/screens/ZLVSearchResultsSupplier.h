#pragma once

#include <memory>
#include <optional>
#include <string>

class ZLVBuilding;
class ZLVPoiContainer;
class ZLVSite;

// Makes the results of a search screen: the points of interest of its site (or of one building of it)
// that match a text, or, with no text or an empty one, the default results offered before typing.
//
// The site is the supplier's own, so that a screen whose site is cleared goes on searching the last
// one. THE TWO SIDES RUN ON DIFFERENT THREADS: searchResults runs on the screen's search queue and may
// block there, while the main thread may replace the site meanwhile; a supplier guards its site.
class ZLVSearchResultsSupplier {
public:
    virtual ~ZLVSearchResultsSupplier() = default;

    virtual std::shared_ptr<ZLVSite> site() const = 0;
    // Never none.
    virtual void setSite(std::shared_ptr<ZLVSite> site) = 0;
    // None when there is no result to show yet (no content for the site).
    virtual std::shared_ptr<ZLVPoiContainer> searchResults(const std::optional<std::string>& text,
                                                           const std::shared_ptr<ZLVBuilding>& building) = 0;
};
