/*
 * Links a search bar to its updater: the bar calls back through a plain pointer, and this
 * controller asks the updater.
 */
#include "platform/ui/controllers/ZLVPlatformSearchController.h"

#include <utility>

ZLVPlatformSearchController::ZLVPlatformSearchController(
    std::shared_ptr<ZLVViewController> searchResultsController)
    : _resultsController(std::move(searchResultsController)),
      _searchBar(std::make_shared<ZLVPlatformSearchBar>()) {
    _searchBar->_controller = this;
}

ZLVPlatformSearchController::~ZLVPlatformSearchController() {
    // Others may still share the bar, so its pointer must not outlive this controller.
    _searchBar->_controller = nullptr;
}

void ZLVPlatformSearchController::searchTextChanged() {
    if (const auto updater = searchResultsUpdater()) {
        updater->updateSearchResultsForSearchController(*this);
    }
}
