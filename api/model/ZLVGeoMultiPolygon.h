#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVGeometry.h"

class __ZLVGeoMultiPolygon;
class ZLVGeoPolygon;

// The view of one engine multi-polygon. It contains what one of its polygons contains.
class ZLVGeoMultiPolygon : public ZLVGeometry {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeoMultiPolygon>
    initWithGeoMultiPolygon(const std::shared_ptr<__ZLVGeoMultiPolygon>& polygons);
    static std::shared_ptr<ZLVGeoMultiPolygon> geometryWithGeoJson(const std::string& text) {
        return geometryOfClass<ZLVGeoMultiPolygon>(text);
    }

    // New polygons over copies of the record's (holes included), in order.
    std::vector<std::shared_ptr<ZLVGeoPolygon>> polygons() const;
    // The engine's compact GeoJSON text.
    std::string string() const;

private:
    explicit ZLVGeoMultiPolygon(const std::shared_ptr<__ZLVGeoMultiPolygon>& polygons);

    const std::shared_ptr<__ZLVGeoMultiPolygon> _geoMultiPolygon;
};

ZLV_MODEL_HASH(ZLVGeoMultiPolygon);
