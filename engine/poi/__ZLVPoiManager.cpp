/*
 * Answers listings, lookups and searches over a site's points of interest, which it loads from
 * storage on first need. The site records, the fid and eid indexes, the configuration and the
 * searcher are used on the manager queue; queries enter it with dispatchSync and rely on nested
 * calls running in place. A load sorts, translates and indexes the records, then a second serial
 * queue builds a search index, and searches scan the list until it is swapped in. Events from the
 * other managers drop records, and a later query loads them again.
 */
#include "engine/poi/__ZLVPoiManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVPoiManagerConfiguration.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/poi/__ZLVDescriptionContains.h"
#include "engine/poi/__ZLVKeywordsContain.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiSearchIndex.h"
#include "engine/poi/__ZLVPoiSearcher.h"
#include "engine/poi/__ZLVPoiUtils.h"
#include "engine/poi/__ZLVTitleContains.h"
#include "engine/poi/__ZLVTitleExactMatch.h"
#include "engine/poi/__ZLVTitleStartsWith.h"
#include "engine/poi/__ZLVTitleWordsStartWith.h"
#include "engine/poi/__ZLVTranslator.h"
#include "engine/poi/__ZLVTranslatorComposite.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"
#include "engine/poi/__ZLVTranslatorSimple.h"
#include "engine/poi/__ZLVTypeContains.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVPathManager.h"

namespace {

// Item 1 of the "PoiManager" section.
constexpr int32_t kPoiManagerIncludeDefaultLanguageItem = 1;
// The text a lookup by feature identifier is announced with.
const char* const kPoiManagerFidLookupText = "<last>";

// An approximate distance (metres) as a sort key: an unset or undefined one becomes +infinity, so it
// sorts after every real distance and never breaks the strict weak order std::sort needs.
double poiManagerSortableDistance(double metres) {
    // With NaN as a key, 3 < NaN and NaN < 5 are both false, so NaN would count as equivalent to 3
    // and to 5 although 3 < 5. Infinity keeps the order consistent.
    return std::isnan(metres) || metres == ZLV::kUnsetReal ? std::numeric_limits<double>::infinity() : metres;
}

// A missing path manager or target counts as infinitely far, so it sorts last and the comparison
// needs no special case for null.
double poiManagerDistance(const std::shared_ptr<__ZLVPathManager>& pathManager, const __ZLVLocation& from,
                          const std::shared_ptr<__ZLVLocationAware>& to) {
    if (!pathManager || !to) {
        return std::numeric_limits<double>::infinity();
    }
    return poiManagerSortableDistance(pathManager->getApproximateDistance(from, to->getLocation()));
}

// Distances already computed for one container. Its groups sort lazily, each on the thread that first
// reads it, so the map is guarded; distances are computed outside the lock.
struct PoiManagerDistanceMemo {
    std::mutex mutex;
    std::unordered_map<std::shared_ptr<__ZLVLocationAware>, double> distances; // guarded by mutex
};

// Two threads may both miss the same key and both compute its distance. try_emplace keeps the
// value stored first and each thread returns that one, so a sort does not see two distances for
// one record. The key is the pointer, not the content of the record.
double poiManagerMemoDistance(PoiManagerDistanceMemo& memo,
                              const std::shared_ptr<__ZLVPathManager>& pathManager, const __ZLVLocation& from,
                              const std::shared_ptr<__ZLVLocationAware>& to) {
    {
        std::lock_guard lock(memo.mutex);
        const auto found = memo.distances.find(to);
        if (found != memo.distances.end()) {
            return found->second;
        }
    }
    const double distance = poiManagerDistance(pathManager, from, to);
    std::lock_guard lock(memo.mutex);
    return memo.distances.try_emplace(to, distance).first->second;
}

// A missing building or site gives the unset identifier. refreshSite ignores it and
// arePoisLoadedForSite refuses it, so the callers need no check of their own.
int32_t poiManagerSiteOfBuilding(const std::shared_ptr<__ZLVBuilding>& building) {
    const std::shared_ptr<__ZLVSite> site = building ? building->getSite() : nullptr;
    return site ? site->getInternalIdentifier() : ZLV::kUnset;
}

// Whether a list filtered by types (`terms`, search terms; empty: all), building and level keeps the
// point of interest.
bool poiManagerKeeps(const __ZLVPoi& poi, const std::unordered_set<std::string>& terms,
                     const std::shared_ptr<__ZLVBuilding>& building, const std::shared_ptr<__ZLVLevel>& level,
                     const std::shared_ptr<__ZLVBuilding>& levelBuilding) {
    // The location is a copy: made only when a building or level asks for it.
    if (building || level) {
        const __ZLVLocation location = poi.getLocation();
        if (building && location.getBuildingId() != building->getInternalIdentifier()) {
            return false;
        }
        // The level index alone does not identify a level: index 1 may exist in two buildings, so
        // the building has to match as well. A level without a building keeps nothing.
        if (level && (!levelBuilding || location.getBuildingId() != levelBuilding->getInternalIdentifier() ||
                      location.getLevelIndex() != level->getIndex())) {
            return false;
        }
    }
    // One match is enough, on the normalised type or on the type code. An empty set of terms means
    // no filter and is tested first, which spares reading the type.
    return terms.empty() || terms.contains(poi.getNormalizedType(true)) || terms.contains(poi.getTypeCode());
}

} // namespace

// _configuration starts as a real object, so createSearcher and the configuration event can read
// it without a null check.
__ZLVPoiManager::__ZLVPoiManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                 std::weak_ptr<__ZLVDataManager> dataManager,
                                 std::weak_ptr<__ZLVUserManager> userManager,
                                 std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                 std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                                 std::weak_ptr<__ZLVPositionManager> positionManager,
                                 std::shared_ptr<__ZLVPathManager> pathManager)
    : __ZLVManagerBase("PoiManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)), _userManager(std::move(userManager)),
      _configurationManager(std::move(configurationManager)),
      _siteBuildingManager(std::move(siteBuildingManager)), _positionManager(std::move(positionManager)),
      _pathManager(std::move(pathManager)),
      _configuration(std::make_shared<__ZLVPoiManagerConfiguration>(false)),
      _searchIndexQueue(std::make_shared<__ZLVSerialDispatchQueue>("PoiSearchIndexQueue")) {
    // Runs in the body because createSearcher reads _configuration, which must have been
    // initialised by then.
    _searcher = createSearcher();
}

// The index queue is stopped before the manager queue, because its builds post their results
// there.
__ZLVPoiManager::~__ZLVPoiManager() {
    _searchIndexQueue->stop();
    stopQueue();
}

// Dropping a record revokes its pending build. The job shares this flag and tests it before
// building and again before the swap, so erasing or clearing the map is all a reset has to do. A
// record that has not asked for a build has no flag.
__ZLVPoiManager::SiteRecord::~SiteRecord() {
    if (searchIndexWanted) {
        searchIndexWanted->store(false);
    }
}

// ---- Life cycle ----

void __ZLVPoiManager::start() {
    setStarted(
        true,
        [this] {
            // shared_from_this needs a shared_ptr that already owns the manager, so the listeners
            // are registered here and not in the constructor.
            const std::shared_ptr<__ZLVPoiManager> self = shared_from_this();
            if (auto dataManager = _dataManager.lock()) {
                dataManager->addListener(self, _queue);
            }
            if (_configurationManager) {
                _configurationManager->addListener(self, _queue);
            }
            if (_siteBuildingManager) {
                _siteBuildingManager->addListener(self, _queue);
            }
            // Picks up a configuration that was in place before the registration; later ones
            // arrive through the listener.
            onConfigurationManagerChangedConfiguration();
            ZLV_LOG_VERBOSE("PoiManager initialized");
        },
        [] { ZLV_LOG_WARNING("PoiManager already started, won't start again"); });
}

void __ZLVPoiManager::stop() {
    setStarted(
        false,
        [this] {
            const std::shared_ptr<__ZLVPoiManager> self = shared_from_this();
            if (auto dataManager = _dataManager.lock()) {
                dataManager->removeListener(self);
            }
            if (_configurationManager) {
                _configurationManager->removeListener(self);
            }
            if (_siteBuildingManager) {
                _siteBuildingManager->removeListener(self);
            }
            // The records go last, after the listeners are removed. Their destructors also revoke
            // index builds still waiting.
            clearIndexes();
            ZLV_LOG_VERBOSE("PoiManager stopped");
        },
        [] { ZLV_LOG_VERBOSE("PoiManager is already stopped, won't stop again"); });
}

void __ZLVPoiManager::resetCache() {
    _queue->dispatchSync([this] {
        clearIndexes();
        ZLV_LOG_VERBOSE("PoiManager cache reset");
    });
}

// The three maps have to lose the site together. A site present in _poisBySite counts as loaded,
// so an fid or eid index erased alone would not be filled again. Erasing the record also revokes
// its index build.
void __ZLVPoiManager::resetCache(int32_t siteId) {
    _queue->dispatchSync([this, siteId] {
        _poisBySite.erase(siteId);
        _poisByFid.erase(siteId);
        _poisByEid.erase(siteId);
    });
}

// Does not dispatch by itself, so the caller must already be on the manager queue. It is const
// although it changes the maps, as are the loading methods, because const queries load on demand.
void __ZLVPoiManager::clearIndexes() const {
    _poisBySite.clear();
    _poisByFid.clear();
    _poisByEid.clear();
}

// The flag takes effect when new data for a site has been processed: if set, the site waits for
// its first query, otherwise it is loaded at once.
void __ZLVPoiManager::setShouldLoadContentLazily(bool shouldLoadContentLazily) {
    _queue->dispatchSync(
        [this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
}

bool __ZLVPoiManager::getShouldLoadContentLazily() const {
    bool shouldLoadContentLazily = false;
    _queue->dispatchSync([&] { shouldLoadContentLazily = _shouldLoadContentLazily; });
    return shouldLoadContentLazily;
}

std::shared_ptr<const __ZLVPoiSearchIndex> __ZLVPoiManager::getSearchIndex(int32_t siteId,
                                                                           bool waitForBuilds) const {
    // The empty synchronous job returns after the builds queued before it have ended. Their swap
    // jobs are by then in the manager queue, ahead of the read below. A caller that is itself on
    // the manager queue would read before those swaps run.
    if (waitForBuilds) {
        // A build swaps its index in with a job it posts to the manager queue before it ends.
        _searchIndexQueue->dispatchSync([] {});
    }
    // Stays null when the site is not loaded or its first build has not been swapped in.
    std::shared_ptr<const __ZLVPoiSearchIndex> index;
    _queue->dispatchSync([&] {
        const auto found = _poisBySite.find(siteId);
        if (found != _poisBySite.end()) {
            index = found->second.searchIndex;
        }
    });
    return index;
}

// Needs the manager queue and a loaded site, since at() throws for an unknown one. A flag that is
// true means a build is on its way, so a run of searches during that time queues no second one.
// After the swap the flag is false, and the next request starts a new build.
void __ZLVPoiManager::requestSearchIndex(int32_t siteId) const {
    SiteRecord& record = _poisBySite.at(siteId);
    if (record.searchIndexWanted && record.searchIndexWanted->load()) {
        return;
    }
    // Each build gets a flag of its own. If the site is dropped and loaded again, the old build
    // sees its own flag cleared while the new record's build goes on.
    const auto wanted = std::make_shared<std::atomic<bool>>(true);
    record.searchIndexWanted = wanted;
    // The weak pointer keeps a waiting build from prolonging the manager's life. The manager queue
    // is held strongly, so the job can post to it without touching the manager, and the list is
    // copied because the job runs on another queue.
    const std::weak_ptr<const __ZLVPoiManager> weakSelf = weak_from_this();
    const std::shared_ptr<__ZLVDispatchQueue> queue = _queue;
    _searchIndexQueue->dispatch([weakSelf, queue, wanted, siteId, pois = record.pois] {
        // Saves the whole build when the record was dropped while the job was waiting.
        if (!wanted->load()) {
            return;
        }
        auto index = std::make_shared<const __ZLVPoiSearchIndex>(pois);
        queue->dispatch([weakSelf, wanted, siteId, index = std::move(index)] {
            const auto self = weakSelf.lock();
            // The record is dropped (and wanted cleared) on this queue only.
            if (!self || !wanted->load()) {
                return;
            }
            // A flag still set means the record is still in the map, so at() finds it.
            SiteRecord& record = self->_poisBySite.at(siteId);
            record.searchIndex = index;
            // Marks the build as finished, so that a later request, once this index is no longer
            // current, is not taken for a repeat.
            wanted->store(false);
        });
    });
}

// Gives a snapshot: a configuration change replaces the searcher as a whole, and a caller that
// holds the former one keeps it intact.
std::shared_ptr<__ZLVPoiSearcher> __ZLVPoiManager::getSearcher() const {
    std::shared_ptr<__ZLVPoiSearcher> searcher;
    _queue->dispatchSync([&] { searcher = _searcher; });
    return searcher;
}

// Ranks rise as the match gets looser: exact title 0, start of title 1, start of words 2, anywhere
// in the title 3. With the default language included, the title predicates take 0 to 7 and the
// others 6 to 11; without it, 0 to 3 and 6 to 8. The result depends on _configuration, so a change
// of that item needs a new searcher.
std::shared_ptr<__ZLVPoiSearcher> __ZLVPoiManager::createSearcher() const {
    const bool includeDefaultLanguage = _configuration->getBoolean(kPoiManagerIncludeDefaultLanguageItem);
    __ZLVPoiSearcher::PredicateList primary;
    __ZLVPoiSearcher::PredicateList secondary;
    // The user's language first; the texts as stored behind, with their own ranks, when asked for.
    const auto addTitlePredicates = [&primary](int32_t firstRank, bool useCurrentLanguage) {
        primary.push_back(std::make_shared<__ZLVTitleExactMatch>(firstRank, useCurrentLanguage));
        primary.push_back(std::make_shared<__ZLVTitleStartsWith>(firstRank + 1, useCurrentLanguage));
        primary.push_back(std::make_shared<__ZLVTitleWordsStartWith>(firstRank + 2, useCurrentLanguage));
        primary.push_back(std::make_shared<__ZLVTitleContains>(firstRank + 3, useCurrentLanguage));
    };
    const auto addOtherPredicates = [&secondary](int32_t firstRank, bool useCurrentLanguage) {
        secondary.push_back(std::make_shared<__ZLVKeywordsContain>(firstRank, useCurrentLanguage));
        secondary.push_back(std::make_shared<__ZLVDescriptionContains>(firstRank + 1, useCurrentLanguage));
        secondary.push_back(std::make_shared<__ZLVTypeContains>(firstRank + 2, useCurrentLanguage));
    };
    addTitlePredicates(0, true);
    if (includeDefaultLanguage) {
        addTitlePredicates(4, false);
    }
    // Ranks 6 to 8 whether or not the title list grew: the bucket keys keep the passes apart.
    addOtherPredicates(6, true);
    if (includeDefaultLanguage) {
        addOtherPredicates(9, false);
    }
    return std::make_shared<__ZLVPoiSearcher>(primary, secondary);
}

// ---- Events ----

void __ZLVPoiManager::onConfigurationManagerChangedConfiguration() {
    _queue->dispatchSync([this] {
        if (!_configurationManager) {
            return;
        }
        const auto global = _configurationManager->getGlobalConfiguration();
        const auto section = global ? global->getPoiManagerConfiguration() : nullptr;
        // This item is the one setting createSearcher reads, so a change elsewhere in the
        // configuration leaves the searcher and the loaded records alone. A missing section keeps
        // the settings in use.
        if (!section || section->getBoolean(kPoiManagerIncludeDefaultLanguageItem) ==
                            _configuration->getBoolean(kPoiManagerIncludeDefaultLanguageItem)) {
            return;
        }
        // Has to be set before createSearcher, which reads the item from _configuration.
        _configuration = section;
        _searcher = createSearcher();
        clearIndexes();
    });
}

void __ZLVPoiManager::onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site,
                                                            __ZLVDataType dataType, bool dataFromOnline,
                                                            bool isSuccessful,
                                                            const std::vector<std::string>& errorMessages) {
    (void)dataFromOnline;
    (void)errorMessages;
    // A failed load leaves the records in hand untouched, so queries go on answering from them.
    if (dataType != __ZLVDataType::Poi || !isSuccessful || !site) {
        return;
    }
    // Reset, load and notice share one queue job, in this order. A listener that queries on the
    // notice then gets the new records. Without the reset first, a lazy site would go on serving
    // its old ones. Capturing site by reference is possible because the call is synchronous.
    _queue->dispatchSync([this, &site] {
        const int32_t siteId = site->getInternalIdentifier();
        resetCache(siteId);
        if (!_shouldLoadContentLazily) {
            loadPoisFromStorage(siteId);
        }
        advertiseChangedPoisForSite(site);
    });
}

void __ZLVPoiManager::onSiteBuildingManagerDataChanged() {
    // populateLocation has written site, building and level information into the loaded records,
    // so a change of that data makes the records of every site out of date.
    _queue->dispatchSync([this] { clearIndexes(); });
}

// ---- Loading ----

bool __ZLVPoiManager::hasContentForSite(int32_t siteId) const {
    // This is more than a question: a site not loaded yet is loaded here, so true also means that
    // its records are ready.
    bool hasContent = false;
    _queue->dispatchSync([&] { hasContent = arePoisLoadedForSite(siteId); });
    return hasContent;
}

bool __ZLVPoiManager::arePoisLoadedForSite(int32_t siteId) const {
    if (siteId == ZLV::kUnset) {
        ZLV_LOG_INFO("Input siteId is invalid, won't check for loaded pois");
        return false;
    }
    bool loaded = false;
    // When called from a job on the manager queue, true allows _poisBySite.at(siteId) for the rest
    // of that job, since records are dropped on the same queue. A site with nothing in storage
    // gets no record, so storage is asked again at the next call.
    _queue->dispatchSync([&] { loaded = _poisBySite.contains(siteId) || loadPoisFromStorage(siteId); });
    return loaded;
}

// Must run on the manager queue. The maps are touched only after the records are known to exist
// and have their locations and translator, so a failed load leaves no half-filled site behind.
bool __ZLVPoiManager::loadPoisFromStorage(int32_t siteId) const {
    if (siteId == ZLV::kUnset) {
        ZLV_LOG_WARNING("Tried to load pois for invalid site");
        return false;
    }
    PoiList pois = _dataStorage ? _dataStorage->getPois(siteId) : PoiList();
    // The steps below dereference each record without a check, so nulls have to go first.
    std::erase(pois, nullptr);
    if (pois.empty()) {
        ZLV_LOG_VERBOSE("No pois found in storage for siteId = %d", siteId);
        return false;
    }
    // No translator yet: the normalised titles as stored, each computed once.
    std::vector<std::pair<std::string, std::shared_ptr<__ZLVPoi>>> titled;
    titled.reserve(pois.size());
    for (auto& poi : pois) {
        // std::move only makes a reference here. The pointer is emptied inside emplace_back, after
        // the title has been computed, whatever the order in which the arguments are evaluated.
        titled.emplace_back(poi->getNormalizedTitle(true), std::move(poi));
    }
    // Only the titles are compared, and std::sort is not stable, so records with equal titles come
    // in no particular order.
    std::sort(titled.begin(), titled.end(),
              [](const auto& first, const auto& second) { return first.first < second.first; });
    pois.clear();
    for (auto& entry : titled) {
        pois.push_back(std::move(entry.second));
    }
    ZLV_LOG_VERBOSE("Loading pois for siteId = %d", siteId);

    // These translators belong to this load of this site; the records keep them alive.
    const auto simple = std::make_shared<__ZLVTranslatorSimple>();
    const auto generic = std::make_shared<__ZLVTranslatorGeneric>();
    const auto composite = std::make_shared<__ZLVTranslatorComposite>(
        std::vector<std::shared_ptr<__ZLVTranslator>>{simple, generic});
    if (auto userManager = _userManager.lock()) {
        composite->setUserManager(userManager);
    }
    if (_siteBuildingManager) {
        // The filters by building and level read the location of each record, so it is completed
        // before the record can be listed.
        for (const auto& poi : pois) {
            poi->populateLocation(_siteBuildingManager);
        }
    } else {
        ZLV_LOG_WARNING("Site Building Manager is null, cannot add site/building/level information to pois");
    }
    // The generic translator has seen the whole site only when this loop ends, so translated texts
    // should not be read before that. The searches and the grouping, which need them, come later.
    for (const auto& poi : pois) {
        __ZLVPoiUtils::feedGenericTranslator(generic, poi);
        poi->setTranslator(composite);
    }

    // Creates the record; from here on the site counts as loaded, so the rest of the method has to
    // complete it within the same queue job.
    SiteRecord& record = _poisBySite[siteId];
    record.pois = __ZLVPoiUtils::partitionByType(pois, {}).rest;
    auto& byFid = _poisByFid[siteId];
    auto& byEid = _poisByEid[siteId];
    // The indexes and types are taken from record.pois and not from the list read from storage, so
    // lookups and listings cover the same records.
    for (const auto& poi : record.pois) {
        // A repeated fid keeps the record that comes last in the list.
        byFid[poi->getFid()] = poi;
        const std::string eid = poi->getEid();
        // Records without an eid are left out of the index; they would otherwise all compete for
        // the one empty key.
        if (!eid.empty()) {
            if (byEid.contains(eid)) {
                ZLV_LOG_WARNING(
                    "Poi with duplicate eid='%s' in site %d, will overwrite previously indexed poi",
                    eid.c_str(), siteId);
            }
            byEid[eid] = poi;
        }
        const std::string type = poi->getTypeCode();
        // insert reports whether the search form is new. Codes that share a search form are listed
        // once, in the spelling met first, so the filter by types and the list of types agree on
        // what counts as the same type.
        if (record.typeKeys.insert(__ZLVTranslator::searchForm(type, true)).second) {
            record.types.push_back(type);
        }
    }
    std::sort(record.types.begin(), record.types.end());
    // Comes last because the request copies record.pois for the build and looks the record up with
    // at().
    requestSearchIndex(siteId);
    return true;
}

// The listings, getAllPoiTypes and the searches call this before they enter the manager queue.
// Processed data comes back through onDataManagerEndProcessingDataForSite, which replaces the
// site's records. The lookups by fid and eid do not ask for a refresh.
void __ZLVPoiManager::refreshSite(int32_t siteId) const {
    // The one-argument request of the data manager: the cache policy is respected, the unset site is
    // not a site.
    if (siteId == ZLV::kUnset) {
        return;
    }
    if (auto dataManager = _dataManager.lock()) {
        dataManager->loadDataForSite(siteId, true);
    }
}

// ---- Lists and containers ----

__ZLVPoiManager::PoiList __ZLVPoiManager::getPoiList(int32_t siteId, const TypeList& types,
                                                     const std::shared_ptr<__ZLVBuilding>& building,
                                                     const std::shared_ptr<__ZLVLevel>& level) const {
    PoiList kept;
    _queue->dispatchSync([&] {
        // The types are turned into search terms once, before the loop, and not for each record.
        const std::unordered_set<std::string> terms = __ZLVStringHelper::makeSearchTerms(types);
        if (!arePoisLoadedForSite(siteId)) {
            ZLV_LOG_INFO("Pois are not loaded for site=%d", siteId);
            return;
        }
        // Looked up once for the whole list. It stays null for a level without a building, and
        // poiManagerKeeps then rejects every record.
        const std::shared_ptr<__ZLVBuilding> levelBuilding = level ? level->getBuilding() : nullptr;
        // The check above and this at() are in one queue job, so the record cannot be dropped in
        // between.
        for (const auto& poi : _poisBySite.at(siteId).pois) {
            if (!poiManagerKeeps(*poi, terms, building, level, levelBuilding)) {
                continue;
            }
            kept.push_back(poi);
        }
    });
    return kept;
}

// A null site gives null, while a site with no records gives an empty container, so callers can
// tell the two apart.
std::shared_ptr<__ZLVPoiContainer> __ZLVPoiManager::getPois(const std::shared_ptr<__ZLVSite>& site,
                                                            const TypeList& types,
                                                            bool shouldSortByProximity) const {
    if (!site) {
        ZLV_LOG_WARNING("Site is null, cannot get pois");
        return nullptr;
    }
    refreshSite(site->getInternalIdentifier());
    return getPoisOnQueue(site->getInternalIdentifier(), types, shouldSortByProximity, nullptr, nullptr);
}

std::shared_ptr<__ZLVPoiContainer> __ZLVPoiManager::getPois(const std::shared_ptr<__ZLVBuilding>& building,
                                                            const TypeList& types,
                                                            bool shouldSortByProximity) const {
    if (!building) {
        ZLV_LOG_WARNING("building is null, cannot get pois");
        return nullptr;
    }
    // The site decides which records are loaded, and the building then filters them.
    const int32_t siteId = poiManagerSiteOfBuilding(building);
    refreshSite(siteId);
    return getPoisOnQueue(siteId, types, shouldSortByProximity, building, nullptr);
}

std::shared_ptr<__ZLVPoiContainer> __ZLVPoiManager::getPois(const std::shared_ptr<__ZLVLevel>& level,
                                                            const TypeList& types,
                                                            bool shouldSortByProximity) const {
    const std::shared_ptr<__ZLVBuilding> building = level ? level->getBuilding() : nullptr;
    if (!building) {
        ZLV_LOG_WARNING("level or doesn't have a building is null, cannot get pois");
        return nullptr;
    }
    const int32_t siteId = poiManagerSiteOfBuilding(building);
    refreshSite(siteId);
    // The building is passed as null because poiManagerKeeps already compares the level's own
    // building.
    return getPoisOnQueue(siteId, types, shouldSortByProximity, nullptr, level);
}

std::shared_ptr<__ZLVPoiContainer>
__ZLVPoiManager::getPoisOnQueue(int32_t siteId, const TypeList& types, bool shouldSortByProximity,
                                const std::shared_ptr<__ZLVBuilding>& building,
                                const std::shared_ptr<__ZLVLevel>& level) const {
    std::shared_ptr<__ZLVPoiContainer> container;
    // Filtering, sorting and grouping form one job, so all three work on the same load of the
    // site. getPoiList dispatches again from inside it.
    _queue->dispatchSync([&] {
        PoiList pois = getPoiList(siteId, types, building, level);
        // The sort comes before the container is made, so its flat list is ordered by distance and
        // the grouping receives the records in that order.
        if (shouldSortByProximity) {
            sortPoisByProximity(pois);
        }
        container = makePoiContainer(pois);
    });
    return container;
}

std::shared_ptr<__ZLVPoiContainer> __ZLVPoiManager::getPoisWithName(const std::shared_ptr<__ZLVSite>& site,
                                                                    const std::string& name) const {
    if (!site) {
        ZLV_LOG_WARNING("Site is null, cannot get pois");
        return nullptr;
    }
    refreshSite(site->getInternalIdentifier());
    return getPoisWithNameOnQueue(site->getInternalIdentifier(), name, nullptr, nullptr);
}

std::shared_ptr<__ZLVPoiContainer>
__ZLVPoiManager::getPoisWithName(const std::shared_ptr<__ZLVBuilding>& building,
                                 const std::string& name) const {
    if (!building) {
        ZLV_LOG_WARNING("building is null, cannot get pois");
        return nullptr;
    }
    const int32_t siteId = poiManagerSiteOfBuilding(building);
    refreshSite(siteId);
    return getPoisWithNameOnQueue(siteId, name, building, nullptr);
}

std::shared_ptr<__ZLVPoiContainer> __ZLVPoiManager::getPoisWithName(const std::shared_ptr<__ZLVLevel>& level,
                                                                    const std::string& name) const {
    if (!level) {
        ZLV_LOG_WARNING("level is null, cannot get pois");
        return nullptr;
    }
    // A level without a building is not turned away here: its site is unset, which counts as not
    // loaded, and the answer is null as well.
    const int32_t siteId = poiManagerSiteOfBuilding(level->getBuilding());
    refreshSite(siteId);
    return getPoisWithNameOnQueue(siteId, name, nullptr, level);
}

std::shared_ptr<__ZLVPoiContainer>
__ZLVPoiManager::getPoisWithNameOnQueue(int32_t siteId, const std::string& name,
                                        const std::shared_ptr<__ZLVBuilding>& building,
                                        const std::shared_ptr<__ZLVLevel>& level) const {
    // Stays null when the site is not loaded. A loaded site without a matching title gives an
    // empty container instead.
    std::shared_ptr<__ZLVPoiContainer> answer;
    _queue->dispatchSync([&] {
        if (!arePoisLoadedForSite(siteId)) {
            ZLV_LOG_INFO("Pois are not loaded for site=%d", siteId);
            return;
        }
        // Grouping comes first and the title is compared per group, so a match brings all its
        // members with it, narrowed to the building or level asked for.
        const std::shared_ptr<__ZLVPoiContainer> all = getPoisOnQueue(siteId, {}, false, building, level);
        __ZLVPoiContainer::GroupList named;
        for (const auto& group : all ? all->getPoiGroupList() : __ZLVPoiContainer::GroupList()) {
            // The titles are translated, and they are compared byte for byte: "cafe" does not find
            // "Cafe".
            if (group && group->getTitle() == name) {
                named.push_back(group);
            }
        }
        answer = std::make_shared<__ZLVPoiContainer>(named);
    });
    return answer;
}

// ---- Single points of interest and types ----

namespace {

// The point of interest of `key` in the site's index (of fids or eids), logging why there is none.
template <typename Index, typename Key>
std::shared_ptr<__ZLVPoi> poiManagerIndexedPoi(const Index& index, int32_t siteId, const Key& key,
                                               const std::string& describedKey) {
    const auto site = index.find(siteId);
    if (site == index.end()) {
        ZLV_LOG_INFO("Pois are not indexed for site=%d", siteId);
        return nullptr;
    }
    const auto entry = site->second.find(key);
    if (entry == site->second.end()) {
        ZLV_LOG_INFO("Poi with %s could not be found in site=%d", describedKey.c_str(), siteId);
        return nullptr;
    }
    return entry->second;
}

} // namespace

std::shared_ptr<__ZLVPoi> __ZLVPoiManager::getPoiWithFid(const std::shared_ptr<__ZLVSite>& site,
                                                         const __ZLVUuid& fid) {
    if (!site) {
        ZLV_LOG_WARNING("Site is null, cannot get pois");
        return nullptr;
    }
    const int32_t siteId = site->getInternalIdentifier();
    std::shared_ptr<__ZLVPoi> found;
    // The check may load the site and thereby fill the fid index, so it has to come before the
    // lookup, in the same job.
    _queue->dispatchSync([&] {
        if (!arePoisLoadedForSite(siteId)) {
            ZLV_LOG_INFO("Pois are not loaded for site=%d", siteId);
            return;
        }
        found = poiManagerIndexedPoi(_poisByFid, siteId, fid, "fid=" + fid.toString());
    });
    // Announced whether or not a record was found, with the fid that was asked for. The container
    // is null because a lookup does not make one. A null site has returned before this point and
    // is not announced.
    advertiseUpdatedSearchedPoi(nullptr, fid, kPoiManagerFidLookupText);
    return found;
}

std::shared_ptr<__ZLVPoi> __ZLVPoiManager::getPoiWithEid(const std::shared_ptr<__ZLVSite>& site,
                                                         const std::string& eid) {
    if (!site) {
        ZLV_LOG_WARNING("Site is null, cannot get pois");
        return nullptr;
    }
    const int32_t siteId = site->getInternalIdentifier();
    std::shared_ptr<__ZLVPoi> found;
    _queue->dispatchSync([&] {
        if (!arePoisLoadedForSite(siteId)) {
            ZLV_LOG_INFO("Pois are not loaded for site=%d", siteId);
            return;
        }
        found = poiManagerIndexedPoi(_poisByEid, siteId, eid, "eid='" + eid + "'");
    });
    // The listeners get the eid as text. A miss passes a default __ZLVUuid, since there is no
    // record to take an fid from.
    advertiseUpdatedSearchedPoi(nullptr, found ? found->getFid() : __ZLVUuid(), eid);
    return found;
}

__ZLVPoiManager::TypeList __ZLVPoiManager::getAllPoiTypes(const std::shared_ptr<__ZLVSite>& site) const {
    if (!site) {
        ZLV_LOG_WARNING("site is null, cannot get poi types");
        return {};
    }
    const int32_t siteId = site->getInternalIdentifier();
    refreshSite(siteId);
    TypeList types;
    _queue->dispatchSync([&] {
        if (!arePoisLoadedForSite(siteId)) {
            ZLV_LOG_INFO("Pois are not loaded for site=%d", siteId);
            return;
        }
        // Copied on the queue, so the caller's list stays valid when the record is dropped. It was
        // made unique and sorted during the load.
        types = _poisBySite.at(siteId).types;
    });
    return types;
}

// ---- Search ----

std::shared_ptr<__ZLVPoiContainer> __ZLVPoiManager::searchPois(const std::shared_ptr<__ZLVSite>& site,
                                                               const std::string& query,
                                                               const TypeList& types,
                                                               bool matchAllWordsOnly) {
    // Taken before the refresh, so the logged time includes the request for data and the wait for
    // the queue.
    const int64_t startMicroseconds = __ZLVClock::current().steadyMicroseconds();
    // An empty query or a null site returns at once, with no refresh, no announcement and no log
    // of the time.
    if (query.empty() || !site) {
        return std::make_shared<__ZLVPoiContainer>();
    }
    const int32_t siteId = site->getInternalIdentifier();
    refreshSite(siteId);
    std::shared_ptr<__ZLVPoiContainer> answer =
        searchPoisOnQueue(siteId, query, types, matchAllWordsOnly, nullptr);
    // The division cuts to whole milliseconds: 2999 microseconds are logged as 2 ms.
    ZLV_LOG_VERBOSE(
        "Search took %d ms",
        static_cast<int>((__ZLVClock::current().steadyMicroseconds() - startMicroseconds) / 1000));
    return answer;
}

std::shared_ptr<__ZLVPoiContainer> __ZLVPoiManager::searchPois(const std::shared_ptr<__ZLVBuilding>& building,
                                                               const std::string& query,
                                                               const TypeList& types,
                                                               bool matchAllWordsOnly) {
    if (query.empty() || !building) {
        return std::make_shared<__ZLVPoiContainer>();
    }
    const int32_t siteId = poiManagerSiteOfBuilding(building);
    refreshSite(siteId);
    // The building becomes a filter in either search path; the records and the index are those of
    // the whole site.
    return searchPoisOnQueue(siteId, query, types, matchAllWordsOnly, building);
}

std::shared_ptr<__ZLVPoiContainer>
__ZLVPoiManager::searchPoisOnQueue(int32_t siteId, const std::string& query, const TypeList& types,
                                   bool matchAllWordsOnly, const std::shared_ptr<__ZLVBuilding>& building) {
    // Starts as an empty container, so a site that is not loaded gives an empty result and not
    // null, unlike getPoisWithNameOnQueue.
    std::shared_ptr<__ZLVPoiContainer> answer = std::make_shared<__ZLVPoiContainer>();
    _queue->dispatchSync([&] {
        if (!arePoisLoadedForSite(siteId)) {
            ZLV_LOG_INFO("Pois are not loaded for site=%d", siteId);
            return;
        }
        SiteRecord& record = _poisBySite.at(siteId);
        // The local pointer keeps the index alive for this search. It is used only if it exists,
        // the searcher can work with it and it is still current; otherwise the scan answers.
        const std::shared_ptr<const __ZLVPoiSearchIndex> index = record.searchIndex;
        if (index && _searcher->canUseIndex() && index->isCurrent()) {
            const std::unordered_set<std::string> terms = __ZLVStringHelper::makeSearchTerms(types);
            // The index covers the whole site, so types and building are applied through the
            // callback. It uses the same poiManagerKeeps as getPoiList, so both paths filter by
            // the same rules.
            answer = searchPois(*index, query, matchAllWordsOnly, [&](const __ZLVPoi& poi) {
                return poiManagerKeeps(poi, terms, building, nullptr, nullptr);
            });
            return;
        }
        // The scan answers until a current index is in place.
        requestSearchIndex(siteId);
        // The list is filtered by types and building before the scan, so this path needs no
        // callback.
        answer = searchPois(getPoiList(siteId, types, building, nullptr), query, matchAllWordsOnly);
    });
    return answer;
}

__ZLVLocationComparison __ZLVPoiManager::searchComparison() const {
    __ZLVLocation reference;
    // Without a valid position the comparison stays empty. The container and group constructors
    // replace an empty one with the building order.
    if (!referenceLocation(reference, false)) {
        return {};
    }
    // Only buckets of at most 50 are sorted with it, so distances are not memoised.
    const std::shared_ptr<__ZLVPathManager> pathManager = _pathManager;
    // The position and the path manager are captured by value, because a group sorts when it is
    // first read, which may be long after this call. A fixed position also keeps the order
    // consistent during the sort, even if the user moves.
    return [pathManager, reference](const std::shared_ptr<__ZLVLocationAware>& first,
                                    const std::shared_ptr<__ZLVLocationAware>& second) {
        return poiManagerDistance(pathManager, reference, first) <
               poiManagerDistance(pathManager, reference, second);
    };
}

// Reads _searcher directly, so it must run on the manager queue, as it does from
// searchPoisOnQueue. The result is announced with the query as text and a default fid.
std::shared_ptr<__ZLVPoiContainer> __ZLVPoiManager::searchPois(const PoiList& pois, const std::string& query,
                                                               bool matchAllWordsOnly) {
    std::shared_ptr<__ZLVPoiContainer> answer =
        _searcher->searchPois(pois, query, matchAllWordsOnly, searchComparison());
    advertiseUpdatedSearchedPoi(answer, __ZLVUuid(), query);
    return answer;
}

// The counterpart for a ready index, with the same comparison and announcement, so listeners
// cannot tell which path answered. It must run on the manager queue too.
std::shared_ptr<__ZLVPoiContainer>
__ZLVPoiManager::searchPois(const __ZLVPoiSearchIndex& index, const std::string& query,
                            bool matchAllWordsOnly, const std::function<bool(const __ZLVPoi&)>& keep) {
    std::shared_ptr<__ZLVPoiContainer> answer =
        _searcher->searchIndex(index, query, matchAllWordsOnly, searchComparison(), keep);
    advertiseUpdatedSearchedPoi(answer, __ZLVUuid(), query);
    return answer;
}

// ---- Distances ----

bool __ZLVPoiManager::referenceLocation(__ZLVLocation& location, bool warn) const {
    // On false, location is left as it was. The warnings are for callers that were asked to sort
    // by distance; where distance is only the preferred order, warn is false and the fallback is
    // quiet.
    const std::shared_ptr<__ZLVPositionManager> positionManager = _positionManager.lock();
    if (!positionManager) {
        if (warn) {
            ZLV_LOG_WARNING("Tried to sort pois by distance but position manager is not available");
        }
        return false;
    }
    const __ZLVLocation last = positionManager->getLastValidCalculatedLocation();
    if (!last.isGeoValid()) {
        if (warn) {
            ZLV_LOG_WARNING("Tried to sort pois by distance but no valid location is available");
        }
        return false;
    }
    location = last;
    return true;
}

void __ZLVPoiManager::sortPoisByProximity(PoiList& pois) const {
    __ZLVLocation reference;
    // Without a position the list keeps the order it came in, the title order of the load.
    if (!referenceLocation(reference, true)) {
        return;
    }
    // Each distance is computed once, ahead of the sort. For 1000 records that makes 1000 calls to
    // the path manager, where a comparison asking for both distances would make two for each of
    // roughly 10000 comparisons.
    std::vector<std::pair<double, std::shared_ptr<__ZLVPoi>>> measured;
    measured.reserve(pois.size());
    for (auto& poi : pois) {
        // The pointer is moved only inside emplace_back, after the distance has been computed from
        // it.
        measured.emplace_back(poiManagerDistance(_pathManager, reference, poi), std::move(poi));
    }
    // Only the distances are compared. Records whose distance is unknown carry infinity and end up
    // behind all the others.
    std::sort(measured.begin(), measured.end(),
              [](const auto& first, const auto& second) { return first.first < second.first; });
    pois.clear();
    for (auto& entry : measured) {
        pois.push_back(std::move(entry.second));
    }
}

std::shared_ptr<__ZLVPoiContainer> __ZLVPoiManager::makePoiContainer(const PoiList& pois) const {
    __ZLVLocation reference;
    // No warning here: a listing that asked for proximity has already given it in
    // sortPoisByProximity, and the others did not ask for it.
    if (!referenceLocation(reference, false)) {
        return std::make_shared<__ZLVPoiContainer>(pois);
    }
    // One snapshot of the position and one memo, shared by every group of the container.
    const auto memo = std::make_shared<PoiManagerDistanceMemo>();
    // A copy for the lambda, which would otherwise capture this. The groups keep the comparison
    // and may outlive the manager.
    const std::shared_ptr<__ZLVPathManager> pathManager = _pathManager;
    return std::make_shared<__ZLVPoiContainer>(
        pois, [memo, pathManager, reference](const std::shared_ptr<__ZLVLocationAware>& first,
                                             const std::shared_ptr<__ZLVLocationAware>& second) {
            // Both distances go through the memo, so a record compared ten times during a sort is
            // measured once. The memo lives as long as a group still holds this comparison.
            return poiManagerMemoDistance(*memo, pathManager, reference, first) <
                   poiManagerMemoDistance(*memo, pathManager, reference, second);
        });
}

// ---- Notifications ----

void __ZLVPoiManager::advertiseChangedPoisForSite(const std::shared_ptr<__ZLVSite>& site) {
    // The site is captured by value, so the notice stays valid if a listener is called after this
    // method has returned.
    advertiseToAllListeners([site](const std::shared_ptr<__ZLVPoiManagerListener>& listener) {
        listener->onPoiManagerChangedPoisForSite(site);
    });
}

void __ZLVPoiManager::advertiseUpdatedSearchedPoi(const std::shared_ptr<__ZLVPoiContainer>& container,
                                                  const __ZLVUuid& fid, const std::string& text) {
    // Container, fid and text are copied for the same reason: the caller's query string may be
    // gone when a listener runs. The container itself is shared, not copied.
    advertiseToAllListeners([container, fid, text](const std::shared_ptr<__ZLVPoiManagerListener>& listener) {
        listener->onPoiManagerUpdatedSearchedPoi(container, fid, text);
    });
}
