/*
 * Answers the map's questions about a marker by asking the wrapped feature each time, so nothing
 * here can go stale. A feature without a location still gets an answer: a default coordinate and
 * the level that stands for none.
 */
#include "ui/map/ZLVFeatureMapViewMarker.h"

#include "api/model/ZLVFeature.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVLocation.h"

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
    if (!location) {
        return ZLVMapViewLevel::noLevel();
    }
    if (const auto level = location->level()) {
        return ZLVMapViewLevel::fromLevel(*level);
    }
    // Content read from the backend holds the level's numbers without the site's records.
    const auto& record = *location->cppLocation();
    // The engine's unset mark is translated number by number, so a partly filled record keeps what
    // it knows: level index 2 in building 7 with no site gives (2, 7, -999).
    const auto number = [](int32_t value) {
        return value == ZLV::kUnset ? ZLVMapViewLevel::kNoLevel : value;
    };
    return ZLVMapViewLevel(number(record.getLevelIndex()), number(record.getBuildingId()),
                           number(record.getSiteId()));
}

std::optional<std::string> ZLVFeatureMapViewMarker::text() const {
    // The cast yields null for a feature of another kind, which then has no text.
    if (const auto poi = std::dynamic_pointer_cast<ZLVPoi>(_feature)) {
        return poi->title();
    }
    return std::nullopt;
}

std::string ZLVFeatureMapViewMarker::identifier() const {
    return _feature->identifier();
}
