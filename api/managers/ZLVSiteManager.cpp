/*
 * Answers site, building and beacon queries by asking the engine's site-building manager and
 * wrapping what comes back in public models. The beacon queries all end in beaconModels, which
 * takes a site, a building and a level number, with ZLV::kUnset standing for no restriction. The
 * factory refuses an empty engine manager, so the methods use _cpp unchecked.
 */
#include "api/managers/ZLVSiteManager.h"

#include <utility>

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVSite.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"

std::shared_ptr<ZLVSiteManager> ZLVSiteManager::initWithCpp(std::shared_ptr<__ZLVSiteBuildingManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVSiteManager>(new ZLVSiteManager(std::move(cpp)));
}

ZLVSiteManager::ZLVSiteManager(std::shared_ptr<__ZLVSiteBuildingManager> cpp) : _cpp(std::move(cpp)) {}

void ZLVSiteManager::addListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener) {
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVSiteManager::removeListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

// The argument type picks the engine lookup: an integer goes to the internal identifier overload
// of getSite, a string to the external one.
std::shared_ptr<ZLVSite> ZLVSiteManager::siteWithInternalIdentifier(int32_t internalIdentifier) const {
    return ZLVSite::initWithSite(_cpp->getSite(internalIdentifier));
}

std::shared_ptr<ZLVSite>
ZLVSiteManager::siteWithExternalIdentifier(const std::string& externalIdentifier) const {
    return ZLVSite::initWithSite(_cpp->getSite(externalIdentifier));
}

std::shared_ptr<ZLVBuilding>
ZLVSiteManager::buildingWithInternalIdentifier(int32_t internalIdentifier) const {
    return ZLVBuilding::initWithBuilding(_cpp->getBuilding(internalIdentifier));
}

std::shared_ptr<ZLVBuilding>
ZLVSiteManager::buildingWithExternalIdentifier(const std::string& externalIdentifier) const {
    return ZLVBuilding::initWithBuilding(_cpp->getBuilding(externalIdentifier));
}

ZLVSiteManager::SiteList ZLVSiteManager::sites() const {
    SiteList models;
    for (const auto& site : _cpp->getSites()) {
        // Records that yield no model are skipped, so callers can use the list's entries without
        // checking them for null.
        if (auto model = ZLVSite::initWithSite(site)) {
            models.push_back(std::move(model));
        }
    }
    return models;
}

ZLVSiteManager::MappedBeaconList ZLVSiteManager::mappedBeacons() const {
    return beaconModels(ZLV::kUnset, ZLV::kUnset, ZLV::kUnset);
}

ZLVSiteManager::MappedBeaconList
ZLVSiteManager::mappedBeaconsForSite(const std::shared_ptr<ZLVSite>& site) const {
    // Answers early rather than passing ZLV::kUnset for a missing site, which would widen the
    // query to the beacons of all sites.
    if (!site) {
        return {};
    }
    return beaconModels(site->internalIdentifier(), ZLV::kUnset, ZLV::kUnset);
}

ZLVSiteManager::MappedBeaconList
ZLVSiteManager::mappedBeaconsForBuilding(const std::shared_ptr<ZLVBuilding>& building) const {
    // A non-null site proves the building is non-null too, so the single check below covers both
    // dereferences in the return.
    const auto site = building ? building->site() : nullptr;
    if (!site) {
        return {};
    }
    return beaconModels(site->internalIdentifier(), building->internalIdentifier(), ZLV::kUnset);
}

ZLVSiteManager::MappedBeaconList
ZLVSiteManager::mappedBeaconsForLevel(const std::shared_ptr<ZLVLevel>& level) const {
    // Walks up from level to building to site, and a gap at any step leaves site null. For a level
    // with index 2 in building 5 of site 7, the query is beaconModels(7, 5, 2); the index alone
    // would not do, since other buildings can have a level 2.
    const auto building = level ? level->building() : nullptr;
    const auto site = building ? building->site() : nullptr;
    if (!site) {
        return {};
    }
    return beaconModels(site->internalIdentifier(), building->internalIdentifier(), level->index());
}

ZLVSiteManager::MappedBeaconList
ZLVSiteManager::beaconModels(int32_t siteIdentifier, int32_t buildingIdentifier, int32_t levelIndex) const {
    MappedBeaconList models;
    // The filtering is left to the engine's query; this loop converts the results and keeps their
    // order.
    for (const auto& beacon : _cpp->getMappedBeacons(siteIdentifier, buildingIdentifier, levelIndex)) {
        if (auto model = ZLVMappedBeacon::initWithCpp(beacon)) {
            models.push_back(std::move(model));
        }
    }
    return models;
}
