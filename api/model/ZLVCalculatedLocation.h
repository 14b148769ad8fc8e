#pragma once

#include <cstdint>
#include <memory>

#include "api/model/ZLVLocation.h"

class __ZLVCalculatedLocation;

// Which source produced a calculated location; the numbers are the engine's.
enum ZLVCalculatedLocationType : uint64_t {
    ZLVCalculatedLocationTypeNone = 0,           // no positioning source; any value the engine does not know
    ZLVCalculatedLocationTypeSatellite = 1,      // a valid satellite fix
    ZLVCalculatedLocationTypeLeavingBeacons = 2, // left the beacon coverage, beacons still heard, a valid fix
    ZLVCalculatedLocationTypeBeacons = 3,        // the beacons
};

// How fresh a calculated location is; the numbers are the engine's.
enum ZLVCalculatedLocationState : uint64_t {
    ZLVCalculatedLocationStateLost = 0, // also any value the engine does not know
    ZLVCalculatedLocationStateFading = 1,
    ZLVCalculatedLocationStateCurrent = 2,
    ZLVCalculatedLocationStateUndetermined = 3,
};

// Whether the heading carries an estimated accuracy.
enum ZLVHeadingAccuracyClass : uint64_t {
    ZLVHeadingAccuracyClassNone = 0,
    ZLVHeadingAccuracyClassEstimated = 1,
};

// A position the positioning engine computed: a location with its source, freshness, accuracy (metres),
// heading and heading accuracy (radians, as the engine gives them) and the time it was made. Equality,
// hash and text form are the location's: the added values take no part.
class ZLVCalculatedLocation : public ZLVLocation {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVCalculatedLocation>
    initWithCalculatedLocation(const std::shared_ptr<__ZLVCalculatedLocation>& location);
    // A new record stamped now. The coordinate is not checked (isGeoValid tells). The level index, the
    // building's and the site's identifiers are read through `level`, its building and that building's
    // site; each is ZLV::kUnset where that object is missing, so a location made without a level is not
    // valid indoors. The record holds no level, building or site objects. Unknown types and states
    // become 0; any heading accuracy class but 1 becomes 0.
    static std::shared_ptr<ZLVCalculatedLocation>
    initWithCoordinate(const ZLVCoordinate& coordinate, const std::shared_ptr<ZLVLevel>& level,
                       ZLVCalculatedLocationType type, ZLVCalculatedLocationState state, double accuracy,
                       double heading, double headingAccuracy, ZLVHeadingAccuracyClass headingAccuracyClass);
    // The engine's default calculated location, stamped now: nothing set, type 0, state 3, class 0.
    static std::shared_ptr<ZLVCalculatedLocation> invalidLocation();

    std::shared_ptr<__ZLVCalculatedLocation> cppCalculatedLocation() const { return _calculatedLocation; }
    ZLVCalculatedLocationType type() const;
    ZLVCalculatedLocationState state() const;
    double accuracy() const;        // metres; ZLV::kUnsetReal when unset
    double heading() const;         // radians; ZLV::kUnsetReal when unset
    double headingAccuracy() const; // radians
    ZLVHeadingAccuracyClass headingAccuracyClass() const;
    bool isHeadingValid() const;
    // Seconds since the Unix epoch.
    double timestamp() const;
    // A calculated view of the same record.
    std::shared_ptr<ZLVLocation> location() const override;

    // The engine's number of a public type or state: 1, 2 and 3 kept, anything else 0.
    static int32_t cppTypeFromNativeType(ZLVCalculatedLocationType type);
    static int32_t cppStateFromNativeState(ZLVCalculatedLocationState state);

private:
    explicit ZLVCalculatedLocation(const std::shared_ptr<__ZLVCalculatedLocation>& location);

    const std::shared_ptr<__ZLVCalculatedLocation> _calculatedLocation;
};

ZLV_MODEL_HASH(ZLVCalculatedLocation);
