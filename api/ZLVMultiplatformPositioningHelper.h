#pragma once

#include <memory>

#include "api/ZLVPositioningTypes.h"
#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVPositioningServiceState.h"

class __ZLVBeaconData;
class __ZLVCalculatedLocation;
class __ZLVInternalBeaconData;
class __ZLVLocation;
class ZLVBeaconData;
class ZLVCalculatedLocation;
class ZLVDisplayBeacon;
class ZLVLocation;

// Between the engine's positioning records and the application's objects. Every model made here holds
// its own copy of the engine record, so later engine changes never reach an object the application
// holds. Pure functions: any thread, no state, no lock.
class ZLVMultiplatformPositioningHelper {
public:
    ZLVMultiplatformPositioningHelper() = delete;

    static std::shared_ptr<ZLVLocation> locationFromMultiplatformLocation(const __ZLVLocation& location);
    static std::shared_ptr<ZLVCalculatedLocation>
    calculatedLocationFromMultiplatformCalculatedLocation(const __ZLVCalculatedLocation& location);
    // A copy of the object's record, independent of the object.
    static __ZLVCalculatedLocation
    multiplatformCalculatedLocationFromCalculatedLocation(const ZLVCalculatedLocation& location);

    // 1 to 6 kept, anything else 0, both ways.
    static ZLVPositioningServiceState
    positioningServiceStateFromMultiplatformPositioningServiceState(__ZLVPositioningServiceState state);
    static __ZLVPositioningServiceState
    multiplatformPositioningServiceStateFromPositioningServiceState(ZLVPositioningServiceState state);

    // The beacon's level and local position; accuracy and distance both its estimated distance.
    static std::shared_ptr<ZLVDisplayBeacon>
    displayBeaconFromMultiplatformBeacon(const __ZLVInternalBeaconData& beacon);
    // Source 1 only for a location-services ranging result (else 0); decoded fields by their text (empty
    // for a field that is not a text); the UUID none when it does not parse.
    static std::shared_ptr<ZLVBeaconData>
    beaconDataFromMultiplatformBeaconData(const __ZLVBeaconData& beacon);

    // Seconds since the epoch to microseconds, truncated toward zero; and back.
    static __ZLVTime::TimePoint chronoTimestampFromUnixTimestamp(double seconds);
    static double unixTimestampFromChronoTimestamp(__ZLVTime::TimePoint timePoint);
};
