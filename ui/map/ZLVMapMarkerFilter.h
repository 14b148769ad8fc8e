#pragma once

#include "platform/map/ZLVMapPredicate.h"

#include <optional>
#include <string>
#include <vector>

// The marker condition of the map's symbol layers: which markers (by their "fid") the site's layers
// may show. It lives beside the level condition (ZLVMapLevelFilter) in one and-compound, and each
// rewrite removes only its own conditions.
//
// A marker condition is recognised by its structure: a predicate in which some comparison is
// fid == constant (NULL included).
class ZLVMapMarkerFilter {
public:
    static constexpr const char* kIdentifierKey = "fid";

    // fid == I1 OR ... OR fid == In for a non-empty list; otherwise fid == NULL when `matchNull`, else
    // none.
    static std::optional<ZLVMapPredicate>
    markerFilterPredicate(const std::optional<std::vector<std::string>>& identifiers, bool matchNull);
    static bool isMarkerFilter(const ZLVMapPredicate& predicate);
    // A layer's predicate with its marker conditions replaced by markerFilterPredicate(identifiers,
    // false):
    // - an and-compound, or a compound holding a marker condition among its subpredicates: the
    //   and-compound of its subpredicates that are not marker conditions, then the new condition;
    // - any other predicate that is not a marker condition: the and-compound of it and the new
    //   condition, or itself unchanged when there is none;
    // - no predicate, or a marker condition itself: the new condition, none when there is none (the
    //   layer then shows every feature).
    static std::optional<ZLVMapPredicate>
    replaceMarkerFilter(const std::optional<std::vector<std::string>>& identifiers,
                        const std::optional<ZLVMapPredicate>& predicate);

    ZLVMapMarkerFilter() = delete;
};
