#pragma once

#include <cstdint>
#include <memory>

class __ZLVDataManager;
class __ZLVDataManagerListener;
class __ZLVDispatchQueue;

// A manager's link to the data manager, which the manager may outlive: the one way a manager that
// follows content registers with the data manager (so that its events arrive as jobs on the manager's
// own queue), unregisters, and asks for a site's content. Every call does nothing once the data manager
// is gone. Callable from any thread (the data manager guards its listener table with its own lock).
//
// Managers use it through __ZLVManagerBase::setFollowing, which ties registering to their start and
// unregistering to their stop.
class __ZLVDataManagerSubscription {
public:
    explicit __ZLVDataManagerSubscription(std::weak_ptr<__ZLVDataManager> dataManager);

    // Registers `listener` with `queue`; a listener already registered keeps its first queue.
    void subscribe(const std::shared_ptr<__ZLVDataManagerListener>& listener,
                   const std::shared_ptr<__ZLVDispatchQueue>& queue) const;
    void unsubscribe(const std::shared_ptr<__ZLVDataManagerListener>& listener) const;
    // Asks the data manager to bring the site's content up to date under the cache-age rule; returns at
    // once, the update runs on the data manager's own threads.
    void askForSiteUpdate(int32_t siteId) const;

private:
    std::weak_ptr<__ZLVDataManager> _dataManager;
};
