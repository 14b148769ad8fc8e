/*
 * Converts positions, headings and whole records between geographic and planar form. The record
 * conversions are built from the coordinate and heading conversions, so validity checks and unset
 * values are handled there and carry through. Bad coordinates do not abort a conversion: the
 * record is still produced, with an unset or invalid point in it.
 */
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/ZLVUnset.h"

#include <numbers>

#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVGeodesy.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVRawPosition.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/positioning/__ZLVFusionPosition.h"
#include "engine/positioning/__ZLVInternalBeaconData.h"
#include "engine/positioning/__ZLVInternalCalculatedLocation.h"
#include "engine/routing/__ZLVInternalPosition.h"

namespace __ZLVConversionHelper {

namespace {

// Shared guard of both coordinate conversions. It logs on every failing call, so converting many
// points against one bad reference gives one warning per point.
bool isReferenceValid(const __ZLVGeoPoint& reference) {
    if (reference.isValid()) {
        return true;
    }
    ZLV_LOG_WARNING("Conversion reference is invalid, will return invalid coordinates");
    return false;
}

} // namespace

__ZLVPoint toInternalCoordinates(const __ZLVGeoPoint& point, const __ZLVGeoPoint& reference) {
    if (!isReferenceValid(reference)) {
        return __ZLVPoint(ZLV::kUnsetReal, ZLV::kUnsetReal);
    }
    if (!point.isValid()) {
        ZLV_LOG_VERBOSE("Input geo-point is invalid, will return invalid coordinates");
        return __ZLVPoint(ZLV::kUnsetReal, ZLV::kUnsetReal);
    }
    // The reference goes first here, the reverse of this function's own parameters. Both have the
    // same type, so a swap would compile and measure the offset from the wrong end.
    return ZLV::geoToLocal(reference, point);
}

__ZLVGeoPoint toExternalCoordinates(const __ZLVPoint& point, const __ZLVGeoPoint& reference) {
    if (!isReferenceValid(reference)) {
        return __ZLVGeoPoint();
    }
    // One unset coordinate is enough to reject the point. Exact comparison works because the unset
    // value is a whole number that a double holds exactly.
    if (point.getX() == ZLV::kUnsetReal || point.getY() == ZLV::kUnsetReal) {
        ZLV_LOG_VERBOSE("Input point is invalid, will return invalid coordinates");
        return __ZLVGeoPoint();
    }
    return ZLV::localToGeo(reference, point);
}

// Compass north (0) becomes π/2 and compass east (π/2) becomes 0. Without the unset test, the
// marker would be normalized into an ordinary angle and could no longer be told from a real
// heading.
double toInternalHeading(double heading) {
    return heading == ZLV::kUnsetReal ? heading : ZLV::normalizeAngle(std::numbers::pi / 2 - heading);
}

// Subtracting from π/2 twice gives the start value back, up to a full turn. Results follow the
// engine's range, so west comes out as −π/2, not 3π/2.
double toExternalHeading(double heading) {
    return toInternalHeading(heading);
}

// A rotation is a difference between directions, so only its sense flips and the π/2 offset of
// headings does not apply: a clockwise π/2 becomes −π/2.
double toInternalRotation(double rotation) {
    return rotation == ZLV::kUnsetReal ? rotation : ZLV::normalizeAngle(-rotation);
}

__ZLVInternalPosition toInternalLocation(const __ZLVLocation& location, const __ZLVGeoPoint& reference) {
    // Level, site and building are carried over even when the coordinates come out unset, so
    // having these identifiers does not show that the position is usable.
    return __ZLVInternalPosition(toInternalCoordinates(location.getGeoPoint(), reference),
                                 location.getLevelIndex(), location.getSiteId(), location.getBuildingId());
}

__ZLVLocation toExternalLocation(const __ZLVInternalPosition& position, const __ZLVGeoPoint& reference) {
    return __ZLVLocation(toExternalCoordinates(position.getPoint(), reference), position.getLevelIndex(),
                         position.getSiteId(), position.getBuildingId());
}

__ZLVInternalCalculatedLocation toInternalCalculatedLocation(const __ZLVCalculatedLocation& location,
                                                             const __ZLVGeoPoint& reference) {
    return __ZLVInternalCalculatedLocation(
        toInternalLocation(location, reference), static_cast<int32_t>(location.getHeadingAccuracyClass()),
        location.getTimestamp(), location.getAccuracy(), toInternalHeading(location.getHeading()),
        location.getHeadingAccuracy());
}

__ZLVCalculatedLocation toExternalCalculatedLocation(const __ZLVRawPosition& position, int32_t type,
                                                     int32_t state, int32_t siteId, int32_t buildingId,
                                                     const __ZLVGeoPoint& reference) {
    const __ZLVLocation location(
        toExternalCoordinates(__ZLVPoint(position.getX(), position.getY()), reference), position.getLevel(),
        siteId, buildingId);
    // The casts check no range, so the caller must pass numbers that the two enumerations define.
    return __ZLVCalculatedLocation(location, static_cast<__ZLVCalculatedLocationType>(type),
                                   static_cast<__ZLVCalculatedLocationState>(state),
                                   __ZLVCalculatedLocation::Accuracy(position.getAccuracy()),
                                   __ZLVCalculatedLocation::Heading(ZLV::kUnsetReal),
                                   __ZLVCalculatedLocation::HeadingAccuracy(ZLV::kUnsetReal),
                                   __ZLVHeadingAccuracyClass::Low);
}

__ZLVCalculatedLocation toExternalCalculatedLocation(const __ZLVFusionPosition& position, int32_t type,
                                                     int32_t state, int32_t siteId, int32_t buildingId,
                                                     const __ZLVGeoPoint& reference) {
    const __ZLVLocation location(
        toExternalCoordinates(__ZLVPoint(position.getX(), position.getY()), reference), position.getLevel(),
        siteId, buildingId);
    // Both tests count: a position may report a valid heading while the value is still unset. The
    // one flag selects the heading and the class together, so High never accompanies an unset
    // heading.
    const bool hasHeading = position.getHeading() != ZLV::kUnsetReal && position.hasValidHeading();
    return __ZLVCalculatedLocation(
        location, static_cast<__ZLVCalculatedLocationType>(type),
        static_cast<__ZLVCalculatedLocationState>(state),
        __ZLVCalculatedLocation::Accuracy(position.getAccuracy()),
        __ZLVCalculatedLocation::Heading(hasHeading ? toExternalHeading(position.getHeading())
                                                    : ZLV::kUnsetReal),
        __ZLVCalculatedLocation::HeadingAccuracy(position.getHeadingAccuracy()),
        hasHeading ? __ZLVHeadingAccuracyClass::High : __ZLVHeadingAccuracyClass::Low);
}

__ZLVInternalBeaconData toInternalBeaconData(const __ZLVBeaconData& beacon, const __ZLVGeoPoint& reference,
                                             double distance) {
    // The distance is passed through as given, not computed from the reference. A beacon with an
    // invalid location is kept, with unset coordinates.
    return __ZLVInternalBeaconData(beacon, toInternalLocation(beacon.getLocation(), reference), distance);
}

} // namespace __ZLVConversionHelper
