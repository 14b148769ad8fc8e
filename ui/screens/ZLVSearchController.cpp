/*
 * Ties one results screen to the platform's search bar. The screen is stored only in the base
 * class, as results controller, and is found again through searchViewController whenever a site
 * has to reach it.
 */
#include "ui/screens/ZLVSearchController.h"

#include "api/model/ZLVSite.h"
#include "ui/screens/ZLVBaseSearchViewController.h"
#include "ui/screens/ZLVSearchResultsDefaultSupplier.h"

std::shared_ptr<ZLVSearchController> ZLVSearchController::initWithBaseSearchViewController(
    const std::shared_ptr<ZLVBaseSearchViewController>& searchViewController) {
    auto controller = std::shared_ptr<ZLVSearchController>(new ZLVSearchController(searchViewController));
    controller->setSearchResultsUpdater(searchViewController);
    return controller;
}

ZLVSearchController::ZLVSearchController() : ZLVSearchController(nullptr) {}

ZLVSearchController::ZLVSearchController(std::shared_ptr<ZLVViewController> searchResultsController)
    : ZLVPlatformSearchController(std::move(searchResultsController)) {}

std::shared_ptr<ZLVBaseSearchViewController> ZLVSearchController::searchViewController() const {
    // None for a missing controller and for one of another kind, so setSite then stops after
    // recording the site.
    return std::dynamic_pointer_cast<ZLVBaseSearchViewController>(searchResultsController());
}

void ZLVSearchController::setSite(std::shared_ptr<ZLVSite> site) {
    _currentSite = site;
    auto supplier = ZLVSearchResultsDefaultSupplier::initWithSite(site);
    const auto screen = searchViewController();
    if (!screen || !supplier) {
        return;
    }
    // The supplier goes first: setting the site can start a search, which must already ask the
    // supplier of the new site.
    screen->setSearchResultsSupplier(std::move(supplier));
    screen->setSite(std::move(site));
}

void ZLVSearchController::setSearchQueryWithQuery(const std::string& query) {
    searchBar().setText(query);
    if (const auto updater = searchResultsUpdater()) {
        updater->updateSearchResultsForSearchController(*this);
    }
}
