#include "ui/map/ZLVFeatureMapViewMarker.h"

#include "api/model/ZLVFeature.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"

ZLVFeatureMapViewMarker::ZLVFeatureMapViewMarker(std::shared_ptr<ZLVFeature> feature)
    : _feature(std::move(feature)) {}

ZLVLocationCoordinate2D ZLVFeatureMapViewMarker::coordinate() const {
    const auto location = _feature->location();
    if (!location) {
        return {};
    }
    const ZLVCoordinate coordinate = location->coordinate();
    return {coordinate.latitude, coordinate.longitude};
}

std::optional<ZLVMapViewLevel> ZLVFeatureMapViewMarker::mapLevel() const {
    const auto location = _feature->location();
    const auto level = location ? location->level() : nullptr;
    return level ? ZLVMapViewLevel::fromLevel(*level) : ZLVMapViewLevel::noLevel();
}

std::optional<std::string> ZLVFeatureMapViewMarker::text() const {
    if (const auto poi = std::dynamic_pointer_cast<ZLVPoi>(_feature)) {
        return poi->title();
    }
    return std::nullopt;
}

std::string ZLVFeatureMapViewMarker::identifier() const {
    return _feature->identifier();
}
