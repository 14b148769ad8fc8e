#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVGeometry.h"

class __ZLVGeoPolygon;
class ZLVGeoPoint;

// The view of one engine polygon: an outer ring and holes (the holes show only through `string` and
// containment). A coordinate inside a hole is not contained.
class ZLVGeoPolygon : public ZLVGeometry {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeoPolygon> initWithGeoPolygon(const std::shared_ptr<__ZLVGeoPolygon>& polygon);
    // A new record with the points' coordinates as outer ring and no holes (a circle gives its centre;
    // empty entries are skipped). The engine turns a ring of three or more points counter-clockwise and
    // closes it (GeoJSON's right-hand rule); a shorter ring stays as given, with the engine's warning.
    static std::shared_ptr<ZLVGeoPolygon>
    initWithPoints(const std::vector<std::shared_ptr<ZLVGeoPoint>>& points);
    // A polygon text only.
    static std::shared_ptr<ZLVGeoPolygon> geometryWithGeoJson(const std::string& text) {
        return geometryOfClass<ZLVGeoPolygon>(text);
    }

    // New points over copies of the outer ring's, in order.
    std::vector<std::shared_ptr<ZLVGeoPoint>> outer() const;
    // The engine's compact GeoJSON text ("coordinates" as [longitude, latitude]).
    std::string string() const;

private:
    explicit ZLVGeoPolygon(const std::shared_ptr<__ZLVGeoPolygon>& polygon);

    const std::shared_ptr<__ZLVGeoPolygon> _geoPolygon;
};

ZLV_MODEL_HASH(ZLVGeoPolygon);
