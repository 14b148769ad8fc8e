#pragma once

// What hears the compass headings of the location-services coordinator.
class ZLVCompassHeadingListener {
public:
    virtual ~ZLVCompassHeadingListener() = default;

    // `heading`: magnetic compass heading (radians) in (-pi, pi].
    virtual void onCoreLocationDidUpdateCompassHeading(float heading) = 0;
};
