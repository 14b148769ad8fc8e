#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVPoint.h"

// A position in local metres: a planar point about a reference geographic point that the position's owner
// chose, with the level index, site and building identifiers of the point (ZLV::kUnset when unset; nothing
// here checks them).
class __ZLVInternalPosition {
public:
    __ZLVInternalPosition(const __ZLVPoint& point, int32_t levelIndex, int32_t siteId, int32_t buildingId)
        : _point(point), _levelIndex(levelIndex), _siteId(siteId), _buildingId(buildingId) {}
    // `x` east and `y` north in metres.
    __ZLVInternalPosition(double x, double y, int32_t levelIndex, int32_t siteId, int32_t buildingId)
        : _point(x, y), _levelIndex(levelIndex), _siteId(siteId), _buildingId(buildingId) {}

    // The location's point in metres about `reference` (the invalid planar point when either is
    // invalid), with its level index, site and building.
    static __ZLVInternalPosition fromLocation(const __ZLVLocation& location, const __ZLVGeoPoint& reference) {
        return __ZLVConversionHelper::toInternalLocation(location, reference);
    }
    // The reverse of fromLocation about the same reference.
    __ZLVLocation toLocation(const __ZLVGeoPoint& reference) const {
        return __ZLVConversionHelper::toExternalLocation(*this, reference);
    }

    const __ZLVPoint& getPoint() const { return _point; }
    int32_t getLevelIndex() const { return _levelIndex; }
    int32_t getSiteId() const { return _siteId; }
    int32_t getBuildingId() const { return _buildingId; }
    double getX() const { return _point.getX(); }
    double getY() const { return _point.getY(); }

    // Planar distance in metres from this position's point; the level is ignored.
    double distanceTo(const __ZLVPoint& point) const { return _point.distanceTo(point); }

    // {__ZLVInternalPosition: point=(x,y), levelIndex=2, siteId=12, buildingId=3}
    std::string toString() const {
        std::ostringstream stream;
        ZLV::beginToString(stream, __PRETTY_FUNCTION__);
        ZLV::printField(stream, _point, "_point", true);
        ZLV::printField(stream, _levelIndex, "_levelIndex", true);
        ZLV::printField(stream, _siteId, "_siteId", true);
        ZLV::printField(stream, _buildingId, "_buildingId", false);
        stream << '}';
        return stream.str();
    }

private:
    __ZLVPoint _point; // metres east (x) and north (y) of the owner's reference point
    int32_t _levelIndex;
    int32_t _siteId;
    int32_t _buildingId;
};
