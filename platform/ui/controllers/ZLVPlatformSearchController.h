#pragma once

#include "platform/ui/controllers/ZLVPlatformSearchBar.h"
#include "platform/ui/controllers/ZLVSearchResultsUpdating.h"
#include "platform/ui/controllers/ZLVViewController.h"

#include <memory>

// A search controller (the platform's; named apart from the screens' own class built on it): a
// search bar and a results controller, and the updater it asks for results whenever the user changes
// the bar's text. Being active is a record. Main thread only.
class ZLVPlatformSearchController : public ZLVViewController {
public:
    explicit ZLVPlatformSearchController(
        std::shared_ptr<ZLVViewController> searchResultsController = nullptr);
    ~ZLVPlatformSearchController() override;

    const std::shared_ptr<ZLVViewController>& searchResultsController() const { return _resultsController; }
    std::shared_ptr<ZLVSearchResultsUpdating> searchResultsUpdater() const { return _updater.lock(); }
    void setSearchResultsUpdater(std::weak_ptr<ZLVSearchResultsUpdating> updater) {
        _updater = std::move(updater);
    }
    ZLVPlatformSearchBar& searchBar() { return *_searchBar; }
    const std::shared_ptr<ZLVPlatformSearchBar>& searchBarView() const { return _searchBar; }

    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }
    bool obscuresBackgroundDuringPresentation() const { return _obscuresBackground; }
    void setObscuresBackgroundDuringPresentation(bool obscures) { _obscuresBackground = obscures; }
    bool hidesNavigationBarDuringPresentation() const { return _hidesNavigationBar; }
    void setHidesNavigationBarDuringPresentation(bool hides) { _hidesNavigationBar = hides; }

private:
    friend class ZLVPlatformSearchBar;

    // The bar's text changed by the user: the updater is asked.
    void searchTextChanged();

    std::shared_ptr<ZLVViewController> _resultsController;
    std::weak_ptr<ZLVSearchResultsUpdating> _updater;
    std::shared_ptr<ZLVPlatformSearchBar> _searchBar;
    bool _active = false;
    bool _obscuresBackground = true;
    bool _hidesNavigationBar = true;
};
