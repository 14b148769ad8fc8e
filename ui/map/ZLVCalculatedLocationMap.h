#pragma once

#include "platform/location/ZLVHeading.h"

class ZLVCalculatedLocation;

// What the map adds to a calculated location: the heading record the map's user-location machinery
// takes (ZLVHeading, degrees), since the map accepts headings only in that type. Keeps no state.
class ZLVCalculatedLocationMap {
public:
    // True and magnetic heading: the location's heading (radians) in degrees in [0, 360) when it is
    // valid, else -1; heading accuracy in degrees when it is 0 or more, else -1; the location's timestamp.
    // -1 is the platform's mark of an unknown value, which the user-location views test for.
    static ZLVHeading mapHeading(const ZLVCalculatedLocation& location);

    ZLVCalculatedLocationMap() = delete;
};
