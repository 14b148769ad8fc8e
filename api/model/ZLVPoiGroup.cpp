#include "api/model/ZLVPoiGroup.h"

#include <utility>

#include "api/ZLVLogger.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPoi.h"

namespace {

std::string poiGroupLowerCase(const std::optional<std::string>& text) {
    std::string lower = text.value_or("");
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace

ZLVPoiGroup::ZLVPoiGroup(PoiList poiList) : _poiList(std::move(poiList)) {
    if (!_poiList.empty() && _poiList.front()) {
        const ZLVPoi& first = *_poiList.front();
        _groupName = first.title();
        _groupType = first.typeCode();
        _groupDescription = first.longDescription();
    }
}

std::shared_ptr<ZLVPoiGroup> ZLVPoiGroup::initWithPoiList(std::optional<PoiList> poiList) {
    if (!poiList) {
        return nullptr;
    }
    if (poiList->empty()) {
        ZLV_PUBLIC_LOG_WARNING("Tried initialising a poi container with empty array");
    }
    return std::shared_ptr<ZLVPoiGroup>(new ZLVPoiGroup(std::move(*poiList)));
}

int ZLVPoiGroup::compare(const ZLVPoiGroup& other) const {
    const int order = poiGroupLowerCase(_groupName).compare(poiGroupLowerCase(other._groupName));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string ZLVPoiGroup::description() const {
    return ZLVModelText::format(
        "(PoiGroup) 'name:%s type: %s' with %d poi's", _groupName ? _groupName->c_str() : "(null)",
        _groupType ? _groupType->c_str() : "(null)", static_cast<int>(_poiList.size()));
}
