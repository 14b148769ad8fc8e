#pragma once

#include "platform/map/ZLVMapLocationManager.h"

#include <cstdint>

// The location manager the map view hands to its map in place of one over the platform's location
// services: it never starts anything and never asks for a permission. It only keeps the map as its
// (weakly held) delegate, through which the map view pushes the library's own indoor positions and
// headings, so the map's user location is the library's. Main thread only.
class ZLVMapBoxLocationManager : public ZLVMapLocationManager {
public:
    // The platform's "not determined" authorisation, always.
    int32_t authorizationStatus() const override { return 0; }
    // The platform's "unknown" device orientation, always; setting one is ignored.
    int32_t headingOrientation() const override { return 0; }
    void setHeadingOrientation(int32_t orientation) override { (void)orientation; }
    void requestAlwaysAuthorization() override {}
    void requestWhenInUseAuthorization() override {}
    void startUpdatingLocation() override {}
    void stopUpdatingLocation() override {}
    void startUpdatingHeading() override {}
    void stopUpdatingHeading() override {}
    void dismissHeadingCalibrationDisplay() override {}
};
