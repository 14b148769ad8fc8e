#pragma once

#include "platform/ui/controllers/ZLVPlatformSearchController.h"

#include <memory>
#include <string>

class ZLVBaseSearchViewController;
class ZLVSite;

// Puts any base search screen behind a platform search bar: the screen is the search results
// controller and the results updater, so the bar's text becomes its search text. The controller hands
// the screen a new default supplier for each site and keeps no reference to it. Main thread only.
class ZLVSearchController : public ZLVPlatformSearchController {
public:
    // The screen as the results controller and the (weakly held) results updater.
    static std::shared_ptr<ZLVSearchController> initWithBaseSearchViewController(
        const std::shared_ptr<ZLVBaseSearchViewController>& searchViewController);
    // No results controller, as the platform's nib and coder initialisers leave it.
    ZLVSearchController();

    // The results controller when it is a base search screen, else none.
    std::shared_ptr<ZLVBaseSearchViewController> searchViewController() const;
    const std::shared_ptr<ZLVSite>& currentSite() const { return _currentSite; }

    // Records the site; a base search screen gets a new default supplier on it and then the site itself
    // (which searches unless it equals the screen's present site). A none only records it.
    void setSite(std::shared_ptr<ZLVSite> site);
    // The bar shows `query`, then the results updater, when there is one, is asked to update.
    void setSearchQueryWithQuery(const std::string& query);

protected:
    // Any results controller, for subclasses; the public way in is initWithBaseSearchViewController.
    explicit ZLVSearchController(std::shared_ptr<ZLVViewController> searchResultsController);

private:
    std::shared_ptr<ZLVSite> _currentSite;
};
