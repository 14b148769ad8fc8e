#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVPoint.h"

class __ZLVGeoPoint;
class __ZLVLocation;

// A position in local metres: a planar point about a reference geographic point that the position's owner
// chose (for routing: the site's centre), with the level index, site and building identifiers of the point
// (ZLV::kUnset when unset; nothing here checks them). A plain copyable value.
class __ZLVInternalPosition {
public:
    __ZLVInternalPosition(const __ZLVPoint& point, int32_t levelIndex, int32_t siteId, int32_t buildingId)
        : _point(point), _levelIndex(levelIndex), _siteId(siteId), _buildingId(buildingId) {}
    // x metres east, y metres north of the reference.
    __ZLVInternalPosition(double x, double y, int32_t levelIndex, int32_t siteId, int32_t buildingId)
        : __ZLVInternalPosition(__ZLVPoint(x, y), levelIndex, siteId, buildingId) {}

    // The location's point in metres about `reference` (the unset point when either is not a valid
    // geographic point), with its level, site and building.
    static __ZLVInternalPosition fromLocation(const __ZLVLocation& location, const __ZLVGeoPoint& reference);
    // The reverse: a location about `reference`; its cached site, building and level stay empty.
    __ZLVLocation toLocation(const __ZLVGeoPoint& reference) const;

    const __ZLVPoint& getPoint() const { return _point; }
    double getX() const { return _point.getX(); }
    double getY() const { return _point.getY(); }
    int32_t getLevelIndex() const { return _levelIndex; }
    int32_t getSiteId() const { return _siteId; }
    int32_t getBuildingId() const { return _buildingId; }

    // Planar distance in metres from this position's point; the level is ignored.
    double distanceTo(const __ZLVPoint& point) const { return _point.distanceTo(point); }

    // Exactly equal x and y, level index, site and building identifiers.
    bool operator==(const __ZLVInternalPosition& other) const {
        return _point == other._point && _levelIndex == other._levelIndex && _siteId == other._siteId &&
               _buildingId == other._buildingId;
    }

    // {__ZLVInternalPosition: point=(x,y), levelIndex=1, siteId=2, buildingId=3}
    std::string toString() const;

private:
    __ZLVPoint _point; // metres east (x) and north (y) of the owner's reference point
    int32_t _levelIndex;
    int32_t _siteId;
    int32_t _buildingId;
};
