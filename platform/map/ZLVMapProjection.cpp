/*
 * Converts between degrees and points by way of fractions of the world square's side, so project
 * and unproject must be given the same zoom level to undo each other.
 */
#include "platform/map/ZLVMapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double ZLVMapProjection::worldSize(double zoomLevel) {
    return kTileSize * std::exp2(zoomLevel);
}

double ZLVMapProjection::metersPerPoint(double latitude, double zoomLevel) {
    return std::cos(latitude * std::numbers::pi / 180.0) * 2.0 * std::numbers::pi * kEarthRadius /
           worldSize(zoomLevel);
}

ZLVPoint ZLVMapProjection::project(const ZLVLocationCoordinate2D& coordinate, double zoomLevel) {
    const double size = worldSize(zoomLevel);
    // At a pole the logarithm below would run off towards infinity.
    const double latitude = std::clamp(coordinate.latitude, -kMaximumLatitude, kMaximumLatitude);
    const double phi = latitude * std::numbers::pi / 180.0;
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4.0 + phi / 2.0)) / (2.0 * std::numbers::pi);
    // Longitude is not wrapped: 190 degrees at zoom 0 gives x = 370 / 360 * 256, about 263.1,
    // beyond the square.
    return {(coordinate.longitude + 180.0) / 360.0 * size, y * size};
}

ZLVLocationCoordinate2D ZLVMapProjection::unproject(const ZLVPoint& point, double zoomLevel) {
    const double size = worldSize(zoomLevel);
    const double phi = 2.0 * std::atan(std::exp(std::numbers::pi - 2.0 * std::numbers::pi * point.y / size)) -
                       std::numbers::pi / 2.0;
    return {phi * 180.0 / std::numbers::pi, point.x / size * 360.0 - 180.0};
}
