#pragma once

#include "platform/location/ZLVHeading.h"
#include "platform/location/ZLVLocationCoordinate2D.h"
#include "platform/location/ZLVLocationFix.h"

#include <optional>

// The user's place as a map shows it: the last location its location manager pushed and the last
// heading, when one came. A plain value.
struct ZLVMapUserLocation {
    ZLVLocationFix location;
    std::optional<ZLVHeading> heading;

    ZLVLocationCoordinate2D coordinate() const { return {location.latitude, location.longitude}; }
};
