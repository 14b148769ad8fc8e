/*
 * Builds the layout states that carry a payload and compares two states. Each factory starts from
 * its case and fills that case's fields, so the other payload pointers stay null. Comparison
 * checks the case first, then the payload.
 */
#include "ui/widget/ZLVMapWidgetLayoutState.h"

#include "api/model/ZLVPath.h"
#include "api/model/ZLVPoi.h"

namespace {

// Two absent values are equal; an absent one equals no present one.
template <typename Value> bool sameValue(const std::shared_ptr<Value>& a, const std::shared_ptr<Value>& b) {
    // isEqual below runs only when both pointers are set.
    if (!a || !b) {
        return !a && !b;
    }
    return a->isEqual(*b);
}

} // namespace

ZLVMapWidgetLayoutState ZLVMapWidgetLayoutState::poiDetails(std::shared_ptr<ZLVPoi> poi) {
    ZLVMapWidgetLayoutState state(Case::poiDetails);
    state._poi = std::move(poi);
    return state;
}

ZLVMapWidgetLayoutState ZLVMapWidgetLayoutState::routeSummary(std::shared_ptr<ZLVPoi> poi,
                                                              std::shared_ptr<ZLVPath> path) {
    ZLVMapWidgetLayoutState state(Case::routeSummary);
    state._poi = std::move(poi);
    state._path = std::move(path);
    return state;
}

ZLVMapWidgetLayoutState ZLVMapWidgetLayoutState::pathFinding(std::shared_ptr<ZLVMapViewMarker> marker,
                                                             std::shared_ptr<ZLVPathSession> session) {
    ZLVMapWidgetLayoutState state(Case::pathFinding);
    state._marker = std::move(marker);
    state._session = std::move(session);
    return state;
}

bool operator==(const ZLVMapWidgetLayoutState& a, const ZLVMapWidgetLayoutState& b) {
    if (a._case != b._case) {
        return false;
    }
    switch (a._case) {
    case ZLVMapWidgetLayoutState::Case::poiDetails:
        return sameValue(a._poi, b._poi);
    case ZLVMapWidgetLayoutState::Case::routeSummary:
        return sameValue(a._poi, b._poi) && sameValue(a._path, b._path);
    case ZLVMapWidgetLayoutState::Case::pathFinding:
        // Compared by pointer: two separate sessions differ even if their contents match.
        return a._session == b._session;
    case ZLVMapWidgetLayoutState::Case::base:
    case ZLVMapWidgetLayoutState::Case::offline:
        return true;
    }
    // No present case reaches this line. A case added without its own branch would compare unequal
    // even to itself, and setLayoutState would re-apply it each time.
    return false;
}
