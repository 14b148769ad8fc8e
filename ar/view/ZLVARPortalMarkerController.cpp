/*
 * Finds the route's next portal change and places its sign. distanceToMarker stores the change it
 * finds and updateMarker works from that stored one, so the distance has to be asked first; until
 * a change has been found, updateMarker does nothing.
 */
#include "ar/view/ZLVARPortalMarkerController.h"

#include "ar/view/ZLVARInterBuildingPortalMarker.h"
#include "ar/view/ZLVARLevelChangePortalMarker.h"

std::optional<float> ZLVARPortalMarkerController::distanceToMarker() {
    const auto change = path() ? path()->nextPortalChange() : nullptr;
    // A change of building counts whatever its level direction; every other kind needs a known
    // direction.
    if (change && (change->type() == ZLVARViewPortalType::interBuilding ||
                   change->levelDirection() != ZLVARViewPortalChangeLevelDirection::unknown)) {
        _portalChange = change;
        return change->distance();
    }
    report("No Portals");
    return std::nullopt;
}

void ZLVARPortalMarkerController::updateMarker() {
    if (!path() || !_portalChange) {
        return;
    }
    const auto nodes = path()->nodes();
    if (nodes.empty()) {
        return;
    }
    const auto& startPortal = _portalChange->startPortal();
    if (nodes.front()->level() != startPortal->level()) {
        report("Not same level");
        return;
    }
    const auto at = startPortal->position();
    // The callback below holds its own shared copy, so a later check that replaces _portalChange
    // leaves it valid.
    const auto change = _portalChange;
    placeMarker({at.x, 0.0F, at.z}, [change](const ZLVSceneVector3& place) -> std::shared_ptr<ZLVARMarker> {
        if (change->type() == ZLVARViewPortalType::interBuilding) {
            return ZLVARInterBuildingPortalMarker::make(place,
                                                        change->endPortal()->buildingName().value_or(""));
        }
        return ZLVARLevelChangePortalMarker::make(place, change->type(), change->levelDirection());
    });
}
