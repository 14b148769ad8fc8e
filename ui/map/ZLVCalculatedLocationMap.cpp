#include "ui/map/ZLVCalculatedLocationMap.h"

#include "api/model/ZLVCalculatedLocation.h"

#include <numbers>

namespace {

// A turn in radians, from [-2π, 2π) into [0, 2π), then in degrees.
double degreesOfTurn(double radians) {
    if (radians < 0) {
        radians += 2 * std::numbers::pi;
    }
    return radians * 180 / std::numbers::pi;
}

} // namespace

ZLVHeading ZLVCalculatedLocationMap::mapHeading(const ZLVCalculatedLocation& location) {
    const double heading = location.isHeadingValid() ? degreesOfTurn(location.heading()) : -1;
    const double accuracy = location.headingAccuracy() >= 0 ? degreesOfTurn(location.headingAccuracy()) : -1;
    return {heading, heading, accuracy, location.timestamp()};
}
