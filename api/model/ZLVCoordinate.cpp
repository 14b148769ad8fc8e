/*
 * Converts between coordinates and engine points, latitude first in both directions, without
 * rounding.
 */
#include "api/model/ZLVCoordinate.h"

#include "engine/model/__ZLVGeoPoint.h"

__ZLVGeoPoint ZLVCoordinate::toGeoPoint() const {
    return __ZLVGeoPoint(latitude, longitude);
}

ZLVCoordinate ZLVCoordinate::fromGeoPoint(const __ZLVGeoPoint& point) {
    return {point.getLat(), point.getLon()};
}
