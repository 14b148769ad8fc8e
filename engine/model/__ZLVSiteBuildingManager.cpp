/*
 * Reads the site list from the data storage, compares it with the list loaded before and, when
 * they differ, rebuilds six lookup tables and tells the listeners. The constructor, start,
 * resetCache and the data manager's event all lead into reloadSites. Lookups run as synchronous
 * jobs on the same queue as the rebuild, so none sees half-filled tables. Lookups by external
 * identifier first find the internal one and then use the lookup for that.
 */
#include "engine/model/__ZLVSiteBuildingManager.h"

#include <utility>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"

namespace {

// Same length and pairwise equal sites (an empty entry equals only an empty one).
bool siteBuildingListsEqual(const std::vector<std::shared_ptr<__ZLVSite>>& first,
                            const std::vector<std::shared_ptr<__ZLVSite>>& second) {
    if (first.size() != second.size()) {
        return false;
    }
    for (size_t index = 0; index < first.size(); ++index) {
        const std::shared_ptr<__ZLVSite>& left = first[index];
        const std::shared_ptr<__ZLVSite>& right = second[index];
        // With at least one side empty the pointers themselves are compared, so an empty entry is
        // never dereferenced.
        if (left && right ? !(*left == *right) : left != right) {
            return false;
        }
    }
    return true;
}

} // namespace

__ZLVSiteBuildingManager::__ZLVSiteBuildingManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                                   std::weak_ptr<__ZLVDataManager> dataManager)
    : __ZLVManagerBase("SiteBuildingManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)) {
    // Not shared yet: no job of the queue can touch the tables meanwhile.
    reloadSites();
}

// The queue is stopped in the body, before any member is destroyed, because its jobs reach the
// tables through the captured pointer to this object.
__ZLVSiteBuildingManager::~__ZLVSiteBuildingManager() {
    stopQueue();
}

void __ZLVSiteBuildingManager::start() {
    // Registering before the reload, in the same job, loses nothing: an event can only run after it.
    setFollowing(
        true, _dataManager,
        [this] {
            // With this list emptied, any non-empty stored list counts as changed. Listeners added
            // after the constructor's load are thus told even when the storage still holds the
            // same sites.
            _lastLoadedSites.clear();
            reloadSites();
            ZLV_LOG_VERBOSE("SiteBuildingManager initialized");
        },
        [] { ZLV_LOG_VERBOSE("Already started - skipping start"); });
}

void __ZLVSiteBuildingManager::stop() {
    setFollowing(
        false, _dataManager, [] { ZLV_LOG_VERBOSE("SiteBuildingManager stopped"); },
        [] { ZLV_LOG_VERBOSE("Not started - skipping stop"); });
}

void __ZLVSiteBuildingManager::resetCache() {
    // The call waits for the job, so a lookup made afterwards sees the tables as the reload left
    // them.
    _queue->dispatchSync([this] {
        reloadSites();
        ZLV_LOG_VERBOSE("SiteBuildingManager cache reset");
    });
}

void __ZLVSiteBuildingManager::reloadSites() {
    // An absent or unopened storage leaves the present tables alone. An empty list from an open
    // storage is different: if sites were loaded before, it counts as a change and clears them.
    if (!_dataStorage || !_dataStorage->isInitialized()) {
        return;
    }
    // A damaged stored list gives the sites read before the damage: they are taken as they are.
    std::vector<std::shared_ptr<__ZLVSite>> sites = _dataStorage->getSites();
    // Site equality leaves out the bounding box and centre that rebuildTables computes, so these
    // derived values do not make a list count as changed.
    if (siteBuildingListsEqual(sites, _lastLoadedSites)) {
        return;
    }
    // The tables are built before the list is moved away, and the listeners are told last, when
    // both are in place.
    rebuildTables(sites);
    _lastLoadedSites = std::move(sites);
    ZLV_LOG_VERBOSE("SiteBuildingManager loaded %zu sites", _lastLoadedSites.size());
    advertiseToAllListeners([](const std::shared_ptr<__ZLVSiteBuildingManagerListener>& listener) {
        listener->onSiteBuildingManagerDataChanged();
    });
}

void __ZLVSiteBuildingManager::rebuildTables(const std::vector<std::shared_ptr<__ZLVSite>>& sites) {
    // Everything is cleared first, so that entries of sites, buildings or levels gone from the
    // stored list do not survive.
    _buildingToSite.clear();
    _buildingExternalIdentifiers.clear();
    _siteExternalIdentifiers.clear();
    _sites.clear();
    _buildings.clear();
    _levels.clear();
    for (const std::shared_ptr<__ZLVSite>& site : sites) {
        if (!site) {
            continue;
        }
        const int32_t siteIdentifier = site->getInternalIdentifier();
        // Assignment replaces an earlier site with the same identifier. If site 5 with external
        // text "a" is followed by site 5 with "b", the table holds the second, and both texts lead
        // to 5 and so to that second site.
        _sites[siteIdentifier] = site;
        // Without this test all sites lacking an external identifier would compete for one empty
        // key.
        if (!site->getExternalIdentifier().empty()) {
            _siteExternalIdentifiers[site->getExternalIdentifier()] = siteIdentifier;
        }
        for (const std::shared_ptr<__ZLVBuilding>& building : site->getBuildings()) {
            if (!building) {
                continue;
            }
            const int32_t buildingIdentifier = building->getInternalIdentifier();
            if (!building->getExternalIdentifier().empty()) {
                _buildingExternalIdentifiers[building->getExternalIdentifier()] = buildingIdentifier;
            }
            _buildings[buildingIdentifier] = building;
            // Adding a building to a site sets no link back, so it is made here. populateLocation
            // and the site-building cache follow this link to find the site.
            building->setSite(site);
            _buildingToSite[buildingIdentifier] = siteIdentifier;
            for (const std::shared_ptr<__ZLVLevel>& level : building->getLevels()) {
                if (!level) {
                    continue;
                }
                level->setBuilding(building);
                _levels[buildingIdentifier][level->getIndex()] = level;
            }
            building->calculateBoundingBox();
        }
        // Runs once per site, after its buildings are handled. Lookups wait behind this job, so by
        // the time they reach the site its centre has been worked out from the building outlines.
        site->calculateBoundingBox();
    }
}

std::vector<std::shared_ptr<__ZLVSite>> __ZLVSiteBuildingManager::getSites() const {
    std::vector<std::shared_ptr<__ZLVSite>> sites;
    // Capturing the local result by reference works because the call returns only after the job is
    // done. The other lookups rely on this too.
    _queue->dispatchSync([&] {
        sites.reserve(_sites.size());
        for (const auto& [identifier, site] : _sites) {
            sites.push_back(site);
        }
    });
    return sites;
}

std::shared_ptr<__ZLVSite> __ZLVSiteBuildingManager::getSite(int32_t siteIdentifier) const {
    std::shared_ptr<__ZLVSite> site;
    _queue->dispatchSync([&] {
        const auto found = _sites.find(siteIdentifier);
        if (found != _sites.end()) {
            site = found->second;
        }
    });
    return site;
}

std::shared_ptr<__ZLVSite> __ZLVSiteBuildingManager::getSite(const std::string& externalIdentifier) const {
    std::shared_ptr<__ZLVSite> site;
    _queue->dispatchSync([&] {
        // Both steps share one job, so the internal identifier and the site come from the same
        // rebuild.
        const auto found = _siteExternalIdentifiers.find(externalIdentifier);
        // Runs inline: this job is already on the queue.
        site = getSite(found != _siteExternalIdentifiers.end() ? found->second : ZLV::kUnset);
    });
    return site;
}

std::shared_ptr<__ZLVBuilding> __ZLVSiteBuildingManager::getBuilding(int32_t buildingIdentifier) const {
    std::shared_ptr<__ZLVBuilding> building;
    _queue->dispatchSync([&] {
        const auto found = _buildings.find(buildingIdentifier);
        if (found != _buildings.end()) {
            building = found->second;
        }
    });
    return building;
}

std::shared_ptr<__ZLVBuilding>
__ZLVSiteBuildingManager::getBuilding(const std::string& externalIdentifier) const {
    std::shared_ptr<__ZLVBuilding> building;
    _queue->dispatchSync([&] {
        const auto found = _buildingExternalIdentifiers.find(externalIdentifier);
        building = getBuilding(found != _buildingExternalIdentifiers.end() ? found->second : ZLV::kUnset);
    });
    return building;
}

std::shared_ptr<__ZLVLevel> __ZLVSiteBuildingManager::getLevel(int32_t buildingIdentifier,
                                                               int32_t levelIndex) const {
    std::shared_ptr<__ZLVLevel> level;
    _queue->dispatchSync([&] {
        // A plain find leaves the tables untouched for an unknown building, where the index
        // operator would add an empty level map.
        const auto building = _levels.find(buildingIdentifier);
        if (building == _levels.end()) {
            return;
        }
        const auto found = building->second.find(levelIndex);
        if (found != building->second.end()) {
            level = found->second;
        }
    });
    return level;
}

int32_t __ZLVSiteBuildingManager::resolveSiteFromBuilding(int32_t buildingIdentifier) const {
    int32_t siteIdentifier = ZLV::kUnset;
    _queue->dispatchSync([&] {
        // Read from the table, not through the building's weak link, so the answer does not depend
        // on the site object.
        const auto found = _buildingToSite.find(buildingIdentifier);
        if (found != _buildingToSite.end()) {
            siteIdentifier = found->second;
        }
    });
    return siteIdentifier;
}

std::vector<std::shared_ptr<__ZLVMappedBeacon>>
__ZLVSiteBuildingManager::getMappedBeacons(int32_t siteIdentifier, int32_t buildingIdentifier,
                                           int32_t levelIndex) const {
    // No job is needed: the storage pointer is fixed at construction and none of the tables is
    // read.
    if (!_dataStorage) {
        return {};
    }
    return _dataStorage->getMappedBeacons(siteIdentifier, buildingIdentifier, levelIndex);
}

void __ZLVSiteBuildingManager::populateLocation(__ZLVLocation& location) const {
    // Works upwards from the level, following links where it can, so that the objects fit
    // together. For building 7 and a level index it lacks, the level stays empty, building 7 is
    // looked up directly and the site is the one it links to. The location's own site identifier
    // counts only when no building was found.
    const std::shared_ptr<__ZLVLevel> level = getLevel(location.getBuildingId(), location.getLevelIndex());
    location.setLevel(level);
    const std::shared_ptr<__ZLVBuilding> building =
        level ? level->getBuilding() : getBuilding(location.getBuildingId());
    location.setBuilding(building);
    location.setSite(building ? building->getSite() : getSite(location.getSiteId()));
}

void __ZLVSiteBuildingManager::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType, bool dataFromOnline, bool isSuccessful,
    const std::vector<std::string>& errorMessages) {
    (void)site;
    (void)dataFromOnline;
    (void)errorMessages;
    // The site passed with the event is not used, because the reload reads the whole list from the
    // storage.
    if (dataType != __ZLVDataType::Sites || !isSuccessful) {
        return;
    }
    // Registered with this queue, so this runs inline; the hop only matters for a caller elsewhere.
    _queue->dispatchSync([this] { reloadSites(); });
}
