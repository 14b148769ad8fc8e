#pragma once

#include <vector>

#include "engine/core/__ZLVTransform2D.h"
#include "engine/input/__ZLVRawPosition.h"
#include "engine/positioning/__ZLVInternalBeaconData.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"

// A position-manager listener that also sees the intermediate results. The manager sends these only to
// registered listeners of this type. Every callback has an empty default body.
class __ZLVPositionManagerDebugListener : public __ZLVPositionManagerListener {
public:
    // A raw position as a calculated location (type: the indoor/outdoor state, state Active); sent right
    // after onPositionManagerCalculatedRawPosition with the same position.
    virtual void onPositionManagerCalculatedRawLocation(const __ZLVCalculatedLocation& location) {
        (void)location;
    }
    virtual void onPositionManagerCalculatedRawPosition(const __ZLVRawPosition& position) { (void)position; }
    // The beacons the raw position engine used for its last position.
    virtual void onPositionManagerChosenBeacons(const std::vector<__ZLVInternalBeaconData>& beacons) {
        (void)beacons;
    }
    virtual void onPositionManagerUpdatedFusionState(const __ZLVTransform2D& transform) { (void)transform; }
    // The location as corrected by the augmented-reality coordinator.
    virtual void onPositionManagerCalculatedARLocation(const __ZLVCalculatedLocation& location) {
        (void)location;
    }
    // The location as it was handed to the augmented-reality coordinator.
    virtual void onPositionManagerCalculatedFusionLocation(const __ZLVCalculatedLocation& location) {
        (void)location;
    }
};
