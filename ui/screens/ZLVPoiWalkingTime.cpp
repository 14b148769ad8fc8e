/*
 * Asks the position manager where the user is and the path manager how far the target lies from
 * there, and gives out a distance once each check in metersTo has passed. The text functions are
 * static and take plain metres, so a caller unwraps the optional first and formats after.
 */
#include "ui/screens/ZLVPoiWalkingTime.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "ui/widget/ZLVWayfindingTexts.h"

#include <utility>

ZLVPoiWalkingTime::ZLVPoiWalkingTime(std::shared_ptr<ZLVPositionManagerInterface> positions,
                                     std::shared_ptr<ZLVPathManagerInterface> paths)
    : _positions(std::move(positions)), _paths(std::move(paths)) {}

ZLVPoiWalkingTime ZLVPoiWalkingTime::fromRunningLibrary() {
    const auto zelvor = Zelvor::shared();
    if (!zelvor) {
        return {nullptr, nullptr};
    }
    return {zelvor->positionManager(), zelvor->pathManager()};
}

std::optional<double> ZLVPoiWalkingTime::metersTo(const ZLVPoi& poi) const {
    const auto target = poi.location();
    if (!_positions || !_paths || !target) {
        return std::nullopt;
    }
    const auto current = _positions->currentCalculatedLocation();
    if (!current || !current->isValid()) {
        return std::nullopt;
    }
    const auto from = current->site();
    const auto to = target->site();
    // The first test is true when just one side has a site, which rejects the pair. Two missing
    // sites pass, and isEqual runs with both present, so neither pointer is dereferenced while
    // null.
    if (!from != !to || (from && to && !from->isEqual(*to))) {
        return std::nullopt;
    }
    const float distance = _paths->approximateDistanceFrom(current, target);
    if (distance < 0.0f) {
        return std::nullopt;
    }
    return distance;
}

// The metres go in unchanged as seconds: 3700 m is 3700 seconds, split into 1 hour, 1 minute and
// 40 seconds before the wording.
std::string ZLVPoiWalkingTime::timeText(double meters) {
    // Metres walked at one metre per second.
    const auto duration = ZLVWayfindingTexts::durationComponents(meters);
    return ZLVWayfindingTexts::durationText(duration.hours, duration.minutes, duration.seconds);
}

std::string ZLVPoiWalkingTime::awayText(double meters) {
    return ZLVWayfindingTexts::localizedFormat("%@ away", timeText(meters));
}
