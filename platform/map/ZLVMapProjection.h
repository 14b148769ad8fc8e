#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"
#include "platform/ui/graphics/ZLVPoint.h"

// The spherical web-map projection (EPSG:3857) in points: at zoom level z the whole world is a square of
// 256 * 2^z points, x growing eastwards from the antimeridian and y southwards from latitude
// +85.0511287798 (where the square ends). At zoom 0 a point spans 2 * pi * 6378137 / 256 = 156,543.03 m
// at the equator, and cos(latitude) times that elsewhere: the published zoom-level table of web maps
// with 256-point tiles. Zoom levels need not be whole.
//
// Latitudes beyond +-85.0511287798 are projected as that latitude. Pure functions, any thread.
class ZLVMapProjection {
public:
    static constexpr double kTileSize = 256.0;                     // points per tile side
    static constexpr double kEarthRadius = 6378137.0;              // metres, the sphere of the projection
    static constexpr double kMaximumLatitude = 85.051128779806604; // degrees, where the square ends

    // Side of the world square at `zoomLevel`, in points.
    static double worldSize(double zoomLevel);
    // Metres on the ground that one point spans at `latitude` (degrees) and `zoomLevel`.
    static double metersPerPoint(double latitude, double zoomLevel);
    // The point of `coordinate` in the world square of `zoomLevel`.
    static ZLVPoint project(const ZLVLocationCoordinate2D& coordinate, double zoomLevel);
    // The coordinate of a point of the world square of `zoomLevel` (the inverse of project).
    static ZLVLocationCoordinate2D unproject(const ZLVPoint& point, double zoomLevel);
};
