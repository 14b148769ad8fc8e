/*
 * Builds an engine polygon from public points and reads its outer ring back as copies. The engine
 * may reorder and close the ring, so what is read can differ from what was given.
 */
#include "api/model/ZLVGeoPolygon.h"

#include "api/model/ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"

ZLVGeoPolygon::ZLVGeoPolygon(const std::shared_ptr<__ZLVGeoPolygon>& polygon)
    : ZLVGeometry(polygon), _geoPolygon(polygon) {}

std::shared_ptr<ZLVGeoPolygon>
ZLVGeoPolygon::initWithGeoPolygon(const std::shared_ptr<__ZLVGeoPolygon>& polygon) {
    if (!polygon) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeoPolygon>(new ZLVGeoPolygon(polygon));
}

std::shared_ptr<ZLVGeoPolygon>
ZLVGeoPolygon::initWithPoints(const std::vector<std::shared_ptr<ZLVGeoPoint>>& points) {
    std::vector<__ZLVGeoPoint> ring;
    for (const auto& point : points) {
        if (point) {
            // Only kept points count towards the ring: four entries of which two are empty leave
            // two points, too few for the engine to close.
            ring.push_back(point->coordinate().toGeoPoint());
        }
    }
    return initWithGeoPolygon(std::make_shared<__ZLVGeoPolygon>(ring));
}

std::vector<std::shared_ptr<ZLVGeoPoint>> ZLVGeoPolygon::outer() const {
    std::vector<std::shared_ptr<ZLVGeoPoint>> points;
    // This is the ring as the engine holds it: three distinct corners given to initWithPoints come
    // back as four points, the last repeating the first.
    for (const auto& point : _geoPolygon->getOuter()) {
        points.push_back(ZLVGeoPoint::initWithGeoPoint(std::make_shared<__ZLVGeoPoint>(point)));
    }
    return points;
}

std::string ZLVGeoPolygon::string() const {
    return _geoPolygon->toString();
}
