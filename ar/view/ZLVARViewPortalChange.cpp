/*
 * Stores the two portals with their measures and derives the level direction from them on request.
 */
#include "ar/view/ZLVARViewPortalChange.h"

#include <utility>

ZLVARViewPortalChange::ZLVARViewPortalChange(std::shared_ptr<const ZLVARViewNode> startPortal,
                                             std::shared_ptr<const ZLVARViewNode> endPortal, float distance,
                                             float birdsEyeDistance, ZLVARViewPortalType type)
    : _startPortal(std::move(startPortal)), _endPortal(std::move(endPortal)), _distance(distance),
      _birdsEyeDistance(birdsEyeDistance), _type(type) {}

// Going from level 1 to 3 gives up, 3 to 1 down, and 2 to 2 unknown. Both nodes must be set, since
// they are dereferenced here.
ZLVARViewPortalChangeLevelDirection ZLVARViewPortalChange::levelDirection() const {
    const int32_t from = _startPortal->level();
    const int32_t to = _endPortal->level();
    if (from < to) {
        return ZLVARViewPortalChangeLevelDirection::up;
    }
    if (from > to) {
        return ZLVARViewPortalChangeLevelDirection::down;
    }
    return ZLVARViewPortalChangeLevelDirection::unknown;
}
