#include "engine/model/__ZLVPolygonHelper.h"

#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVGeodesy.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"

double __ZLVPolygonHelper::getSignedArea(const std::vector<__ZLVPoint>& ring) {
    if (ring.size() < 3) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += (ring[j].getX() + ring[i].getX()) * (ring[j].getY() - ring[i].getY());
    }
    return -0.5 * sum;
}

double __ZLVPolygonHelper::getArea(const std::vector<__ZLVGeoPoint>& points, const __ZLVGeoPoint& reference) {
    if (points.size() < 3) {
        return 0.0;
    }
    const __ZLVGeoPoint& origin = reference.isValid() ? reference : points.front();
    if (!origin.isValid()) {
        ZLV_LOG_WARNING("Conversion reference is invalid, will return 0");
        return 0.0;
    }
    return getSignedArea(toLocalPoints(points, origin));
}

std::vector<__ZLVPoint> __ZLVPolygonHelper::toLocalPoints(const std::vector<__ZLVGeoPoint>& points,
                                                          const __ZLVGeoPoint& reference) {
    std::vector<__ZLVPoint> local;
    local.reserve(points.size());
    if (!reference.isValid()) {
        for (const __ZLVGeoPoint& point : points) {
            local.push_back(__ZLVConversionHelper::toInternalCoordinates(point, reference));
        }
        return local;
    }
    // The reference's frame once for all points; each valid point gives what the conversion helper gives.
    const ZLV::EnuFrame frame(reference.getLat(), reference.getLon(), 0.0);
    for (const __ZLVGeoPoint& point : points) {
        if (point.isValid()) {
            const __ZLVVector3D enu = frame.toEnu(point.getLat(), point.getLon(), 0.0);
            local.emplace_back(enu.getX(), enu.getY());
        } else {
            local.push_back(__ZLVConversionHelper::toInternalCoordinates(point, reference));
        }
    }
    return local;
}

std::vector<__ZLVGeoPoint> __ZLVPolygonHelper::toGeoPoints(const std::vector<__ZLVPoint>& points,
                                                           const __ZLVGeoPoint& reference) {
    std::vector<__ZLVGeoPoint> geo;
    geo.reserve(points.size());
    if (!reference.isValid()) {
        for (const __ZLVPoint& point : points) {
            geo.push_back(__ZLVConversionHelper::toExternalCoordinates(point, reference));
        }
        return geo;
    }
    constexpr double kUnset = -999999.0;
    const ZLV::EnuFrame frame(reference.getLat(), reference.getLon(), 0.0);
    for (const __ZLVPoint& point : points) {
        if (point.getX() != kUnset && point.getY() != kUnset) {
            const __ZLVVector3D geodetic = frame.toGeodetic(point.getX(), point.getY(), 0.0);
            geo.emplace_back(geodetic.getX(), geodetic.getY());
        } else {
            geo.push_back(__ZLVConversionHelper::toExternalCoordinates(point, reference));
        }
    }
    return geo;
}

__ZLVPolygon __ZLVPolygonHelper::toLocalPolygon(const __ZLVGeoPolygon& polygon, const __ZLVGeoPoint& reference) {
    __ZLVPolygon local(toLocalPoints(polygon.getOuter(), reference));
    for (const std::vector<__ZLVGeoPoint>& inner : polygon.getInners()) {
        local.addInner(toLocalPoints(inner, reference));
    }
    return local;
}
