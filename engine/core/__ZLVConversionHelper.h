#pragma once

#include "engine/core/ZLVUnset.h"

#include <cstdint>
#include <vector>

class __ZLVGeoPoint;
class __ZLVPoint;
class __ZLVLocation;
class __ZLVInternalPosition;
class __ZLVBeaconData;
class __ZLVCalculatedLocation;
class __ZLVInternalBeaconData;
class __ZLVInternalCalculatedLocation;
class __ZLVFusionPosition;
class __ZLVRawPosition;

// Turns geographic records into the engine's planar records about a reference point and back, and
// geographic headings into engine angles. Stateless; any thread.
//
// Planar frame: x east, y north in metres about the reference (see ZLV::geoToLocal). Angles: an engine
// heading is in radians counter-clockwise from east in (−π, π]; a geographic heading in radians clockwise
// from north. The unset value ZLV::kUnset passes through the heading conversions unchanged.
namespace __ZLVConversionHelper {

// (ZLV::kUnset, ZLV::kUnset) when the reference or the point is not a valid geographic point (the reference
// is tested first, and only its warning is logged when both are invalid).
__ZLVPoint toInternalCoordinates(const __ZLVGeoPoint& point, const __ZLVGeoPoint& reference);
// The invalid geographic point when the reference is invalid or x or y is exactly ZLV::kUnset (NaN is not
// caught).
__ZLVGeoPoint toExternalCoordinates(const __ZLVPoint& point, const __ZLVGeoPoint& reference);

// Radians. The one formula normalizeAngle(π/2 − h) converts both ways.
double toInternalHeading(double heading);
double toExternalHeading(double heading);
// Radians: normalizeAngle(−a).
double toInternalRotation(double rotation);

__ZLVInternalPosition toInternalLocation(const __ZLVLocation& location, const __ZLVGeoPoint& reference);
// The new location's cached site, building and level stay empty.
__ZLVLocation toExternalLocation(const __ZLVInternalPosition& position, const __ZLVGeoPoint& reference);

// The position as toInternalLocation gives it; the heading as toInternalHeading (ZLV::kUnsetReal stays);
// accuracy, heading accuracy, its class and the timestamp copied.
__ZLVInternalCalculatedLocation toInternalCalculatedLocation(const __ZLVCalculatedLocation& location,
                                                             const __ZLVGeoPoint& reference);
// A calculated location at the geographic point of the raw x and y, with the raw level, the given
// identifiers, type and state, the raw accuracy, heading and heading accuracy unset and class Low.
// `type` and `state` are the calculated location's numbers. Stamped now, not with the raw time.
__ZLVCalculatedLocation toExternalCalculatedLocation(const __ZLVRawPosition& position, int32_t type,
                                                     int32_t state, int32_t siteId, int32_t buildingId,
                                                     const __ZLVGeoPoint& reference);
// As above from a fused position. When its heading is set and the position says it is valid, the heading
// becomes a compass heading (toExternalHeading) with class High; otherwise it is unset with class Low.
// Accuracy and heading accuracy are copied in both cases.
__ZLVCalculatedLocation toExternalCalculatedLocation(const __ZLVFusionPosition& position, int32_t type,
                                                     int32_t state, int32_t siteId, int32_t buildingId,
                                                     const __ZLVGeoPoint& reference);
// The beacon's raw reading at its decoded location's internal position, with `distance` in metres and
// weight 1.0.
__ZLVInternalBeaconData toInternalBeaconData(const __ZLVBeaconData& beacon, const __ZLVGeoPoint& reference,
                                             double distance);

} // namespace __ZLVConversionHelper
