/*
 * Rewrites a style layer's predicate for a new level and set of buildings. The present predicate
 * is split into its conditions, those that read the level or building key are dropped, and a
 * freshly built condition is appended. No record of the earlier level is kept: the old condition
 * is found again by the keys it reads, so the predicates built here must go on using those keys.
 */
#include "ui/map/ZLVMapLevelFilter.h"

#include "platform/map/ZLVMapStyleLayer.h"

#include <algorithm>

ZLVMapPredicate ZLVMapLevelFilter::levelPredicate(int32_t levelIndex) {
    return ZLVMapPredicate::orPredicate(
        {ZLVMapPredicate::equalTo(kLevelKey, levelIndex), ZLVMapPredicate::equalTo(kLevelKey, kWildcard)});
}

ZLVMapPredicate ZLVMapLevelFilter::buildingsPredicate(const std::vector<int32_t>& buildingIds) {
    std::vector<ZLVMapPredicate> members;
    members.reserve(buildingIds.size() + 1);
    for (const int32_t identifier : buildingIds) {
        members.push_back(ZLVMapPredicate::equalTo(kBuildingKey, identifier));
    }
    // Added for an empty list too, so the or-compound has at least one member and features without
    // a building still show.
    members.push_back(ZLVMapPredicate::equalTo(kBuildingKey, kWildcard));
    return ZLVMapPredicate::orPredicate(std::move(members));
}

std::optional<ZLVMapPredicate>
ZLVMapLevelFilter::levelAndBuildingPredicate(const std::optional<int32_t>& levelIndex,
                                             const std::optional<std::vector<int32_t>>& buildingIds) {
    std::vector<ZLVMapPredicate> members;
    if (levelIndex) {
        members.push_back(levelPredicate(*levelIndex));
    }
    // An empty list is not the same as no list: it limits the layer to wildcard features, while no
    // list sets no building condition.
    if (buildingIds) {
        members.push_back(buildingsPredicate(*buildingIds));
    }
    if (members.empty()) {
        return std::nullopt;
    }
    return ZLVMapPredicate::andPredicate(std::move(members));
}

// Searches the whole predicate, so a compound counts as soon as one nested comparison reads either
// key.
bool ZLVMapLevelFilter::isLevelOrBuildingCondition(const ZLVMapPredicate& predicate) {
    return predicate.refersToKeyPath(kLevelKey) || predicate.refersToKeyPath(kBuildingKey);
}

std::vector<ZLVMapPredicate>
ZLVMapLevelFilter::subpredicatesWithoutLevelAndBuilding(const std::optional<ZLVMapPredicate>& predicate) {
    if (!predicate) {
        return {};
    }
    // An and-compound can be taken apart without changing its meaning. Another compound is split
    // only if it reads a level or building key: "lvl == 2 OR lvl == *ALL*" splits into two
    // members, both are dropped, and nothing of the old level stays.
    const bool splits = predicate->kind() == ZLVMapPredicate::Kind::andCompound ||
                        (predicate->isCompound() && isLevelOrBuildingCondition(*predicate));
    if (!splits) {
        if (isLevelOrBuildingCondition(*predicate)) {
            return {};
        }
        return {*predicate};
    }
    std::vector<ZLVMapPredicate> kept;
    // Only the top level is taken apart; a member that reads either key at any depth is dropped
    // whole.
    for (const auto& member : predicate->subpredicates()) {
        if (!isLevelOrBuildingCondition(member)) {
            kept.push_back(member);
        }
    }
    return kept;
}

ZLVMapPredicate ZLVMapLevelFilter::filteredPredicate(const std::optional<ZLVMapPredicate>& predicate,
                                                     const std::optional<int32_t>& levelIndex,
                                                     const std::optional<std::vector<int32_t>>& buildingIds) {
    std::vector<ZLVMapPredicate> members = subpredicatesWithoutLevelAndBuilding(predicate);
    // Appended as one nested member, which the next call recognises and drops whole. Going from
    // level 1 to 2, "customLayerId == X AND (level 1)" is reduced to "customLayerId == X" and then
    // gets the level 2 condition, so repeated calls do not pile up conditions.
    if (auto levelAndBuilding = levelAndBuildingPredicate(levelIndex, buildingIds)) {
        members.push_back(std::move(*levelAndBuilding));
    }
    return ZLVMapPredicate::andPredicate(std::move(members));
}

void ZLVMapLevelFilter::applyLevelFilter(ZLVMapStyleLayer& layer, const std::optional<int32_t>& levelIndex,
                                         const std::optional<std::vector<int32_t>>& buildingIds) {
    // Reads the layer's present predicate and replaces it, so a filter of the layer's own must be
    // set before this call to be kept.
    layer.setPredicate(filteredPredicate(layer.predicate(), levelIndex, buildingIds));
}
