#pragma once

#include "platform/map/ZLVMapPredicate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZLVMapStyleLayer;

// The level and building conditions of the map's style layers. Every feature of a site carries "lvl"
// (level index) and "bid" (building identifier), a number or the wildcard "*ALL*"; a layer shows one
// level of some buildings with the condition
//     (lvl == L OR lvl == "*ALL*") AND (bid == B1 OR ... OR bid == Bn OR bid == "*ALL*")
// joined by an and-compound to the layer's own conditions, which a new level replaces without touching
// the others.
//
// Conditions are recognised by their structure: a level or building condition is one in which some
// comparison reads the key path "lvl" or "bid", exactly (ZLVMapPredicate::refersToKeyPath). A layer
// condition on "bidding" or "bid_group" is the layer's own and stays.
class ZLVMapLevelFilter {
public:
    static constexpr const char* kLevelKey = "lvl";
    static constexpr const char* kBuildingKey = "bid";
    static constexpr const char* kWildcard = "*ALL*";

    // lvl == L OR lvl == "*ALL*".
    static ZLVMapPredicate levelPredicate(int32_t levelIndex);
    // bid == B1 OR ... OR bid == Bn OR bid == "*ALL*", in the list's order (the wildcard alone for an
    // empty list).
    static ZLVMapPredicate buildingsPredicate(const std::vector<int32_t>& buildingIds);
    // The and-compound of the level predicate (when a level is given) and the buildings predicate (when
    // a list is given); none when neither is.
    static std::optional<ZLVMapPredicate>
    levelAndBuildingPredicate(const std::optional<int32_t>& levelIndex,
                              const std::optional<std::vector<int32_t>>& buildingIds);

    // Whether a comparison anywhere in `predicate` reads "lvl" or "bid".
    static bool isLevelOrBuildingCondition(const ZLVMapPredicate& predicate);
    // The conditions of a layer's predicate that are not level or building conditions, in order:
    // - an and-compound, or any compound that holds a level or building condition among its
    //   subpredicates: those of its subpredicates that are not;
    // - any other predicate: itself unless it is a level or building condition;
    // - no predicate: none.
    // An or- or not-compound without level or building conditions is one condition, kept whole: taking
    // its members apart would turn "fid == a OR fid == b" into an and, which no feature satisfies.
    static std::vector<ZLVMapPredicate>
    subpredicatesWithoutLevelAndBuilding(const std::optional<ZLVMapPredicate>& predicate);
    // The layer's predicate becomes the and-compound of its own conditions followed by
    // levelAndBuildingPredicate (when there is one): the empty and-compound, which keeps every feature,
    // when nothing is left.
    static void applyLevelFilter(ZLVMapStyleLayer& layer, const std::optional<int32_t>& levelIndex,
                                 const std::optional<std::vector<int32_t>>& buildingIds);
    // What applyLevelFilter sets, for a predicate.
    static ZLVMapPredicate filteredPredicate(const std::optional<ZLVMapPredicate>& predicate,
                                             const std::optional<int32_t>& levelIndex,
                                             const std::optional<std::vector<int32_t>>& buildingIds);

    ZLVMapLevelFilter() = delete;
};
