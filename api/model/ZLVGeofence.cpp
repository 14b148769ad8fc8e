/*
 * Presents an engine geofence as a feature with a title and an enclosing circle. The constructor
 * gives the same record to the feature base, which serves the identifier, and keeps it typed here
 * for the rest. Position, radius, equality and hash rest on the enclosing circle, while
 * containment asks the real geometry.
 */
#include "api/model/ZLVGeofence.h"

#include <functional>

#include "api/model/ZLVModelText.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeometry.h"
#include "engine/services/__ZLVGeofence.h"

ZLVGeofence::ZLVGeofence(const std::shared_ptr<__ZLVGeofence>& geofence)
    : ZLVFeature(geofence), _geofence(geofence) {}

std::shared_ptr<ZLVGeofence> ZLVGeofence::initWithGeofence(const std::shared_ptr<__ZLVGeofence>& geofence) {
    if (!geofence) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeofence>(new ZLVGeofence(geofence));
}

std::string ZLVGeofence::title() const {
    return _geofence->getTitle();
}

ZLVCoordinate ZLVGeofence::coordinate() const {
    return ZLVCoordinate::fromGeoPoint(_geofence->getGeoCircle().getCenter());
}

double ZLVGeofence::radius() const {
    return _geofence->getGeoCircle().getRadius();
}

int32_t ZLVGeofence::type() const {
    // Every engine type other than the global one is reported as level, so level is also the
    // fallback.
    return _geofence->getType() == __ZLVGeofence::kGlobalGeofence ? ZLVGeofenceTypeGlobal
                                                                  : ZLVGeofenceTypeLevel;
}

bool ZLVGeofence::containsCoordinate(const ZLVCoordinate& coordinate) const {
    const auto geometry = _geofence->getGeometry();
    // The result can disagree with radius(): for a square reaching 10 m from its centre to each
    // side, the enclosing radius is about 14.1 m, yet a coordinate 12 m due east of the centre is
    // outside.
    return geometry && geometry->contains(coordinate.toGeoPoint());
}

bool ZLVGeofence::isEqual(const ZLVLocationAware& other) const {
    // The cast gives null for a location-aware object that is not a geofence, so a plain feature
    // with the same identifier is unequal.
    const auto* theirs = dynamic_cast<const ZLVGeofence*>(&other);
    if (!theirs) {
        return false;
    }
    // One circle each: it is computed (or read from the record's cache) once per side.
    const __ZLVGeoCircle mine = _geofence->getGeoCircle();
    const __ZLVGeoCircle their = theirs->_geofence->getGeoCircle();
    // The geometry itself is not compared: a polygon and a circle with the same enclosing circle
    // are equal when identifier and title agree.
    return identifier() == theirs->identifier() && title() == theirs->title() &&
           ZLVCoordinate::fromGeoPoint(mine.getCenter()) == ZLVCoordinate::fromGeoPoint(their.getCenter()) &&
           mine.getRadius() == their.getRadius();
}

size_t ZLVGeofence::hash() const {
    const std::hash<std::string> hashText;
    const std::hash<double> hashNumber;
    const __ZLVGeoCircle circle = _geofence->getGeoCircle();
    const ZLVCoordinate centre = ZLVCoordinate::fromGeoPoint(circle.getCenter());
    // Combines exactly the values isEqual() compares. Adding another, such as the type, could give
    // equal geofences different hashes and break lookups in hashed containers; a value added there
    // may be left out here.
    return hashText(identifier()) ^ hashText(title()) ^ hashNumber(centre.latitude) ^
           hashNumber(centre.longitude) ^ hashNumber(circle.getRadius());
}

std::string ZLVGeofence::description() const {
    // The temporary strings live until the full expression ends, so the c_str() pointers stay
    // valid throughout the format call.
    return ZLVModelText::format("ZLVGeofence: identifier (%s) |title (%s)", identifier().c_str(),
                                title().c_str());
}
