#pragma once

#include "ui/map/ZLVMapViewMarker.h"

#include <memory>
#include <optional>
#include <string>

class ZLVFeature;

// A feature of the site's content (a point of interest among them) as a marker of the map: its own
// identifier, the point of interest's title as text (none for other features), the coordinate of its
// location and the map level of that location, read anew on every call.
//
// The map level is that of the location's level record, or, for content read without the site's
// records, the location's own level index, building and site identifiers. A feature whose location
// stands on no level has the map level (-999, -999, -999) (each number that is unset reads -999), never
// none: the map's filters and taps compare these numbers. The feature must not be null.
class ZLVFeatureMapViewMarker : public ZLVMapViewMarker {
public:
    explicit ZLVFeatureMapViewMarker(std::shared_ptr<ZLVFeature> feature);

    const std::shared_ptr<ZLVFeature>& feature() const { return _feature; }

    ZLVLocationCoordinate2D coordinate() const override;
    std::optional<ZLVMapViewLevel> mapLevel() const override;
    std::optional<std::string> text() const override;
    std::string identifier() const override;

private:
    const std::shared_ptr<ZLVFeature> _feature;
};
