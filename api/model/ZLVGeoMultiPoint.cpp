/*
 * Shows an engine multi-point as a list of independent point views; the record is shared with the
 * geometry base and is only read here.
 */
#include "api/model/ZLVGeoMultiPoint.h"

#include "api/model/ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoMultiPoint.h"

ZLVGeoMultiPoint::ZLVGeoMultiPoint(const std::shared_ptr<__ZLVGeoMultiPoint>& points)
    : ZLVGeometry(points), _geoMultiPoint(points) {}

std::shared_ptr<ZLVGeoMultiPoint>
ZLVGeoMultiPoint::initWithGeoMultiPoint(const std::shared_ptr<__ZLVGeoMultiPoint>& points) {
    if (!points) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeoMultiPoint>(new ZLVGeoMultiPoint(points));
}

std::vector<std::shared_ptr<ZLVGeoPoint>> ZLVGeoMultiPoint::points() const {
    std::vector<std::shared_ptr<ZLVGeoPoint>> points;
    for (const auto& point : _geoMultiPoint->getPoints()) {
        // Copying gives every view sole ownership of its point, so a caller may keep one after
        // dropping the multi-point. A record without points gives an empty list.
        points.push_back(ZLVGeoPoint::initWithGeoPoint(std::make_shared<__ZLVGeoPoint>(point)));
    }
    return points;
}
