#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/content/__ZLVDataType.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVDataManagerSubscription.h"
#include "engine/core/__ZLVDispatchQueue.h"
#include "engine/routing/__ZLVContentChangeScope.h"

class __ZLVDataManager;

// The routing content of each site that a manager keeps from the cache database (the graph manager's
// graphs, the obstacle manager's obstacles), as a base of that manager: site identifier -> `Content`,
// read from storage the first time a site is asked for, kept until a reset or until the data manager
// ends a successful step of the cache's data type for the site, then read again at once (unless content
// loads lazily). A site whose read finds nothing worth keeping is not cached, so the next request reads
// the storage again.
//
// Every request of a site's content also asks the data manager to bring the site up to date, except
// from a thread that is handling the announced change of that site (see __ZLVContentChangeScope).
//
// Concurrency: the map and the lazy-loading flag belong to the manager queue given at construction:
// every operation runs as one synchronous job there (at once when called from a job of the queue, so
// the manager's own jobs may call it) and does nothing once the queue has stopped. The update request
// is made from the calling thread after that job, so the manager queue never waits for the data manager.
template <typename Content> class __ZLVSiteContentCache {
public:
    // Reads a site's content from the data storage, on the manager queue; empty when the site has none
    // worth keeping.
    using Read = std::function<std::optional<Content>(int32_t siteId)>;

    __ZLVSiteContentCache(std::shared_ptr<__ZLVDispatchQueue> queue, __ZLVDataType dataType,
                          std::weak_ptr<__ZLVDataManager> dataManager, Read read)
        : _cacheQueue(std::move(queue)), _cacheDataType(dataType), _cacheUpdates(std::move(dataManager)),
          _cacheRead(std::move(read)) {}
    virtual ~__ZLVSiteContentCache() = default;

    // Whether the site has content, reading (and caching) it when it is not cached yet. Asks for no
    // content update.
    virtual bool hasContentForSite(int32_t siteId) {
        bool hasContent = false;
        _cacheQueue->dispatchSync(
            [&] { hasContent = _cachedContent.contains(siteId) || readIntoCache(siteId); });
        return hasContent;
    }

    // Drops the site's cached content, if any.
    void resetCache(int32_t siteId) {
        _cacheQueue->dispatchSync([this, siteId] { _cachedContent.erase(siteId); });
    }

    // Content of a site is then loaded when first asked for, not when its update arrives.
    void setShouldLoadContentLazily(bool shouldLoadContentLazily) {
        _cacheQueue->dispatchSync(
            [this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
    }
    bool getShouldLoadContentLazily() const {
        bool shouldLoadContentLazily = false;
        _cacheQueue->dispatchSync([&] { shouldLoadContentLazily = _shouldLoadContentLazily; });
        return shouldLoadContentLazily;
    }

protected:
    // Reads the site's content when it is not cached and calls `use` with the cached content (nullptr
    // when there is none), on the manager queue; then asks for an update of the site, unless `siteId` is
    // unset or the calling thread handles the change of that site. Nothing happens once the queue has
    // stopped.
    template <typename Use> void requestContent(int32_t siteId, Use use) {
        const bool ran = _cacheQueue->dispatchSync([&] {
            if (!_cachedContent.contains(siteId)) {
                readIntoCache(siteId);
            }
            const auto cached = _cachedContent.find(siteId);
            use(cached != _cachedContent.end() ? &cached->second : nullptr);
        });
        if (ran && siteId != ZLV::kUnset && !__ZLVContentChangeScope::isHandling(siteId)) {
            _cacheUpdates.askForSiteUpdate(siteId);
        }
    }

    // Drops every site's content; false when the queue has stopped and nothing was dropped.
    bool resetAllContent() {
        return _cacheQueue->dispatchSync([this] { _cachedContent.clear(); });
    }

    // The data manager's end of a content step: for a successful step of this cache's data type with a
    // site, runs in one job on the manager queue `reloading` (with the site's identifier), drops the
    // site's content, reads it again unless loading lazily, and runs `reloaded`, which announces the
    // change. Every other step is ignored. `Site` is __ZLVSite, deduced so that this header needs only
    // what the manager's source includes.
    template <typename Site, typename Reloading, typename Reloaded>
    void reloadAfterStep(const std::shared_ptr<Site>& site, __ZLVDataType dataType, bool isSuccessful,
                         Reloading reloading, Reloaded reloaded) {
        if (dataType != _cacheDataType || !isSuccessful || !site) {
            return;
        }
        // Arrives as a job on the manager queue, where this runs at once.
        _cacheQueue->dispatchSync([&] {
            const int32_t siteId = site->getInternalIdentifier();
            reloading(siteId);
            _cachedContent.erase(siteId);
            if (!_shouldLoadContentLazily) {
                readIntoCache(siteId);
            }
            reloaded();
        });
    }

private:
    // On the manager queue: caches the site's content when the read finds any; false otherwise (the
    // cache is then left as it was).
    bool readIntoCache(int32_t siteId) {
        std::optional<Content> content = _cacheRead(siteId);
        if (!content) {
            return false;
        }
        _cachedContent.insert_or_assign(siteId, std::move(*content));
        return true;
    }

    // The manager's queue and data manager, under names of their own beside the manager's members.
    const std::shared_ptr<__ZLVDispatchQueue> _cacheQueue;
    const __ZLVDataType _cacheDataType;
    const __ZLVDataManagerSubscription _cacheUpdates;
    const Read _cacheRead;
    // Site identifier -> its content, present only for a site whose read found some.
    std::unordered_map<int32_t, Content> _cachedContent;
    bool _shouldLoadContentLazily = false;
};
