/*
 * Answers a search through a point-of-interest manager. Once the site's content is known to be
 * there, searchResults picks one of four queries, by whether there is text and whether a building
 * narrows the search. The site can be replaced at any time and is therefore read and written under
 * a mutex.
 */
#include "ui/screens/ZLVSearchResultsDefaultSupplier.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVPoiManagerInterface.h"
#include "api/model/ZLVPoiContainer.h"

std::shared_ptr<ZLVSearchResultsDefaultSupplier>
ZLVSearchResultsDefaultSupplier::initWithSite(std::shared_ptr<ZLVSite> site) {
    return initWithSite(std::move(site), nullptr);
}

std::shared_ptr<ZLVSearchResultsDefaultSupplier>
ZLVSearchResultsDefaultSupplier::initWithSite(std::shared_ptr<ZLVSite> site,
                                              std::shared_ptr<ZLVPoiManagerInterface> poiManager) {
    // With this check and the one in setSite, a supplier never holds an empty site.
    if (!site) {
        return nullptr;
    }
    return std::shared_ptr<ZLVSearchResultsDefaultSupplier>(
        new ZLVSearchResultsDefaultSupplier(std::move(site), std::move(poiManager)));
}

ZLVSearchResultsDefaultSupplier::ZLVSearchResultsDefaultSupplier(
    std::shared_ptr<ZLVSite> site, std::shared_ptr<ZLVPoiManagerInterface> poiManager)
    : _site(std::move(site)), _poiManager(std::move(poiManager)) {}

std::shared_ptr<ZLVSite> ZLVSearchResultsDefaultSupplier::site() const {
    std::lock_guard lock(_siteMutex);
    return _site;
}

void ZLVSearchResultsDefaultSupplier::setSite(std::shared_ptr<ZLVSite> site) {
    if (!site) {
        return;
    }
    std::lock_guard lock(_siteMutex);
    _site = std::move(site);
}

std::shared_ptr<ZLVPoiManagerInterface> ZLVSearchResultsDefaultSupplier::facade() const {
    // A manager given at creation wins; otherwise the shared one is looked up on each call and not
    // kept.
    if (_poiManager) {
        return _poiManager;
    }
    return Zelvor::shared()->poiManager();
}

std::shared_ptr<ZLVPoiContainer>
ZLVSearchResultsDefaultSupplier::searchResults(const std::optional<std::string>& text,
                                               const std::shared_ptr<ZLVBuilding>& building) {
    const auto poiManager = facade();
    if (!poiManager) {
        return nullptr;
    }
    // Read once, so the content check and the query concern the same site even if setSite runs in
    // between.
    const auto searchedSite = site();
    if (!poiManager->hasContentForSite(searchedSite)) {
        return nullptr;
    }
    // No text and empty text both lead to the default results; a single space counts as text and
    // is searched.
    if (text && !text->empty()) {
        return building ? poiManager->searchPoiInBuilding(building, *text)
                        : poiManager->searchPoisInSite(searchedSite, *text);
    }
    // The default results offered before typing: an empty type list filters nothing.
    return building ? poiManager->poisForBuilding(building, {}, false)
                    : poiManager->poisForSite(searchedSite, {}, false);
}
