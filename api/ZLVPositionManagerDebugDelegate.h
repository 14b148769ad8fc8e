#pragma once

#include <memory>
#include <vector>

#include "api/ZLVPositionManagerDelegate.h"

class ZLVDisplayBeacon;
class ZLVLocation;

// A position delegate that also watches the stages of positioning, for debug tools: the raw position,
// the beacons chosen for it, and the location before and after the augmented-reality correction. Only a
// delegate of this type is given them; for any other nothing of them is built. Every operation is
// optional and answers to respondsTo like the others.
class ZLVPositionManagerDebugDelegate : public ZLVPositionManagerDelegate {
public:
    // The raw position engine's position; once per raw position.
    virtual void onPositionManagerCalculatedRawLocation(const std::shared_ptr<ZLVLocation>& location) {
        (void)location;
    }
    // The beacons chosen for the last raw position, in the engine's order; an empty list is given too.
    virtual void
    onPositionManagerChosenBeacons(const std::vector<std::shared_ptr<ZLVDisplayBeacon>>& beacons) {
        (void)beacons;
    }
    // The location as the augmented-reality coordinator corrected it.
    virtual void
    onPositionManagerCalculatedARLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) {
        (void)location;
    }
    // The location as it was handed to the augmented-reality coordinator.
    virtual void
    onPositionManagerCalculatedFusionLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) {
        (void)location;
    }
};
