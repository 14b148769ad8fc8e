/*
 * Picks a level in one pass over the list, skipping null entries while it looks for index 0.
 */
#include "ui/categories/ZLVBuildingZelvor.h"

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"

std::shared_ptr<ZLVLevel> ZLVBuildingZelvor::defaultLevel(const ZLVBuilding& building) {
    const auto levels = building.levels();
    for (const auto& level : levels) {
        if (level && level->index() == 0) {
            return level;
        }
    }
    return levels.empty() ? nullptr : levels.front();
}
