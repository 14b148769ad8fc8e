/*
 * Wraps an engine point and translates it to and from the public coordinate type. The circle view
 * builds on this class, so the record behind it may be a circle.
 */
#include "api/model/ZLVGeoPoint.h"

#include "api/model/ZLVModelText.h"
#include "engine/model/__ZLVGeoPoint.h"

ZLVGeoPoint::ZLVGeoPoint(const std::shared_ptr<__ZLVGeoPoint>& point)
    : ZLVGeometry(point), _geoPoint(point) {}

std::shared_ptr<ZLVGeoPoint> ZLVGeoPoint::initWithGeoPoint(const std::shared_ptr<__ZLVGeoPoint>& point) {
    if (!point) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeoPoint>(new ZLVGeoPoint(point));
}

std::shared_ptr<ZLVGeoPoint> ZLVGeoPoint::initWithCoordinate(const ZLVCoordinate& coordinate) {
    return initWithGeoPoint(std::make_shared<__ZLVGeoPoint>(coordinate.toGeoPoint()));
}

ZLVCoordinate ZLVGeoPoint::coordinate() const {
    // For a circle the record is read as its point part, which gives the centre; the radius plays
    // no part.
    return ZLVCoordinate::fromGeoPoint(*_geoPoint);
}

std::string ZLVGeoPoint::description() const {
    const ZLVCoordinate at = coordinate();
    return ZLVModelText::format("ZLVGeoPoint center<%f, %f>", at.latitude, at.longitude);
}
