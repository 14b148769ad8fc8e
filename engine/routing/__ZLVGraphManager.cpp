/*
 * Serves copies of each site's navigation graph from a per-site cache that is filled through
 * loadGraphFromStorage. While the manager follows the data manager, the end of a processing step
 * goes to reloadAfterStep together with the callback that announces the change to the listeners.
 */
#include "engine/routing/__ZLVGraphManager.h"

#include <utility>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/routing/__ZLVContentChangeScope.h"

// Bases are built before members, so the cache gets its copy of dataManager before the move
// empties it. The loader reads _dataStorage, which is set last but one, so it must not run during
// construction.
__ZLVGraphManager::__ZLVGraphManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                     std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("GraphManager"),
      __ZLVSiteContentCache(_queue, __ZLVDataType::Graph, dataManager,
                            [this](int32_t siteId) { return loadGraphFromStorage(siteId); }),
      _dataStorage(std::move(dataStorage)), _dataManager(std::move(dataManager)) {}

__ZLVGraphManager::~__ZLVGraphManager() {
    // The cache's loader holds this, so the queue stops before the members are destroyed.
    stopQueue();
}

void __ZLVGraphManager::start() {
    setFollowing(
        true, _dataManager, [] { ZLV_LOG_VERBOSE("GraphManager initialized"); },
        [] { ZLV_LOG_WARNING("GraphManager already started, won't start again"); });
}

void __ZLVGraphManager::stop() {
    setFollowing(
        false, _dataManager,
        [this] {
            resetAllContent();
            ZLV_LOG_VERBOSE("GraphManager stopped");
        },
        [] {});
}

std::shared_ptr<__ZLVSiteGraph> __ZLVGraphManager::getGraphForSite(int32_t siteId) {
    // Filled by reference from the callback, which works because the request runs synchronously.
    std::shared_ptr<__ZLVSiteGraph> graph;
    requestContent(siteId, [&](const std::shared_ptr<__ZLVSiteGraph>* cached) {
        if (cached) {
            // Its own node map: the caller keeps its graph while the cache entry is replaced.
            graph = std::make_shared<__ZLVSiteGraph>(**cached);
        } else {
            ZLV_LOG_VERBOSE("Graph for site %d not found in storage", siteId);
        }
    });
    return graph;
}

void __ZLVGraphManager::resetCache() {
    if (resetAllContent()) {
        ZLV_LOG_VERBOSE("GraphManager cache reset");
    }
}

void __ZLVGraphManager::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType, bool /*dataFromOnline*/, bool isSuccessful,
    const std::vector<std::string>& /*errorMessages*/) {
    reloadAfterStep(
        site, dataType, isSuccessful,
        [](int32_t siteId) {
            // The announcing callback below holds site by reference, so it is valid only during
            // this call.
            ZLV_LOG_VERBOSE("Graph data updated for site %d, reloading from storage", siteId);
        },
        [this, &site] { advertiseChangedGraphForSite(site); });
}

void __ZLVGraphManager::advertiseChangedGraphForSite(const std::shared_ptr<__ZLVSite>& site) {
    const int32_t siteId = site ? site->getInternalIdentifier() : ZLV::kUnset;
    // The job can run after this call returns, so it keeps its own copies of site and siteId.
    advertiseToAllListeners([site, siteId](const std::shared_ptr<__ZLVGraphManagerListener>& listener) {
        const __ZLVContentChangeScope handling(siteId);
        listener->onGraphManagerChangedGraphForSite(site);
    });
}

// A returned value is never a null pointer, which lets getGraphForSite dereference twice.
std::optional<std::shared_ptr<__ZLVSiteGraph>> __ZLVGraphManager::loadGraphFromStorage(int32_t siteId) const {
    auto graph = _dataStorage ? _dataStorage->getGraph(siteId) : nullptr;
    if (!graph || !graph->isValid()) {
        return std::nullopt;
    }
    return graph;
}
