#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"

#include <algorithm>

// A rectangle of latitudes and longitudes: its south-west and north-east corners, in degrees. It never
// crosses the antimeridian (the sample sites and the stand-in's maps stay far from it). A plain value.
struct ZLVMapCoordinateBounds {
    ZLVLocationCoordinate2D southWest;
    ZLVLocationCoordinate2D northEast;

    // Edges included.
    bool contains(const ZLVLocationCoordinate2D& coordinate) const {
        return coordinate.latitude >= southWest.latitude && coordinate.latitude <= northEast.latitude &&
               coordinate.longitude >= southWest.longitude && coordinate.longitude <= northEast.longitude;
    }
    // Whether the two share a point; touching edges count.
    bool intersects(const ZLVMapCoordinateBounds& other) const {
        return southWest.latitude <= other.northEast.latitude &&
               other.southWest.latitude <= northEast.latitude &&
               southWest.longitude <= other.northEast.longitude &&
               other.southWest.longitude <= northEast.longitude;
    }
    // The smallest bounds holding both.
    ZLVMapCoordinateBounds extended(const ZLVMapCoordinateBounds& other) const {
        return {{std::min(southWest.latitude, other.southWest.latitude),
                 std::min(southWest.longitude, other.southWest.longitude)},
                {std::max(northEast.latitude, other.northEast.latitude),
                 std::max(northEast.longitude, other.northEast.longitude)}};
    }
    bool operator==(const ZLVMapCoordinateBounds& other) const {
        return southWest == other.southWest && northEast == other.northEast;
    }
};
