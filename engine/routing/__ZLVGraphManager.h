#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/routing/__ZLVGraphManagerListener.h"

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
class __ZLVGraphManager : public __ZLVManagerBase<__ZLVGraphManager, __ZLVGraphManagerListener>,
                          public __ZLVDataManagerListener {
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
    // Whether the site has a valid graph, loading (and caching) it when it is not cached yet. Asks for
    // no content update.
    virtual bool hasContentForSite(int32_t siteId);

    // Drops every cached graph.
    void resetCache();
    // Drops the site's cached graph, if any.
    void resetCache(int32_t siteId);
    // Content of a site is then loaded when first asked for, not when its update arrives.
    void setShouldLoadContentLazily(bool shouldLoadContentLazily);
    bool getShouldLoadContentLazily() const;

    // A successful Graph step drops the site's cached graph, reloads it unless loading lazily, and
    // announces the change, whether or not a valid graph was found; every other event is ignored.
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;

    // Posts onGraphManagerChangedGraphForSite with `site` to every listener.
    void advertiseChangedGraphForSite(const std::shared_ptr<__ZLVSite>& site);

private:
    // On the manager queue: caches the site's stored graph when it is valid; false otherwise (the cache
    // is then left as it was).
    bool loadGraphFromStorage(int32_t siteId);
    // On the calling thread: asks the data manager, when it still exists, for an update of the site,
    // unless `siteId` is unset or the thread is handling the change of that site.
    void askForContentUpdate(int32_t siteId) const;

    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::weak_ptr<__ZLVDataManager> _dataManager;
    // Site identifier -> its graph, present only for a graph that was valid when loaded.
    std::unordered_map<int32_t, std::shared_ptr<__ZLVSiteGraph>> _graphs;
    bool _shouldLoadContentLazily = false;
};
