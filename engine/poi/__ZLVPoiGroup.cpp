/*
 * Builds a group from its members and their translated texts, checks that the members agree, and
 * sorts them on first demand. Both constructors that take members fill the list first and then run
 * describe, which reads the texts in step with it. After construction only the sort changes a
 * group, under the mutex.
 */
#include "engine/poi/__ZLVPoiGroup.h"

#include <algorithm>
#include <utility>

#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiUtils.h"

namespace {

bool poiGroupMembersEqual(const __ZLVPoiGroup::PoiList& first, const __ZLVPoiGroup::PoiList& second) {
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const std::shared_ptr<__ZLVPoi>& a, const std::shared_ptr<__ZLVPoi>& b) {
                          return a == b || (a && b && *a == *b);
                      });
}

} // namespace

__ZLVPoiGroup::__ZLVPoiGroup() : _comparison(&__ZLVPoiUtils::compareByBuilding) {}

__ZLVPoiGroup::__ZLVPoiGroup(const PoiList& pois, __ZLVLocationComparison comparison)
    : _comparison(comparison ? std::move(comparison)
                             : __ZLVLocationComparison(&__ZLVPoiUtils::compareByBuilding)) {
    // The kept texts: what getTitle and getNormalizedType answer, made once per record.
    std::vector<std::shared_ptr<const __ZLVPoi::SearchTexts>> kept;
    // describe takes plain pointers, so kept holds the shared pointers that keep the texts alive
    // until it returns.
    std::vector<const __ZLVPoi::SearchTexts*> translated;
    kept.reserve(pois.size());
    translated.reserve(pois.size());
    for (const auto& member : pois) {
        translated.push_back(kept.emplace_back(member->getSearchTexts(true)).get());
    }
    _pois = pois;
    describe(translated);
}

__ZLVPoiGroup::__ZLVPoiGroup(PoiList pois, const std::vector<const __ZLVPoi::SearchTexts*>& translated,
                             __ZLVLocationComparison comparison)
    : _pois(std::move(pois)),
      _comparison(comparison ? std::move(comparison)
                             : __ZLVLocationComparison(&__ZLVPoiUtils::compareByBuilding)) {
    describe(translated);
}

void __ZLVPoiGroup::describe(const std::vector<const __ZLVPoi::SearchTexts*>& translated) {
    if (_pois.empty()) {
        ZLV_LOG_WARNING("Tried initialising a poi group with empty array");
        return;
    }
    // The empty list has returned above, so front() exists as long as there is one text entry per
    // member.
    _title = translated.front()->title;
    _type = translated.front()->typeCode;
    _description = translated.front()->description;
    const std::string& normalizedType = translated.front()->normalizedType;
    for (const __ZLVPoi::SearchTexts* texts : translated) {
        const std::string& title = texts->title;
        if (title != _title || texts->normalizedType != normalizedType) {
            ZLV_LOG_WARNING(
                "Tried initialising a poi group with different pois, created group is invalid (%s vs %s)",
                title.c_str(), _title.c_str());
            // Nothing sets these three again, so a single mismatch leaves the group without texts
            // for good.
            _title.clear();
            _type.clear();
            _description.clear();
        }
    }
}

__ZLVPoiGroup::PoiList __ZLVPoiGroup::getPois() const {
    std::lock_guard lock(_mutex);
    return _pois;
}

__ZLVPoiGroup::PoiList __ZLVPoiGroup::getSortedPois() {
    std::lock_guard lock(_mutex);
    if (!_isSorted && _pois.size() >= 2) {
        // The comparison runs with _mutex held, and the mutex is not recursive, so it must not
        // read this group again.
        const __ZLVLocationComparison comparison = _comparison;
        std::sort(_pois.begin(), _pois.end(),
                  [&comparison](const std::shared_ptr<__ZLVPoi>& a, const std::shared_ptr<__ZLVPoi>& b) {
                      return comparison(a, b);
                  });
        _isSorted = true;
    }
    return _pois;
}

bool __ZLVPoiGroup::operator==(const __ZLVPoiGroup& other) const {
    if (&other == this) {
        return true;
    }
    if (_title != other._title || _type != other._type || _description != other._description) {
        return false;
    }
    // The other list is copied under its own lock, which is released before this group's is taken.
    // Two threads comparing a with b and b with a therefore cannot block each other.
    const PoiList otherPois = other.getPois();
    std::lock_guard lock(_mutex);
    return poiGroupMembersEqual(_pois, otherPois);
}
