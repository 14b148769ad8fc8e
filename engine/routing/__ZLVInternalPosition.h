#pragma once

#include <cstdint>

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVPoint.h"

// A position in local metres: a planar point about a reference geographic point that the position's owner
// chose, with the level index, site and building identifiers of the point (ZLV::kUnset when unset; nothing
// here checks them).
class __ZLVInternalPosition {
public:
    __ZLVInternalPosition(const __ZLVPoint& point, int32_t levelIndex, int32_t siteId, int32_t buildingId)
        : _point(point), _levelIndex(levelIndex), _siteId(siteId), _buildingId(buildingId) {}

    const __ZLVPoint& getPoint() const { return _point; }
    int32_t getLevelIndex() const { return _levelIndex; }
    int32_t getSiteId() const { return _siteId; }
    int32_t getBuildingId() const { return _buildingId; }

private:
    __ZLVPoint _point; // metres east (x) and north (y) of the owner's reference point
    int32_t _levelIndex;
    int32_t _siteId;
    int32_t _buildingId;
};
