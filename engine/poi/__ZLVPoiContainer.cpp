/*
 * Builds a container from a flat list, a single point of interest or ready groups, and compares
 * two containers. Grouping of a flat list is left to __ZLVPoiUtils::groupPois, which gets the
 * building order when the caller passes no comparison.
 */
#include "engine/poi/__ZLVPoiContainer.h"

#include <algorithm>

#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiUtils.h"

namespace {

// Compares the records behind the pointers: two nulls are equal, a null and a record are not. The
// four-iterator std::equal makes lists of different lengths unequal.
template <class T>
bool poiContainerListsEqual(const std::vector<std::shared_ptr<T>>& first,
                            const std::vector<std::shared_ptr<T>>& second) {
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
                          return a == b || (a && b && *a == *b);
                      });
}

__ZLVLocationComparison poiContainerComparison(const __ZLVLocationComparison& comparison) {
    return comparison ? comparison : __ZLVLocationComparison(&__ZLVPoiUtils::compareByBuilding);
}

} // namespace

__ZLVPoiContainer::__ZLVPoiContainer(const PoiList& pois, const __ZLVLocationComparison& comparison)
    : _pois(pois), _groups(__ZLVPoiUtils::groupPois(pois, poiContainerComparison(comparison))) {}

__ZLVPoiContainer::__ZLVPoiContainer(const std::shared_ptr<__ZLVPoi>& poi)
    : _pois{poi}, _groups{std::make_shared<__ZLVPoiGroup>(PoiList{poi})} {}

__ZLVPoiContainer::__ZLVPoiContainer(const GroupList& groups) : _groups(groups) {}

bool __ZLVPoiContainer::operator==(const __ZLVPoiContainer& other) const {
    return poiContainerListsEqual(_pois, other._pois) && poiContainerListsEqual(_groups, other._groups);
}
