/*
 * Turns a pair of map corners into map bounds, or null when either is invalid.
 */
#include "ui/map/ZLVMapViewBounds.h"

std::shared_ptr<ZLVMapViewBounds>
ZLVMapViewBounds::fromCoordinateBounds(const ZLVMapCoordinateBounds& bounds) {
    if (!bounds.southWest.isValid() || !bounds.northEast.isValid()) {
        return nullptr;
    }
    // North-east goes first here, unlike in ZLVMapCoordinateBounds.
    return std::shared_ptr<ZLVMapViewBounds>(
        new ZLVMapViewBounds({bounds.northEast.latitude, bounds.northEast.longitude},
                             {bounds.southWest.latitude, bounds.southWest.longitude}));
}
