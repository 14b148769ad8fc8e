#include "ui/kit/ZLVBeaconContentViewModel.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVPositionManagerConfiguration.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/managers/ZLVSiteManagerInterface.h"
#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVSite.h"
#include "ui/map/ZLVMapViewBounds.h"

#include <algorithm>
#include <string>

std::shared_ptr<ZLVBeaconContentViewModel>
ZLVBeaconContentViewModel::initWithBuilding(std::shared_ptr<ZLVBuilding> building) {
    return initWithBuilding(std::move(building), ZLVDebugFacades::ofEntryObject());
}

std::shared_ptr<ZLVBeaconContentViewModel>
ZLVBeaconContentViewModel::initWithBuilding(std::shared_ptr<ZLVBuilding> building, ZLVDebugFacades facades) {
    if (!building) {
        return nullptr;
    }
    return std::make_shared<ZLVBeaconContentViewModel>(std::move(building), std::move(facades));
}

ZLVBeaconContentViewModel::ZLVBeaconContentViewModel(std::shared_ptr<ZLVBuilding> building,
                                                     ZLVDebugFacades facades)
    : _building(std::move(building)), _facades(std::move(facades)) {
    if (_facades.configurationManager) {
        if (const auto configuration = _facades.configurationManager->globalConfiguration()) {
            if (const auto position = configuration->positionManagerConfiguration()) {
                _outdoorBuildingId = position->outdoorFacilityInternalIdentifier();
            }
        }
    }
    _isOutdoorBuilding = _building->internalIdentifier() == _outdoorBuildingId;
    _beacons = selectBeacons();
}

std::vector<std::shared_ptr<ZLVMappedBeacon>> ZLVBeaconContentViewModel::selectBeacons() const {
    const auto& sites = _facades.siteManager;
    if (!sites) {
        return {};
    }
    // The building's beacons by UUID, each group in the facade's order, the groups in order of first
    // appearance.
    std::vector<std::pair<std::string, std::vector<std::shared_ptr<ZLVMappedBeacon>>>> groups;
    for (const auto& beacon : sites->mappedBeaconsForBuilding(_building)) {
        const std::string uuid = beacon->uuidString();
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == uuid; });
        if (group == groups.end()) {
            groups.emplace_back(uuid, std::vector{beacon});
        } else {
            group->second.push_back(beacon);
        }
    }
    std::vector<std::string> pending;
    for (const auto& group : groups) {
        pending.push_back(group.first);
    }
    std::vector<std::shared_ptr<ZLVMappedBeacon>> selection;
    for (const auto& level : _building->levels()) {
        const auto onLevel = sites->mappedBeaconsForLevel(level);
        if (onLevel.empty()) {
            continue;
        }
        selection.push_back(onLevel.front());
        const auto uuid = std::find(pending.begin(), pending.end(), onLevel.front()->uuidString());
        if (uuid != pending.end()) {
            pending.erase(uuid);
        }
    }
    for (const auto& uuid : pending) {
        const auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == uuid; });
        selection.push_back(group->second.front());
    }
    return selection;
}

const std::vector<ZLVContentItem>& ZLVBeaconContentViewModel::items() {
    if (_items) {
        return *_items;
    }
    std::vector<ZLVContentItem> items;
    const std::string buildingId = std::to_string(_building->internalIdentifier());
    if (_isOutdoorBuilding) {
        const auto site = _building->site();
        const auto levels = _building->levels();
        const int32_t firstIndex = levels.empty() ? 0 : levels.front()->index();
        items.emplace_back("V:" + (site ? std::to_string(site->internalIdentifier()) : std::string()) +
                               ", F:" + buildingId,
                           "GPS", buildingId + "<" + std::to_string(firstIndex) + ">-GPS-Beacon Cell");
    } else {
        for (const auto& beacon : _beacons) {
            const std::string level = std::to_string(beacon->levelIndex());
            const std::string building = std::to_string(beacon->buildingId());
            items.emplace_back(
                "V:" + std::to_string(beacon->siteId()) + ", F:" + building + ", L:" + level +
                    ", M: " + std::to_string(beacon->major()) + ", m: " + std::to_string(beacon->minor()),
                beacon->uuidString(), building + "<" + level + ">-" + beacon->uuidString() + "-Beacon Cell");
        }
    }
    _items = std::move(items);
    return *_items;
}

ZLVContentViewModel::ItemTapHandler ZLVBeaconContentViewModel::itemTapHandler() {
    return [weak = weak_from_this()](size_t row) {
        if (const auto self = weak.lock()) {
            self->tap(row);
        }
        return true;
    };
}

void ZLVBeaconContentViewModel::tap(size_t row) {
    if (!_beaconTapHandler) {
        return;
    }
    if (_isOutdoorBuilding) {
        const auto box = _building->boundingBox();
        if (!box) {
            return;
        }
        const ZLVCoordinate sw = box->southWestCoordinate();
        const ZLVCoordinate ne = box->northEastCoordinate();
        // None when either corner is not a valid coordinate.
        if (auto bounds = ZLVMapViewBounds::fromCoordinateBounds(
                {{sw.latitude, sw.longitude}, {ne.latitude, ne.longitude}})) {
            _beaconTapHandler(TapValue(std::move(bounds)));
        }
        return;
    }
    if (row < _beacons.size()) {
        _beaconTapHandler(TapValue(_beacons[row]));
    }
}
