#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "api/model/ZLVModelHash.h"

struct __ZLVGeofenceServiceEvent;
struct ZLVCircularRegion;
class ZLVGeoCircle;

// One crossing of a circular region that the platform's region monitoring reported, or one region the
// engine asks the platform side to monitor: a plain value between the engine (__ZLVGeofenceServiceEvent)
// and the platform. Immutable.
//
// Region identifiers: every region the library registers is named kRegionPrefix followed by the
// geofence identifier. A region is the library's own only when its identifier STARTS with the prefix;
// one that merely holds it further on belongs to someone else and keeps its whole identifier.
//
// Two events are equal when identifier, circle (centre and radius), type and timestamp are equal; the
// hash follows that equality.
class ZLVGeofenceServiceEvent {
public:
    static constexpr const char* kRegionPrefix = "zlv-geofence-";

    // `identifier` the engine identifier's text form; the circle a copy of the engine's; the type through
    // eventTypeFromMultiPlatformType.
    static std::shared_ptr<ZLVGeofenceServiceEvent>
    initWithGeofenceServiceEvent(const __ZLVGeofenceServiceEvent& event);
    // A crossing of `region` of `type` (0 entry, 1 exit; kept as given) happening now, in whole seconds.
    // The identifier is the region's without the prefix; a region of someone else keeps its own. Empty
    // without a region.
    static std::shared_ptr<ZLVGeofenceServiceEvent> initWithCircularRegion(const ZLVCircularRegion* region,
                                                                           int32_t type);

    // The engine value. An identifier that is not an identifier text gives the all-zero identifier (with
    // the engine's warning).
    __ZLVGeofenceServiceEvent cpp() const;
    // kRegionPrefix followed by the identifier: the name of the region for this event.
    std::string getZelvorGeofenceIdentifier() const;
    // Whether `text` names one of the library's own regions: it starts with kRegionPrefix.
    static bool isZelvorGeofenceIdentifier(const std::string& text);
    // Engine type to public type and back: 0 stays 0, every other value becomes 1.
    static int32_t eventTypeFromMultiPlatformType(int32_t type);
    static int32_t multiplatformEventTypeFromEventType(int32_t type);

    const std::string& identifier() const { return _identifier; }
    // The region's centre and radius (metres); never empty.
    std::shared_ptr<ZLVGeoCircle> geoCircle() const { return _geoCircle; }
    int32_t type() const { return _type; }
    // Seconds since 1970-01-01 00:00:00 UTC.
    int64_t timestamp() const { return _timestamp; }

    bool isEqual(const ZLVGeofenceServiceEvent& other) const;
    size_t hash() const;
    // "ZLVGeofenceServiceEvent: identifier (<identifier>) |geo circle (<circle>) | type (<type>) |
    // timestamp (<seconds>)".
    std::string description() const;

private:
    ZLVGeofenceServiceEvent(std::string identifier, std::shared_ptr<ZLVGeoCircle> geoCircle, int32_t type,
                            int64_t timestamp);

    const std::string _identifier;
    const std::shared_ptr<ZLVGeoCircle> _geoCircle;
    const int32_t _type;
    const int64_t _timestamp;
};

inline bool operator==(const ZLVGeofenceServiceEvent& first, const ZLVGeofenceServiceEvent& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVGeofenceServiceEvent);
