/*
 * Shows an engine multi-polygon either as a list of polygon views or as text. The list is made of
 * copies, whereas the text comes straight from the shared record.
 */
#include "api/model/ZLVGeoMultiPolygon.h"

#include "api/model/ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"

ZLVGeoMultiPolygon::ZLVGeoMultiPolygon(const std::shared_ptr<__ZLVGeoMultiPolygon>& polygons)
    : ZLVGeometry(polygons), _geoMultiPolygon(polygons) {}

std::shared_ptr<ZLVGeoMultiPolygon>
ZLVGeoMultiPolygon::initWithGeoMultiPolygon(const std::shared_ptr<__ZLVGeoMultiPolygon>& polygons) {
    if (!polygons) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeoMultiPolygon>(new ZLVGeoMultiPolygon(polygons));
}

std::vector<std::shared_ptr<ZLVGeoPolygon>> ZLVGeoMultiPolygon::polygons() const {
    std::vector<std::shared_ptr<ZLVGeoPolygon>> polygons;
    for (const auto& polygon : _geoMultiPolygon->getPolygons()) {
        // The whole engine polygon is copied, not just its outer ring; rebuilding it through
        // ZLVGeoPolygon::initWithPoints would lose the holes.
        polygons.push_back(ZLVGeoPolygon::initWithGeoPolygon(std::make_shared<__ZLVGeoPolygon>(polygon)));
    }
    return polygons;
}

std::string ZLVGeoMultiPolygon::string() const {
    return _geoMultiPolygon->toString();
}
