/*
 * Builds annotations and turns them into point features for the map. The constructor settles the
 * identifier once, so every feature built from the same annotation carries the same one.
 */
#include "ui/map/ZLVMapViewAnnotation.h"

#include "engine/core/__ZLVUuid.h"

#include <algorithm>
#include <cctype>

namespace {

std::string newUpperCaseUuid() {
    std::string text = __ZLVUuid::random().toString();
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
    return text;
}

} // namespace

// An empty identifier counts as given and is kept; only an absent one is replaced.
ZLVMapViewAnnotation::ZLVMapViewAnnotation(std::optional<std::string> identifier,
                                           ZLVLocationCoordinate2D coordinate,
                                           std::optional<ZLVMapViewLevel> mapLevel,
                                           std::optional<std::string> text)
    : _identifier(identifier ? std::move(*identifier) : newUpperCaseUuid()), _coordinate(coordinate),
      _mapLevel(std::move(mapLevel)), _text(std::move(text)) {}

ZLVMapFeature ZLVMapViewAnnotation::feature() const {
    ZLVMapFeature point = ZLVMapFeature::point(_coordinate);
    point.setIdentifier(_identifier);
    ZLVMapAttributes attributes{{"fid", _identifier}, {"typeCode", kTypeCode}};
    if (_mapLevel) {
        attributes["bid"] = _mapLevel->buildingId();
        attributes["lvl"] = _mapLevel->levelIndex();
        attributes["sid"] = _mapLevel->siteId();
    }
    // An empty text still writes "name"; only an absent one leaves the key out.
    if (_text) {
        attributes["name"] = *_text;
    }
    point.setAttributes(std::move(attributes));
    return point;
}
