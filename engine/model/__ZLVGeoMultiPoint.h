#pragma once

#include "engine/model/__ZLVGeoPointSequence.h"

// A set of geographic points. It has no inside.
class __ZLVGeoMultiPoint : public __ZLVGeoPointSequence {
public:
    __ZLVGeoMultiPoint();
    // A GeoJSON "MultiPoint" object or a bare array of its members' coordinates; throws __ZLVJsonDataError.
    explicit __ZLVGeoMultiPoint(const JsonValue& value);

    // Same number of members, pairwise equal in order.
    bool operator==(const __ZLVGeoMultiPoint& other) const { return hasSamePoints(other); }
};
