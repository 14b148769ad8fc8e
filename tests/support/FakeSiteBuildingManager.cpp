/*
 * Answers site, building and level lookups from two maps that addSite fills, building to site and
 * site to object. A lookup runs as a synchronous job on the manager's queue and takes the mutex
 * inside that job. The order matters: a caller that held the mutex while waiting for the queue
 * would block the very job it waits for. An unknown identifier gives null or, from
 * resolveSiteFromBuilding, a fixed negative number.
 */
#include "support/FakeSiteBuildingManager.h"

#include <utility>

#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"

FakeSiteBuildingManager::FakeSiteBuildingManager() : __ZLVSiteBuildingManager(nullptr, {}) {}

std::shared_ptr<__ZLVSite> FakeSiteBuildingManager::addSite(int32_t siteIdentifier,
                                                            const std::vector<int32_t>& buildingIdentifiers) {
    auto site = std::make_shared<__ZLVSite>(siteIdentifier, "site-" + std::to_string(siteIdentifier), "Site");
    // One lock covers both maps, so a lookup never meets a building whose site isn't stored yet.
    std::lock_guard lock(_mutex);
    for (const int32_t buildingIdentifier : buildingIdentifiers) {
        site->addBuilding(std::make_shared<__ZLVBuilding>(buildingIdentifier, "", "Building", site));
        _buildingToSite[buildingIdentifier] = siteIdentifier;
    }
    _sites[siteIdentifier] = site;
    return site;
}

void FakeSiteBuildingManager::setOnResolve(std::function<void(int32_t)> hook) {
    std::lock_guard lock(_mutex);
    _onResolve = std::move(hook);
}

// The hook is copied under the lock but called without it and before the queue job, so it may
// itself call addSite, setOnResolve or a lookup; the mutex isn't recursive.
int32_t FakeSiteBuildingManager::resolveSiteFromBuilding(int32_t buildingIdentifier) const {
    std::function<void(int32_t)> hook;
    {
        std::lock_guard lock(_mutex);
        hook = _onResolve;
    }
    if (hook) {
        hook(buildingIdentifier);
    }
    int32_t siteIdentifier = -999999;
    _queue->dispatchSync([&] {
        std::lock_guard lock(_mutex);
        const auto found = _buildingToSite.find(buildingIdentifier);
        if (found != _buildingToSite.end()) {
            siteIdentifier = found->second;
        }
    });
    return siteIdentifier;
}

std::shared_ptr<__ZLVSite> FakeSiteBuildingManager::getSite(int32_t siteIdentifier) const {
    std::shared_ptr<__ZLVSite> site;
    _queue->dispatchSync([&] {
        std::lock_guard lock(_mutex);
        ++_getSiteCount;
        const auto found = _sites.find(siteIdentifier);
        if (found != _sites.end()) {
            site = found->second;
        }
    });
    return site;
}

// The counters are read under the mutex alone, without a queue job, so reading them doesn't wait
// for jobs queued earlier.
size_t FakeSiteBuildingManager::getSiteCount() const {
    std::lock_guard lock(_mutex);
    return _getSiteCount;
}

size_t FakeSiteBuildingManager::getLevelCount() const {
    std::lock_guard lock(_mutex);
    return _getLevelCount;
}

size_t FakeSiteBuildingManager::getBuildingCount() const {
    std::lock_guard lock(_mutex);
    return _getBuildingCount;
}

std::shared_ptr<__ZLVBuilding> FakeSiteBuildingManager::getBuilding(int32_t buildingIdentifier) const {
    std::shared_ptr<__ZLVBuilding> building;
    _queue->dispatchSync([&] {
        std::lock_guard lock(_mutex);
        ++_getBuildingCount;
        const auto siteFound = _buildingToSite.find(buildingIdentifier);
        if (siteFound == _buildingToSite.end()) {
            // Leaves only the job; the caller then gets the null `building`.
            return;
        }
        // at() finds the site: addSite stores both entries under one lock and nothing here removes
        // them.
        for (const auto& candidate : _sites.at(siteFound->second)->getBuildings()) {
            // The search goes on after a match, so of two buildings with one identifier the last
            // is returned.
            if (candidate->getInternalIdentifier() == buildingIdentifier) {
                building = candidate;
            }
        }
    });
    return building;
}

std::shared_ptr<__ZLVLevel> FakeSiteBuildingManager::getLevel(int32_t buildingIdentifier,
                                                              int32_t levelIndex) const {
    std::shared_ptr<__ZLVLevel> level;
    _queue->dispatchSync([&] {
        std::lock_guard lock(_mutex);
        ++_getLevelCount;
        const auto siteFound = _buildingToSite.find(buildingIdentifier);
        if (siteFound == _buildingToSite.end()) {
            return;
        }
        for (const auto& building : _sites.at(siteFound->second)->getBuildings()) {
            if (building->getInternalIdentifier() != buildingIdentifier) {
                continue;
            }
            for (const auto& candidate : building->getLevels()) {
                if (candidate->getIndex() == levelIndex) {
                    level = candidate;
                    // Ends the job at the first level of that index; without one, `level` stays
                    // null.
                    return;
                }
            }
        }
    });
    return level;
}
