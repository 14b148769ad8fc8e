#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVDataManagerSubscription.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/routing/__ZLVGraphManagerListener.h"
#include "engine/routing/__ZLVSiteContentCache.h"

class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVSiteGraph;

// Keeps the navigation graph of each site in memory and hands out copies of it. A site's graph is read
// from the cache database the first time it is asked for, kept until the data manager reports a
// successful Graph step for the site, then reloaded (unless content loads lazily) and announced to the
// listeners, each on the queue it registered with.
//
// Every read of a site's graph also asks the data manager to bring the site's content up to date (it
// returns at once; the answer never waits for the network), except from a thread that is handling the
// announced change of that site's routing content (see __ZLVContentChangeScope).
//
// Concurrency: the cache, the lazy-loading flag and the started flag are touched only by jobs on the
// manager queue ("GraphManagerQueue"): the public operations run there synchronously (at once when
// called from a job of the queue) and the data manager's events arrive there, because the manager
// registers with the data manager on its own queue. Announcing only posts jobs, so a listener may read
// the graph again from its handler. Once the queue has stopped the operations no longer run and give
// their empty results.
//
// hasContentForSite (whether the site has a valid graph), resetCache of one site and the lazy-loading
// flag come with the site cache (see __ZLVSiteContentCache).
class __ZLVGraphManager : public __ZLVManagerBase<__ZLVGraphManager, __ZLVGraphManagerListener>,
                          public __ZLVDataManagerListener,
                          public __ZLVSiteContentCache<std::shared_ptr<__ZLVSiteGraph>> {
public:
    __ZLVGraphManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                      std::weak_ptr<__ZLVDataManager> dataManager);
    ~__ZLVGraphManager() override;

    // Registers with the data manager, when it still exists; a second start only logs a warning.
    void start();
    // Unregisters from the data manager and empties the cache; a stop while stopped does nothing.
    void stop();

    // A new graph object with the site's identifier and its own node map, whose nodes (immutable) are
    // shared with the cache; empty when the site has no valid stored graph (set site, at least one
    // node). Requests work whether or not the manager is started.
    std::shared_ptr<__ZLVSiteGraph> getGraphForSite(int32_t siteId);
    // Drops every cached graph.
    void resetCache();
    using __ZLVSiteContentCache::resetCache;

    // A successful Graph step drops the site's cached graph, reloads it unless loading lazily, and
    // announces the change, whether or not a valid graph was found; every other event is ignored.
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;

    // Posts onGraphManagerChangedGraphForSite with `site` to every listener.
    void advertiseChangedGraphForSite(const std::shared_ptr<__ZLVSite>& site);

private:
    // On the manager queue: the site's stored graph when it is valid; empty otherwise.
    std::optional<std::shared_ptr<__ZLVSiteGraph>> loadGraphFromStorage(int32_t siteId) const;

    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    __ZLVDataManagerSubscription _dataManager;
};
