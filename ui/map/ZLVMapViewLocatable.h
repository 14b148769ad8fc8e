#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"
#include "ui/map/ZLVMapViewLevel.h"

#include <optional>

// Anything with a place that can be put on the map: a coordinate (WGS84 degrees) and the level it
// stands on, absent for every level.
class ZLVMapViewLocatable {
public:
    virtual ~ZLVMapViewLocatable() = default;
    virtual ZLVLocationCoordinate2D coordinate() const = 0;
    virtual std::optional<ZLVMapViewLevel> mapLevel() const = 0;
};
