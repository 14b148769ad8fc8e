#pragma once

#include <string>

#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVGeoPolygon.h"

// A content feature whose polygon is an area that cannot be walked through. Stored as a plain feature
// (type code 62, the feature's record): an obstacle adds nothing of its own.
class __ZLVObstacle : public __ZLVFeature {
public:
    // The empty record that is read into.
    __ZLVObstacle() = default;
    // Reads the feature (throws __ZLVJsonDataError as it does); a geometry other than a polygon (a
    // multipolygon included) throws __ZLVJsonDataError "Obstacle should have Polygon geometry".
    explicit __ZLVObstacle(const JsonValue& value);

    // A copy of the polygon; an empty polygon when the geometry is missing or not a polygon.
    __ZLVGeoPolygon getPolygon() const;

    // {__ZLVObstacle:  / <feature text>}
    std::string toString() const override;
};
