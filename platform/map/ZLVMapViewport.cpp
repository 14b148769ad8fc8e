/*
 * Converts between points in the view and coordinates on the map, and finds the viewport that
 * shows given bounds. Conversions work on the offset from the projected centre at the current zoom
 * level, turned by minus the direction on the way into the view and by plus the direction on the
 * way out. Fitting measures at zoom level 0 and scales the result by two to the power of the
 * chosen level.
 */
#include "platform/map/ZLVMapViewport.h"

#include "platform/map/ZLVMapProjection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Turns a vector given in the view's axes (x right, y down) into the projection's axes (x east, y south)
// for a map whose top faces `direction` degrees; a negative direction turns back.
ZLVPoint viewportRotated(const ZLVPoint& vector, double direction) {
    // With direction 90 the view's up vector (0, -1) becomes (1, 0): east is at the top.
    const double angle = direction * std::numbers::pi / 180.0;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {vector.x * cosine - vector.y * sine, vector.x * sine + vector.y * cosine};
}

} // namespace

ZLVPoint ZLVMapViewport::pointForCoordinate(const ZLVLocationCoordinate2D& coordinate) const {
    const ZLVPoint centre = ZLVMapProjection::project(center, zoomLevel);
    const ZLVPoint world = ZLVMapProjection::project(coordinate, zoomLevel);
    const ZLVPoint offset = viewportRotated({world.x - centre.x, world.y - centre.y}, -direction);
    return {size.width / 2.0 + offset.x, size.height / 2.0 + offset.y};
}

ZLVLocationCoordinate2D ZLVMapViewport::coordinateForPoint(const ZLVPoint& point) const {
    const ZLVPoint centre = ZLVMapProjection::project(center, zoomLevel);
    const ZLVPoint offset =
        viewportRotated({point.x - size.width / 2.0, point.y - size.height / 2.0}, direction);
    return ZLVMapProjection::unproject({centre.x + offset.x, centre.y + offset.y}, zoomLevel);
}

ZLVMapCoordinateBounds ZLVMapViewport::visibleCoordinateBounds() const {
    const std::array<ZLVPoint, 4> corners = {
        ZLVPoint{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    const ZLVLocationCoordinate2D first = coordinateForPoint(corners[0]);
    // Starting from a real corner keeps a default coordinate from stretching the bounds. In a
    // turned view the result covers more than the view shows: a 100 by 100 view at 45 degrees
    // spans about 141 points each way.
    ZLVMapCoordinateBounds bounds{first, first};
    for (const auto& corner : corners) {
        const ZLVLocationCoordinate2D coordinate = coordinateForPoint(corner);
        bounds = bounds.extended({coordinate, coordinate});
    }
    return bounds;
}

double ZLVMapViewport::metersPerPointAtLatitude(double latitude) const {
    return ZLVMapProjection::metersPerPoint(latitude, zoomLevel);
}

ZLVMapViewport ZLVMapViewport::fitting(const ZLVMapCoordinateBounds& bounds, const ZLVEdgeInsets& padding,
                                       double minimumZoomLevel, double maximumZoomLevel) const {
    // The bounds' corners at zoom 0, in the view's axes.
    const std::array<ZLVLocationCoordinate2D, 4> corners = {
        bounds.southWest, ZLVLocationCoordinate2D{bounds.southWest.latitude, bounds.northEast.longitude},
        bounds.northEast, ZLVLocationCoordinate2D{bounds.northEast.latitude, bounds.southWest.longitude}};
    // The limits start inside out, so the first corner replaces all four.
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const auto& corner : corners) {
        const ZLVPoint turned = viewportRotated(ZLVMapProjection::project(corner, 0.0), -direction);
        minX = std::min(minX, turned.x);
        maxX = std::max(maxX, turned.x);
        minY = std::min(minY, turned.y);
        maxY = std::max(maxY, turned.y);
    }
    const double roomWidth = size.width - padding.left - padding.right;
    const double roomHeight = size.height - padding.top - padding.bottom;

    ZLVMapViewport fitted = *this;
    // Without this check, a room of zero or less would reach the logarithm. For a room of 400 by
    // 300 and an extent of 50 by 75, the ratios are 8 and 4; the smaller gives log2(4) = zoom
    // level 2. If the minimum zoom level raises the result, the bounds overflow the room.
    if (roomWidth > 0 && roomHeight > 0) {
        // Bounds of one point fit at any zoom level: the maximum.
        fitted.zoomLevel =
            std::clamp(std::log2(std::min(roomWidth / (maxX - minX), roomHeight / (maxY - minY))),
                       minimumZoomLevel, maximumZoomLevel);
    }
    // The bounds' middle goes to the middle of the room, which lies this far from the view's centre.
    const double scale = std::exp2(fitted.zoomLevel);
    // The middle was measured in the view's axes, so it is turned back before unprojecting.
    const ZLVPoint middle = viewportRotated({(minX + maxX) / 2.0, (minY + maxY) / 2.0}, direction);
    const ZLVPoint roomOffset = viewportRotated(
        {(padding.left - padding.right) / 2.0, (padding.top - padding.bottom) / 2.0}, direction);
    // The offset is subtracted because the centre moves opposite to the content: with direction 0
    // and only a left padding of 100, the centre goes 50 points west and the bounds appear 50
    // points right of the view's middle.
    fitted.center = ZLVMapProjection::unproject(
        {middle.x * scale - roomOffset.x, middle.y * scale - roomOffset.y}, fitted.zoomLevel);
    return fitted;
}

ZLVMapCamera ZLVMapViewport::camera() const {
    return {center, ZLVMapCamera::altitudeForZoomLevel(zoomLevel, pitch, center.latitude, size), pitch,
            direction};
}
