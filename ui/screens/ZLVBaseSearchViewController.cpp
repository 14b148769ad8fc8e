/*
 * Turns changes of site, building and text into searches on a queue and keeps a result only if it
 * still fits the text. The setters store the new value and then call updateSearchResults, which
 * replaces the queued operations with one new one. That operation copies its input under the
 * mutex, calls the supplier without it, and passes the outcome to acceptResult. The redraw, and
 * the release of the screen, are then posted to the main loop.
 */
#include "ui/screens/ZLVBaseSearchViewController.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controllers/ZLVPlatformSearchController.h"
#include "ui/screens/ZLVSearchQueue.h"
#include "ui/screens/ZLVSearchResultsDefaultSupplier.h"

#include <utility>

ZLVBaseSearchViewController::ZLVBaseSearchViewController()
    : _listenerManager(ZLVListenerManager<ZLVSearchEventsListener>::create()) {}

ZLVBaseSearchViewController::~ZLVBaseSearchViewController() = default;

// Null while no shared pointer owns the object, as in a constructor, and once destruction has
// begun. A search request is then ignored and a notification dropped.
std::shared_ptr<ZLVBaseSearchViewController> ZLVBaseSearchViewController::sharedSelf() {
    const auto self = weak_from_this().lock();
    return self ? std::static_pointer_cast<ZLVBaseSearchViewController>(self) : nullptr;
}

void ZLVBaseSearchViewController::setSite(std::shared_ptr<ZLVSite> site) {
    // The new object is stored before the comparison, so an equal site still replaces the old
    // pointer although nothing else happens.
    const auto previous = std::exchange(_site, std::move(site));
    if (!previous && !_site) {
        return;
    }
    if (previous && _site && previous->isEqual(*_site)) {
        return;
    }
    setBuilding(nullptr);
    if (_site) {
        if (_searchResultsSupplier) {
            _searchResultsSupplier->setSite(_site);
        } else {
            _searchResultsSupplier = ZLVSearchResultsDefaultSupplier::initWithSite(_site);
        }
    }
    // setBuilding above has already requested a search if there was a supplier, possibly before it
    // got the new site. This request cancels that one if it is still queued, or follows it if it
    // is running.
    updateSearchResults();
}

std::shared_ptr<ZLVBuilding> ZLVBaseSearchViewController::building() const {
    std::lock_guard lock(_searchMutex);
    return _building;
}

void ZLVBaseSearchViewController::setBuilding(std::shared_ptr<ZLVBuilding> building) {
    {
        // The inner block releases the mutex before the search is requested, since the search
        // operation takes the same mutex, which is not recursive.
        std::lock_guard lock(_searchMutex);
        _building = std::move(building);
    }
    updateSearchResults();
}

std::optional<std::string> ZLVBaseSearchViewController::searchText() const {
    std::lock_guard lock(_searchMutex);
    return _searchText;
}

void ZLVBaseSearchViewController::setSearchText(std::optional<std::string> text) {
    {
        std::lock_guard lock(_searchMutex);
        _searchText = text;
    }
    // Listeners get the text of this assignment, even if a newer one is set before they are
    // called. The weak captures keep a pending notification from prolonging the screen's life.
    ZLVDispatchAsyncOnMainQueue([weak = weakSelf(), manager = std::weak_ptr(_listenerManager), text] {
        const auto self = weak.lock();
        const auto listeners = manager.lock();
        if (!self || !listeners) {
            return;
        }
        listeners->notifyListeners(
            [self, text](ZLVSearchEventsListener& listener) { listener.searchInputDidChange(*self, text); });
    });
    updateSearchResults();
}

std::shared_ptr<ZLVPoiContainer> ZLVBaseSearchViewController::searchResults() const {
    std::lock_guard lock(_searchMutex);
    return _searchResults;
}

const std::shared_ptr<ZLVSearchQueue>& ZLVBaseSearchViewController::searchQueue() {
    if (!_searchQueue) {
        _searchQueue = std::make_shared<ZLVSearchQueue>();
    }
    return _searchQueue;
}

void ZLVBaseSearchViewController::addListener(std::shared_ptr<ZLVSearchEventsListener> listener) {
    _listenerManager->addListener(std::move(listener));
}

void ZLVBaseSearchViewController::removeListener(std::shared_ptr<ZLVSearchEventsListener> listener) {
    _listenerManager->removeListener(std::move(listener));
}

void ZLVBaseSearchViewController::updateSearchResults() {
    if (!_searchResultsSupplier) {
        return;
    }
    auto self = sharedSelf();
    if (!self) {
        return;
    }
    const auto& queue = searchQueue();
    queue->cancelAllOperations();
    // The supplier is captured here because the member belongs to the main thread and may be
    // replaced while the search runs. The lambda is mutable so that `self` can be moved out of it
    // at the end.
    queue->addOperation([self = std::move(self), supplier = _searchResultsSupplier]() mutable {
        std::optional<std::string> text;
        std::shared_ptr<ZLVBuilding> building;
        {
            // Text and building are copied under one lock, and the same text later goes to
            // acceptResult for the comparison.
            std::lock_guard lock(self->_searchMutex);
            text = self->_searchText;
            building = self->_building;
        }
        auto result = supplier->searchResults(text, building);
        const bool accepted = self->acceptResult(text, std::move(result));
        // The redraw of an accepted result, and in any case the end of this operation's hold on the
        // screen, on the main queue: the screen's views live there.
        const auto loop = ZLVMainLoop::installed();
        // Without a main loop an accepted result stays stored but is not redrawn.
        if (!loop) {
            return;
        }
        loop->post([screen = std::move(self), accepted] {
            if (accepted && screen->isViewLoaded()) {
                screen->updateUi();
            }
        });
    });
}

bool ZLVBaseSearchViewController::acceptResult(const std::optional<std::string>& text,
                                               std::shared_ptr<ZLVPoiContainer> result) {
    // Comparing and storing share one lock, so the text cannot change in between. If "cafe" is set
    // while "caf" is being searched, the result for "caf" is dropped; if the text is back to "caf"
    // by then, it is kept. A null result for the current text is kept too and replaces the earlier
    // one.
    std::lock_guard lock(_searchMutex);
    if (_searchText != text) {
        return false;
    }
    _searchResults = std::move(result);
    return true;
}

void ZLVBaseSearchViewController::updateSearchResultsForSearchController(
    ZLVPlatformSearchController& searchController) {
    setSearchText(searchController.searchBar().text());
}

void ZLVBaseSearchViewController::notifyListeners(ZLVSearchResultRowViewEvent event,
                                                  std::shared_ptr<ZLVPoi> poi) {
    // `poi` is held strongly, so it outlives the wait for the main thread, while the screen is
    // held only weakly.
    ZLVDispatchAsyncOnMainQueue(
        [weak = weakSelf(), manager = std::weak_ptr(_listenerManager), event, poi = std::move(poi)] {
            const auto self = weak.lock();
            const auto listeners = manager.lock();
            if (!self || !listeners) {
                return;
            }
            listeners->notifyListeners([self, event, poi](ZLVSearchEventsListener& listener) {
                listener.searchOnEvent(*self, event, poi);
            });
        });
}
