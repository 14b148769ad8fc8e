#pragma once

#include "platform/location/ZLVHeading.h"
#include "platform/location/ZLVLocationCoordinate2D.h"
#include "platform/location/ZLVLocationFix.h"
#include "platform/map/ZLVMapPointAnnotation.h"

#include <optional>

class ZLVBaseMapView;

// The user's place on a map, as the annotation the map shows for it while its showsUserLocation is on:
// the last location and heading its location manager pushed (none before the first). Without a
// location the coordinate is the platform's invalid one (-180, -180). Only the map changes it.
class ZLVMapUserLocation : public ZLVMapPointAnnotation {
public:
    ZLVLocationCoordinate2D coordinate() const override {
        return _location ? ZLVLocationCoordinate2D{_location->latitude, _location->longitude}
                         : ZLVLocationCoordinate2D{-180, -180};
    }
    const std::optional<ZLVLocationFix>& location() const { return _location; }
    const std::optional<ZLVHeading>& heading() const { return _heading; }

private:
    friend class ZLVBaseMapView;

    std::optional<ZLVLocationFix> _location;
    std::optional<ZLVHeading> _heading;
};
