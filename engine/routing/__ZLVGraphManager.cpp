#include "engine/routing/__ZLVGraphManager.h"

#include <utility>

#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/routing/__ZLVContentChangeScope.h"

__ZLVGraphManager::__ZLVGraphManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                     std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("GraphManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)) {}

__ZLVGraphManager::~__ZLVGraphManager() {
    stopQueue();
}

void __ZLVGraphManager::start() {
    setStarted(
        true,
        [this] {
            if (auto dataManager = _dataManager.lock()) {
                dataManager->addListener(
                    std::static_pointer_cast<__ZLVDataManagerListener>(shared_from_this()), _queue);
            }
            ZLV_LOG_VERBOSE("GraphManager initialized");
        },
        [] { ZLV_LOG_WARNING("GraphManager already started, won't start again"); });
}

void __ZLVGraphManager::stop() {
    setStarted(
        false,
        [this] {
            if (auto dataManager = _dataManager.lock()) {
                dataManager->removeListener(
                    std::static_pointer_cast<__ZLVDataManagerListener>(shared_from_this()));
            }
            _graphs.clear();
            ZLV_LOG_VERBOSE("GraphManager stopped");
        },
        [] {});
}

std::shared_ptr<__ZLVSiteGraph> __ZLVGraphManager::getGraphForSite(int32_t siteId) {
    std::shared_ptr<__ZLVSiteGraph> graph;
    const bool ran = _queue->dispatchSync([&] {
        if (_graphs.find(siteId) == _graphs.end()) {
            loadGraphFromStorage(siteId);
        }
        if (const auto cached = _graphs.find(siteId); cached != _graphs.end()) {
            // Its own node map: the caller keeps its graph while the cache entry is replaced.
            graph = std::make_shared<__ZLVSiteGraph>(*cached->second);
        } else {
            ZLV_LOG_VERBOSE("Graph for site %d not found in storage", siteId);
        }
    });
    // Asked from the calling thread, whose change-handling mark it reads, and never from the manager
    // queue, which so never waits for the data manager.
    if (ran) {
        askForContentUpdate(siteId);
    }
    return graph;
}

bool __ZLVGraphManager::hasContentForSite(int32_t siteId) {
    bool hasContent = false;
    _queue->dispatchSync(
        [&] { hasContent = _graphs.find(siteId) != _graphs.end() || loadGraphFromStorage(siteId); });
    return hasContent;
}

void __ZLVGraphManager::resetCache() {
    _queue->dispatchSync([this] {
        _graphs.clear();
        ZLV_LOG_VERBOSE("GraphManager cache reset");
    });
}

void __ZLVGraphManager::resetCache(int32_t siteId) {
    _queue->dispatchSync([this, siteId] { _graphs.erase(siteId); });
}

void __ZLVGraphManager::setShouldLoadContentLazily(bool shouldLoadContentLazily) {
    _queue->dispatchSync(
        [this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
}

bool __ZLVGraphManager::getShouldLoadContentLazily() const {
    bool shouldLoadContentLazily = false;
    _queue->dispatchSync([&] { shouldLoadContentLazily = _shouldLoadContentLazily; });
    return shouldLoadContentLazily;
}

void __ZLVGraphManager::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType, bool /*dataFromOnline*/, bool isSuccessful,
    const std::vector<std::string>& /*errorMessages*/) {
    if (dataType != __ZLVDataType::Graph || !isSuccessful || !site) {
        return;
    }
    // Arrives as a job on the manager queue, where this runs at once.
    _queue->dispatchSync([&] {
        const int32_t siteId = site->getInternalIdentifier();
        ZLV_LOG_VERBOSE("Graph data updated for site %d, reloading from storage", siteId);
        resetCache(siteId);
        if (!_shouldLoadContentLazily) {
            loadGraphFromStorage(siteId);
        }
        advertiseChangedGraphForSite(site);
    });
}

void __ZLVGraphManager::advertiseChangedGraphForSite(const std::shared_ptr<__ZLVSite>& site) {
    const int32_t siteId = site ? site->getInternalIdentifier() : ZLV::kUnset;
    advertiseToAllListeners([site, siteId](const std::shared_ptr<__ZLVGraphManagerListener>& listener) {
        const __ZLVContentChangeScope handling(siteId);
        listener->onGraphManagerChangedGraphForSite(site);
    });
}

bool __ZLVGraphManager::loadGraphFromStorage(int32_t siteId) {
    auto graph = _dataStorage ? _dataStorage->getGraph(siteId) : nullptr;
    if (!graph || !graph->isValid()) {
        return false;
    }
    _graphs[siteId] = std::move(graph);
    return true;
}

void __ZLVGraphManager::askForContentUpdate(int32_t siteId) const {
    if (siteId == ZLV::kUnset || __ZLVContentChangeScope::isHandling(siteId)) {
        return;
    }
    if (auto dataManager = _dataManager.lock()) {
        dataManager->loadDataForSite(siteId, true);
    }
}
