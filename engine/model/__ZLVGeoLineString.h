#pragma once

#include <vector>

#include "engine/model/__ZLVGeoPointSequence.h"

// An open line of geographic points, in order; may be empty. It has no inside.
class __ZLVGeoLineString : public __ZLVGeoPointSequence {
public:
    __ZLVGeoLineString();
    explicit __ZLVGeoLineString(const std::vector<__ZLVGeoPoint>& points);
    // A GeoJSON "LineString" object or a bare array of positions; throws __ZLVJsonDataError.
    explicit __ZLVGeoLineString(const JsonValue& value);

    // Same number of points, pairwise equal in order.
    bool operator==(const __ZLVGeoLineString& other) const { return hasSamePoints(other); }
};
