/*
 * Carries geofence crossings between the engine's record and the platform's circular regions. Both
 * factories reduce their source to the same four values, and cpp() builds an engine record from
 * them again. The region prefix exists only on the platform side: it is stripped on the way in and
 * added when a region name is asked for, so the stored identifier can go to the engine's parser.
 */
#include "api/model/ZLVGeofenceServiceEvent.h"

#include <functional>
#include <utility>

#include "api/categories/ZLVDateZelvor.h"
#include "api/model/ZLVCoordinate.h"
#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVModelText.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"
#include "platform/location/ZLVCircularRegion.h"

namespace {

// Builds a fresh engine circle for each event, so the event shares no circle with its source. The
// pointer handed on is never empty, and the other methods use _geoCircle without a check.
std::shared_ptr<ZLVGeoCircle> serviceEventCircle(const __ZLVGeoPoint& centre, double radius) {
    return ZLVGeoCircle::initWithGeoCircle(std::make_shared<__ZLVGeoCircle>(centre, radius));
}

} // namespace

ZLVGeofenceServiceEvent::ZLVGeofenceServiceEvent(std::string identifier,
                                                 std::shared_ptr<ZLVGeoCircle> geoCircle, int32_t type,
                                                 int64_t timestamp)
    : _identifier(std::move(identifier)), _geoCircle(std::move(geoCircle)), _type(type),
      _timestamp(timestamp) {}

std::shared_ptr<ZLVGeofenceServiceEvent>
ZLVGeofenceServiceEvent::initWithGeofenceServiceEvent(const __ZLVGeofenceServiceEvent& event) {
    return std::shared_ptr<ZLVGeofenceServiceEvent>(new ZLVGeofenceServiceEvent(
        event.identifier.toString(),
        serviceEventCircle(event.geoCircle.getCenter(), event.geoCircle.getRadius()),
        eventTypeFromMultiPlatformType(static_cast<int32_t>(event.type)), event.timestamp));
}

std::shared_ptr<ZLVGeofenceServiceEvent>
ZLVGeofenceServiceEvent::initWithCircularRegion(const ZLVCircularRegion* region, int32_t type) {
    if (!region) {
        return nullptr;
    }
    // A copy, because the prefix is cut off in place and the region is const.
    std::string identifier = region->identifier;
    if (isZelvorGeofenceIdentifier(identifier)) {
        // Removes the 13 characters of the prefix: "zlv-geofence-ab" becomes "ab". The test above
        // must come first, or a foreign name would lose its first 13 characters.
        identifier.erase(0, std::string(kRegionPrefix).size());
    }
    return std::shared_ptr<ZLVGeofenceServiceEvent>(new ZLVGeofenceServiceEvent(
        std::move(identifier),
        serviceEventCircle(__ZLVGeoPoint(region->latitude, region->longitude), region->radius), type,
        static_cast<int64_t>(ZLVDateZelvor::epochTimestampInSeconds())));
}

__ZLVGeofenceServiceEvent ZLVGeofenceServiceEvent::cpp() const {
    __ZLVGeofenceServiceEvent event;
    event.identifier = __ZLVUuid::fromString(_identifier);
    // A type that initWithCircularRegion kept as given is narrowed here: 0 stays 0, while 1 or 7
    // reaches the engine as 1.
    event.type = static_cast<__ZLVGeofenceEventType>(multiplatformEventTypeFromEventType(_type));
    event.geoCircle = __ZLVGeoCircle(_geoCircle->center()->coordinate().toGeoPoint(), _geoCircle->radius());
    event.timestamp = _timestamp;
    return event;
}

std::string ZLVGeofenceServiceEvent::getZelvorGeofenceIdentifier() const {
    return kRegionPrefix + _identifier;
}

bool ZLVGeofenceServiceEvent::isZelvorGeofenceIdentifier(const std::string& text) {
    return text.starts_with(kRegionPrefix);
}

int32_t ZLVGeofenceServiceEvent::eventTypeFromMultiPlatformType(int32_t type) {
    return type == 0 ? 0 : 1;
}

int32_t ZLVGeofenceServiceEvent::multiplatformEventTypeFromEventType(int32_t type) {
    return type == 0 ? 0 : 1;
}

bool ZLVGeofenceServiceEvent::isEqual(const ZLVGeofenceServiceEvent& other) const {
    // Timestamps take part, so two reports of the same crossing made in different seconds are
    // unequal.
    return _identifier == other._identifier && _geoCircle->isEqual(*other._geoCircle) &&
           _type == other._type && _timestamp == other._timestamp;
}

size_t ZLVGeofenceServiceEvent::hash() const {
    // Covers the same four fields as isEqual; a field added here but not there could give equal
    // events different hashes.
    return std::hash<std::string>()(_identifier) ^ _geoCircle->hash() ^ std::hash<int32_t>()(_type) ^
           std::hash<int64_t>()(_timestamp);
}

std::string ZLVGeofenceServiceEvent::description() const {
    return ZLVModelText::format("ZLVGeofenceServiceEvent: identifier (%s) |geo circle (%s) | type (%d) | "
                                "timestamp (%lld)",
                                _identifier.c_str(), _geoCircle->description().c_str(), _type,
                                static_cast<long long>(_timestamp));
}
