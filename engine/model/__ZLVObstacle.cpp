/*
 * Accepts a feature as an obstacle only when its geometry is a polygon, checked once at
 * construction.
 */
#include "engine/model/__ZLVObstacle.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/__ZLVLogger.h"

__ZLVObstacle::__ZLVObstacle(const JsonValue& value) : __ZLVFeature(value) {
    // The cast also gives null for a missing geometry, which is refused likewise.
    if (!std::dynamic_pointer_cast<__ZLVGeoPolygon>(getGeometry())) {
        ZLV_LOG_WARNING("Obstacle should have Polygon geometry");
        throw __ZLVJsonDataError("Obstacle should have Polygon geometry");
    }
}

__ZLVGeoPolygon __ZLVObstacle::getPolygon() const {
    const auto polygon = std::dynamic_pointer_cast<__ZLVGeoPolygon>(getGeometry());
    // Reachable for a default-constructed obstacle, which skipped that check.
    return polygon ? *polygon : __ZLVGeoPolygon();
}

std::string __ZLVObstacle::toString() const {
    return "{__ZLVObstacle:  / " + __ZLVFeature::toString() + "}";
}
