#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/ui/controllers/ZLVSearchResultsUpdating.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/screens/ZLVSearchEventsListener.h"
#include "ui/screens/ZLVSearchResultRowViewEvent.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ZLVBuilding;
class ZLVPoi;
class ZLVPoiContainer;
class ZLVSearchQueue;
class ZLVSearchResultsSupplier;
class ZLVSite;

// The reusable core of the point-of-interest search: it holds the site, an optional building and the
// search text, turns every change of them into a search on its own search queue, keeps the newest
// accepted result (searchResults) and tells its listeners when the text changes and when the user acts
// on a result row. It draws nothing: a subclass redraws the results in updateUi. A platform search
// controller may feed it the text (it is a ZLVSearchResultsUpdating).
//
// Searches: each request cancels the queued ones and queues one operation, which reads the text and the
// building, asks the supplier, and keeps the result only when the text is still the one it searched
// for (both none, or equal texts): THE LAST REQUEST WINS. A queued search made outdated never runs; a
// running one finishes and its result is dropped. Only the text is compared, so a result for an
// outdated building but the current text is kept (the newer search for the new building follows). No
// search happens before there is a supplier: the first present site makes the library's default one,
// or one is handed in (ZLVSearchController). A burst of changes costs one running search and the
// newest queued one.
//
// Threads: the main thread sets the site, the building and the text, registers listeners, hears every
// notification and runs updateUi; the supplier runs on the search queue. The text, the building and the
// results are read and written under one mutex (_searchMutex), NEVER HELD ACROSS THE SUPPLIER CALL nor
// while a listener or updateUi runs. A queued or running search keeps the screen alive until it ends;
// its hold on the screen is handed to the main queue, so that the screen goes away on the main thread.
// Made in a shared pointer (a subclass's scene, or a host application).
class ZLVBaseSearchViewController : public ZLVViewController, public ZLVSearchResultsUpdating {
public:
    ZLVBaseSearchViewController();
    ~ZLVBaseSearchViewController() override;

    // Main thread. Assigning runs the site change: a site equal to the present one (or none after none)
    // changes nothing; otherwise the building is cleared, a present site goes to the supplier (made
    // when there is none; none leaves the supplier on the previous site) and a search starts.
    const std::shared_ptr<ZLVSite>& site() const { return _site; }
    virtual void setSite(std::shared_ptr<ZLVSite> site);
    // Limits the searches to one building when present; each assignment starts a search.
    std::shared_ptr<ZLVBuilding> building() const;
    void setBuilding(std::shared_ptr<ZLVBuilding> building);
    // Each assignment, also of the same text, tells the listeners and then starts a search. An empty text
    // gives the default results as none does, but is a different text for the comparison above.
    std::optional<std::string> searchText() const;
    void setSearchText(std::optional<std::string> text);
    // The newest accepted result (none while there is none, or when the supplier had none). Any thread.
    std::shared_ptr<ZLVPoiContainer> searchResults() const;

    // Made on first use (main thread).
    const std::shared_ptr<ZLVSearchQueue>& searchQueue();
    const std::shared_ptr<ZLVSearchResultsSupplier>& searchResultsSupplier() const {
        return _searchResultsSupplier;
    }
    // Replaces the supplier without searching.
    void setSearchResultsSupplier(std::shared_ptr<ZLVSearchResultsSupplier> supplier) {
        _searchResultsSupplier = std::move(supplier);
    }

    // Through ZLVDispatchAsyncOnMainQueue: at once on the main thread, else later there. The same
    // listener twice is held once.
    void addListener(std::shared_ptr<ZLVSearchEventsListener> listener);
    void removeListener(std::shared_ptr<ZLVSearchEventsListener> listener);
    const std::shared_ptr<ZLVListenerManager<ZLVSearchEventsListener>>& listenerManager() const {
        return _listenerManager;
    }

    // Starts a search (nothing without a supplier).
    void updateSearchResults();
    // The platform search controller's callback: its bar's text becomes the search text.
    void updateSearchResultsForSearchController(ZLVPlatformSearchController& searchController) override;
    // Redraws the results; nothing here. Called on the main queue after each accepted result, once the
    // view is loaded.
    virtual void updateUi() {}

protected:
    // For subclasses: tells the listeners, on the main thread, that the user acted on the row of `poi`.
    void notifyListeners(ZLVSearchResultRowViewEvent event, std::shared_ptr<ZLVPoi> poi);

private:
    std::shared_ptr<ZLVBaseSearchViewController> sharedSelf();
    std::weak_ptr<ZLVBaseSearchViewController> weakSelf() { return sharedSelf(); }
    // The search operation's last step: keeps `result` when the text is still `text`; true when kept.
    bool acceptResult(const std::optional<std::string>& text, std::shared_ptr<ZLVPoiContainer> result);

    std::shared_ptr<ZLVSite> _site;  // main thread
    mutable std::mutex _searchMutex; // guards the three fields below
    std::shared_ptr<ZLVBuilding> _building;
    std::optional<std::string> _searchText;
    std::shared_ptr<ZLVPoiContainer> _searchResults;
    std::shared_ptr<ZLVSearchQueue> _searchQueue;                     // main thread
    std::shared_ptr<ZLVSearchResultsSupplier> _searchResultsSupplier; // main thread
    const std::shared_ptr<ZLVListenerManager<ZLVSearchEventsListener>> _listenerManager;
};
