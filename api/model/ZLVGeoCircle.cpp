/*
 * Presents an engine circle as a point with a radius. Both factories end in the private
 * constructor, which hands one record to the point base and keeps it here under its full type. The
 * inherited coordinate() therefore reads the centre, while radius() needs the typed reference.
 */
#include "api/model/ZLVGeoCircle.h"

#include "api/model/ZLVModelText.h"
#include "engine/model/__ZLVGeoCircle.h"

ZLVGeoCircle::ZLVGeoCircle(const std::shared_ptr<__ZLVGeoCircle>& circle)
    : ZLVGeoPoint(circle), _geoCircle(circle) {}

std::shared_ptr<ZLVGeoCircle> ZLVGeoCircle::initWithGeoCircle(const std::shared_ptr<__ZLVGeoCircle>& circle) {
    if (!circle) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeoCircle>(new ZLVGeoCircle(circle));
}

std::shared_ptr<ZLVGeoCircle> ZLVGeoCircle::initWithCenter(const std::shared_ptr<ZLVGeoPoint>& center,
                                                           double radius) {
    if (!center) {
        return nullptr;
    }
    // The radius is passed on unchecked, so a negative one still yields a view.
    return initWithGeoCircle(std::make_shared<__ZLVGeoCircle>(center->coordinate().toGeoPoint(), radius));
}

std::shared_ptr<ZLVGeoPoint> ZLVGeoCircle::center() const {
    // The centre is copied into a plain point record, so the result describes itself as a point
    // and does not keep the circle's record alive.
    return ZLVGeoPoint::initWithGeoPoint(std::make_shared<__ZLVGeoPoint>(_geoCircle->getCenter()));
}

double ZLVGeoCircle::radius() const {
    return _geoCircle->getRadius();
}

std::string ZLVGeoCircle::description() const {
    const ZLVCoordinate at = coordinate();
    return ZLVModelText::format("ZLVGeoCircle center<%f, %f> radius<%f>", at.latitude, at.longitude,
                                radius());
}
