/*
 * Walks up from a level to its building and then its site, copying out plain numbers that can be
 * compared without those objects.
 */
#include "ui/map/ZLVMapViewLevel.h"

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"

ZLVMapViewLevel ZLVMapViewLevel::fromLevel(const ZLVLevel& level) {
    const auto building = level.building();
    const auto site = building ? building->site() : nullptr;
    return {level.index(), building ? building->internalIdentifier() : kNoLevel,
            site ? site->internalIdentifier() : kNoLevel};
}
