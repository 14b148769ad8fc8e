/*
 * Turns a path into its arrival line and tells whether two paths read alike to the user. Both
 * methods only read the paths they are given.
 */
#include "ui/categories/ZLVPathZelvor.h"

#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathDirection.h"
#include "ui/widget/ZLVWayfindingTexts.h"

std::string ZLVPathZelvor::arrivalSummaryText(const ZLVPath& path) {
    const ZLVDurationComponents duration = ZLVWayfindingTexts::durationComponents(path.travelTime());
    const ZLVDisplayDistance distance = ZLVWayfindingTexts::displayDistance(path.walkingDistance());
    // The clock time and the duration come from the same components of one travelTime, so the two
    // parts of the line belong together.
    return ZLVWayfindingTexts::localizedFormat(
        "Arrival %@ • %@ • %@", ZLVWayfindingTexts::arrivalTimeText(duration.clampedSeconds),
        ZLVWayfindingTexts::durationText(duration.hours, duration.minutes, duration.seconds),
        ZLVWayfindingTexts::distanceText(distance.value, distance.unit, ZLVDistanceTextStyle::plain, false,
                                         true));
}

bool ZLVPathZelvor::hasSameDirections(const ZLVPath& path, const ZLVPath* other) {
    if (other == nullptr) {
        return false;
    }
    // Equal paths are settled here, without walking their directions.
    if (path.isEqual(*other)) {
        return true;
    }
    const ZLVPath::DirectionList mine = path.directions();
    const ZLVPath::DirectionList theirs = other->directions();
    // The loop indexes both lists with the same i, so the sizes must match first. Two empty lists
    // count as the same.
    if (mine.size() != theirs.size()) {
        return false;
    }
    for (size_t i = 0; i < mine.size(); ++i) {
        if (mine[i]->type() != theirs[i]->type() || mine[i]->nodeType() != theirs[i]->nodeType() ||
            mine[i]->message() != theirs[i]->message()) {
            return false;
        }
    }
    return true;
}
