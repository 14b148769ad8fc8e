#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVSiteBuildingManagerListener.h"
#include "engine/poi/__ZLVLocationComparison.h"
#include "engine/poi/__ZLVPoiManagerListener.h"

class __ZLVBuilding;
class __ZLVConfigurationManager;
class __ZLVConfigurationSection;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVLevel;
class __ZLVLocation;
class __ZLVPathManager;
class __ZLVPoi;
class __ZLVPoiContainer;
class __ZLVPoiSearchIndex;
class __ZLVPoiSearcher;
class __ZLVPositionManager;
class __ZLVSite;
class __ZLVSiteBuildingManager;
class __ZLVUserManager;

// The engine's owner of points of interest. A site is loaded from the content cache on first use: its
// records get translators that follow the user's language and locations completed with site, building
// and level, and three indexes are kept per site (the list in normalised title order with its distinct
// type codes, a map by feature identifier and one by external identifier). New content, a changed site
// index or a changed "PoiManager" section drop the indexes; new content also tells the listeners.
// Lists, lookups and the free-text search (__ZLVPoiSearcher) answer from the indexes; searches and
// identifier lookups are announced to the listeners (analytics learns what the user looked for).
//
// Each loaded site also gets a search index (__ZLVPoiSearchIndex), built on a queue of its own
// ("PoiSearchIndexQueue") after the load and again whenever a search finds it stale (a language,
// dictionary or record change), then swapped in whole on the manager queue. A search answers from the
// index when it is current, otherwise from the scan of the list; both give the same answer.
//
// Distances from the user are the path manager's approximate distances from the position manager's
// last valid location. A distance the path manager cannot give (unset or not a number) counts as
// farther than every real one, so such points of interest sort last.
//
// Concurrency: every index, the configuration, the searcher and the lazy-loading flag belong to the
// manager queue ("PoiManagerQueue"): public operations run their work there as synchronous jobs and
// the other managers' events arrive there. A synchronous job started from the queue runs at once, which
// the operations rely on when they call one another. Refresh requests to the data manager are made from
// the caller's thread and return at once. Listeners are notified by posted jobs, never inline. The
// distance memo a container's groups share is guarded by its own mutex (groups sort on any thread).
//
// Must be owned by a shared pointer: it registers itself with the managers it listens to.
class __ZLVPoiManager : public __ZLVManagerBase<__ZLVPoiManager, __ZLVPoiManagerListener>,
                        public __ZLVDataManagerListener,
                        public __ZLVConfigurationManagerListener,
                        public __ZLVSiteBuildingManagerListener {
public:
    using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;
    using TypeList = std::vector<std::string>;

    __ZLVPoiManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                    std::weak_ptr<__ZLVDataManager> dataManager, std::weak_ptr<__ZLVUserManager> userManager,
                    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                    std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                    std::weak_ptr<__ZLVPositionManager> positionManager,
                    std::shared_ptr<__ZLVPathManager> pathManager);
    ~__ZLVPoiManager() override;

    // Each runs as one synchronous job on the manager queue. Start registers with the data,
    // configuration and site-building managers and takes the "PoiManager" section; stop leaves them and
    // drops every index. A second start or a stop while stopped only logs.
    void start();
    void stop();
    // Drops the indexes of every site, or of one site; notifies nobody.
    void resetCache();
    void resetCache(int32_t siteId);
    // With lazy loading, new content only drops a site's indexes; the next query loads it.
    void setShouldLoadContentLazily(bool shouldLoadContentLazily);
    bool getShouldLoadContentLazily() const;

    // True when the site is loaded or can be loaded from storage now (it then stays loaded).
    bool hasContentForSite(int32_t siteId) const;
    // As hasContentForSite; false with an info line for ZLV::kUnset.
    bool arePoisLoadedForSite(int32_t siteId) const;

    // The points of interest of a site, building or level, filtered by type (empty: all; an entry
    // matches the translated normalised type or the stored type code, case and "-" for " " forgiven),
    // in a container whose groups order their members by distance from the user when a position is
    // known. With `shouldSortByProximity` the flat list, and so the groups, follow the distance too.
    // Null (with a warning) for a null site, building, or level without building; the site's content
    // is refreshed from the data manager.
    std::shared_ptr<__ZLVPoiContainer> getPois(const std::shared_ptr<__ZLVSite>& site, const TypeList& types,
                                               bool shouldSortByProximity) const;
    std::shared_ptr<__ZLVPoiContainer> getPois(const std::shared_ptr<__ZLVBuilding>& building,
                                               const TypeList& types, bool shouldSortByProximity) const;
    std::shared_ptr<__ZLVPoiContainer> getPois(const std::shared_ptr<__ZLVLevel>& level,
                                               const TypeList& types, bool shouldSortByProximity) const;
    // The groups whose translated title equals `name` byte for byte, in a container of groups; null
    // for a null argument or a site that cannot be loaded.
    std::shared_ptr<__ZLVPoiContainer> getPoisWithName(const std::shared_ptr<__ZLVSite>& site,
                                                       const std::string& name) const;
    std::shared_ptr<__ZLVPoiContainer> getPoisWithName(const std::shared_ptr<__ZLVBuilding>& building,
                                                       const std::string& name) const;
    std::shared_ptr<__ZLVPoiContainer> getPoisWithName(const std::shared_ptr<__ZLVLevel>& level,
                                                       const std::string& name) const;
    // One point of interest by identifier, null when not found; the listeners hear of every lookup of a
    // non-null site, found or not. No refresh is asked for.
    std::shared_ptr<__ZLVPoi> getPoiWithFid(const std::shared_ptr<__ZLVSite>& site, const __ZLVUuid& fid);
    std::shared_ptr<__ZLVPoi> getPoiWithEid(const std::shared_ptr<__ZLVSite>& site, const std::string& eid);
    // The site's distinct type codes, ascending by byte value.
    TypeList getAllPoiTypes(const std::shared_ptr<__ZLVSite>& site) const;
    // The ranked, grouped result of a free-text query (never null; empty for an empty query, a null
    // argument or a site that cannot be loaded). Every search that reaches the searcher is announced.
    std::shared_ptr<__ZLVPoiContainer> searchPois(const std::shared_ptr<__ZLVSite>& site,
                                                  const std::string& query, const TypeList& types,
                                                  bool matchAllWordsOnly);
    std::shared_ptr<__ZLVPoiContainer> searchPois(const std::shared_ptr<__ZLVBuilding>& building,
                                                  const std::string& query, const TypeList& types,
                                                  bool matchAllWordsOnly);

    // Events of the other managers, delivered on this manager's queue.
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;
    void onConfigurationManagerChangedConfiguration() override;
    void onSiteBuildingManagerDataChanged() override;

    // The searcher in use (rebuilt when the "PoiManager" section changes what it reads).
    std::shared_ptr<__ZLVPoiSearcher> getSearcher() const;
    // The site's search index in place (null when none is, or the site is not loaded); with
    // `waitForBuilds`, the builds asked for so far finish and are swapped in first. It may be stale.
    std::shared_ptr<const __ZLVPoiSearchIndex> getSearchIndex(int32_t siteId, bool waitForBuilds) const;

private:
    struct SiteRecord {
        PoiList pois;                   // ascending normalised title
        std::set<std::string> typeKeys; // normalised type codes seen while loading
        TypeList types;                 // each type code once, as first written; byte order
        std::shared_ptr<const __ZLVPoiSearchIndex> searchIndex; // of pois; null until built
        // Whether a build of this record's index is asked for; false once the record is dropped, so a
        // late build is neither made nor swapped in.
        std::shared_ptr<std::atomic<bool>> searchIndexWanted;
        ~SiteRecord();
    };

    std::shared_ptr<__ZLVPoiSearcher> createSearcher() const;
    bool loadPoisFromStorage(int32_t siteId) const;
    void clearIndexes() const;
    void refreshSite(int32_t siteId) const;
    // Asks for a build of the site's search index unless one is under way; on the queue.
    void requestSearchIndex(int32_t siteId) const;

    // The three forms of the list, filtered; on the queue.
    PoiList getPoiList(int32_t siteId, const TypeList& types, const std::shared_ptr<__ZLVBuilding>& building,
                       const std::shared_ptr<__ZLVLevel>& level) const;
    std::shared_ptr<__ZLVPoiContainer> getPoisOnQueue(int32_t siteId, const TypeList& types,
                                                      bool shouldSortByProximity,
                                                      const std::shared_ptr<__ZLVBuilding>& building,
                                                      const std::shared_ptr<__ZLVLevel>& level) const;
    std::shared_ptr<__ZLVPoiContainer> getPoisWithNameOnQueue(int32_t siteId, const std::string& name,
                                                              const std::shared_ptr<__ZLVBuilding>& building,
                                                              const std::shared_ptr<__ZLVLevel>& level) const;
    std::shared_ptr<__ZLVPoiContainer> searchPoisOnQueue(int32_t siteId, const std::string& query,
                                                         const TypeList& types, bool matchAllWordsOnly,
                                                         const std::shared_ptr<__ZLVBuilding>& building);
    std::shared_ptr<__ZLVPoiContainer> searchPois(const PoiList& pois, const std::string& query,
                                                  bool matchAllWordsOnly);
    std::shared_ptr<__ZLVPoiContainer> searchPois(const __ZLVPoiSearchIndex& index, const std::string& query,
                                                  bool matchAllWordsOnly,
                                                  const std::function<bool(const __ZLVPoi&)>& keep);
    // Nearest first when the user's location is known; otherwise empty (the searcher's default).
    __ZLVLocationComparison searchComparison() const;

    // The user's last valid location when it has a valid point; false (and `location` untouched)
    // otherwise, with the warnings of the distance sort when `warn`.
    bool referenceLocation(__ZLVLocation& location, bool warn) const;
    void sortPoisByProximity(PoiList& pois) const;
    std::shared_ptr<__ZLVPoiContainer> makePoiContainer(const PoiList& pois) const;

    void advertiseChangedPoisForSite(const std::shared_ptr<__ZLVSite>& site);
    void advertiseUpdatedSearchedPoi(const std::shared_ptr<__ZLVPoiContainer>& container,
                                     const __ZLVUuid& fid, const std::string& text);

    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::weak_ptr<__ZLVDataManager> _dataManager;
    std::weak_ptr<__ZLVUserManager> _userManager;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::weak_ptr<__ZLVPositionManager> _positionManager;
    std::shared_ptr<__ZLVPathManager> _pathManager;

    // Manager queue only (the queries that load on demand are const, hence mutable).
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
    mutable std::unordered_map<int32_t, SiteRecord> _poisBySite; // a site is loaded iff it is here
    mutable std::unordered_map<int32_t, std::unordered_map<__ZLVUuid, std::shared_ptr<__ZLVPoi>>> _poisByFid;
    mutable std::unordered_map<int32_t, std::unordered_map<std::string, std::shared_ptr<__ZLVPoi>>>
        _poisByEid;
    bool _shouldLoadContentLazily = false;
    std::shared_ptr<__ZLVPoiSearcher> _searcher;
    // Builds search indexes; they never run on the manager queue.
    std::shared_ptr<__ZLVDispatchQueue> _searchIndexQueue;
};
