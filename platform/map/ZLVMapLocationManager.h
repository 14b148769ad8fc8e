#pragma once

#include "platform/location/ZLVHeading.h"
#include "platform/location/ZLVLocationFix.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZLVMapLocationManager;

// What a map's location manager pushes to its delegate (the map view it is handed to). Empty defaults.
class ZLVMapLocationManagerDelegate {
public:
    virtual ~ZLVMapLocationManagerDelegate() = default;
    // New locations, oldest first.
    virtual void locationManagerDidUpdateLocations(ZLVMapLocationManager& manager,
                                                   const std::vector<ZLVLocationFix>& locations) {
        (void)manager;
        (void)locations;
    }
    virtual void locationManagerDidUpdateHeading(ZLVMapLocationManager& manager, const ZLVHeading& heading) {
        (void)manager;
        (void)heading;
    }
};

// Where a map view gets the user's location from: an application hands it one of its own (the library's
// pushes its indoor positions), so the map never starts the platform's location services itself. The
// map view makes itself the delegate when given the manager and calls the start and stop operations as
// it shows or hides the user's location.
//
// The delegate is held weakly. Main thread only.
class ZLVMapLocationManager {
public:
    virtual ~ZLVMapLocationManager() = default;

    std::shared_ptr<ZLVMapLocationManagerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<ZLVMapLocationManagerDelegate>& delegate) { _delegate = delegate; }

    // The platform's location authorisation value (0: not determined).
    virtual int32_t authorizationStatus() const = 0;
    // The platform's device orientation value used for headings (0: unknown).
    virtual int32_t headingOrientation() const = 0;
    virtual void setHeadingOrientation(int32_t orientation) = 0;
    virtual void requestAlwaysAuthorization() = 0;
    virtual void requestWhenInUseAuthorization() = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;
    virtual void startUpdatingHeading() = 0;
    virtual void stopUpdatingHeading() = 0;
    virtual void dismissHeadingCalibrationDisplay() = 0;

private:
    std::weak_ptr<ZLVMapLocationManagerDelegate> _delegate;
};
