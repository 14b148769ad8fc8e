/*
 * Turns the levels of the starting level's building into rows, and a tapped row into a guidance
 * session. The constructor copies the building's levels once; the rows are built from that vector
 * and a tap indexes the same one, so row n always means level n. A tap goes through the handler to
 * the route search, which asks for the target's points of interest and hands the first session
 * obtained to the path tap handler, if one is set.
 */
#include "ui/kit/ZLVPathContentViewModel.h"

#include "api/ZLVDebugPositionSimulator.h"
#include "api/ZelvorDebug.h"
#include "api/managers/ZLVPathManagerInterface.h"
#include "api/managers/ZLVPathSession.h"
#include "api/managers/ZLVPoiManagerInterface.h"
#include "api/managers/ZLVSiteManagerInterface.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"

#include <string>

std::shared_ptr<ZLVPathContentViewModel>
ZLVPathContentViewModel::initWithLevel(std::shared_ptr<ZLVLevel> level) {
    return initWithLevel(std::move(level), ZLVDebugFacades::ofEntryObject());
}

std::shared_ptr<ZLVPathContentViewModel>
ZLVPathContentViewModel::initWithLevel(std::shared_ptr<ZLVLevel> level, ZLVDebugFacades facades) {
    // The constructor dereferences the level, so null has to stop here.
    if (!level) {
        return nullptr;
    }
    return std::make_shared<ZLVPathContentViewModel>(std::move(level), std::move(facades));
}

ZLVPathContentViewModel::ZLVPathContentViewModel(std::shared_ptr<ZLVLevel> level, ZLVDebugFacades facades)
    : _level(std::move(level)), _facades(std::move(facades)) {
    if (const auto building = _level->building()) {
        _levels = building->levels();
    }
}

const std::vector<ZLVContentItem>& ZLVPathContentViewModel::items() {
    // Rows are built once and kept, so a site description that changes later doesn't show in them.
    if (_items) {
        return *_items;
    }
    std::string site;
    if (const auto building = _level->building()) {
        if (const auto owner = building->site()) {
            site = owner->description();
        }
    }
    std::vector<ZLVContentItem> items;
    // From level 0 of site "A", the target with index 2 reads "F:A, L0 -> L2"; without a building
    // or site the name stays blank.
    for (const auto& target : _levels) {
        const std::string title =
            "F:" + site + ", L" + std::to_string(_level->index()) + " -> L" + std::to_string(target->index());
        items.emplace_back(title, "", title);
    }
    _items = std::move(items);
    return *_items;
}

ZLVContentViewModel::ItemTapHandler ZLVPathContentViewModel::itemTapHandler() {
    // The handler holds the model weakly, so keeping the handler doesn't keep the model alive;
    // once it is gone, a tap just closes the list.
    return [weak = weak_from_this()](size_t row) {
        const auto self = weak.lock();
        return self ? self->tap(row) : true;
    };
}

std::vector<std::shared_ptr<ZLVPoi>>
ZLVPathContentViewModel::poisOf(const std::shared_ptr<ZLVLevel>& level) const {
    if (!_facades.poiManager) {
        return {};
    }
    const auto container = _facades.poiManager->poisForLevel(level);
    return container ? container->getPoiList() : std::vector<std::shared_ptr<ZLVPoi>>{};
}

bool ZLVPathContentViewModel::tap(size_t row) {
    // With three levels, row 3 is already past the end and only closes the list.
    if (row >= _levels.size()) {
        return true;
    }
    const auto& target = _levels[row];
    const auto& paths = _facades.pathManager;
    const auto beacons = _facades.siteManager ? _facades.siteManager->mappedBeaconsForLevel(_level)
                                              : ZLVSiteManagerInterface::MappedBeaconList{};
    if (beacons.empty()) {
        // No beacon to start from: guidance from the present position, towards the row's target level.
        for (const auto& poi : poisOf(target)) {
            const auto session = paths ? paths->startPathSessionWithDestinations({poi->location()}) : nullptr;
            if (session) {
                if (_pathTapHandler) {
                    _pathTapHandler(session, poi);
                }
                return true;
            }
        }
        return true;
    }
    for (const auto& beacon : beacons) {
        const ZLVCoordinate coordinate = beacon->location()->coordinate();
        const auto start = ZLVLocation::initWithCoordinate(coordinate, _level);
        // Without a start location the list stays open, and the remaining beacons aren't tried.
        if (!start) {
            return false;
        }
        for (const auto& poi : poisOf(target)) {
            // This check comes before the simulator is touched, so a beacon without a route never
            // moves the simulated position.
            if (!paths || !paths->calculatePathFromLocation(start, {poi})) {
                continue;
            }
            if (const auto simulator = _facades.debug ? _facades.debug->positionSimulator() : nullptr) {
                // The coordinate is set before sending starts, and both come before the session
                // request, so guidance begins with the simulator at the beacon.
                simulator->setCoordinate(coordinate);
                simulator->startSendingPositionsPeriodically();
            }
            if (const auto session = paths->startPathSessionWithDestinations({poi})) {
                if (_pathTapHandler) {
                    _pathTapHandler(session, poi);
                }
                return true;
            }
        }
    }
    return true;
}
