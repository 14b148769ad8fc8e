#pragma once

#include "engine/backend/__ZLVNativeFeature.h"
#include "engine/backend/__ZLVNativeFeatureState.h"

// Listener of the feature-availability coordinator: told when a native feature's state changes.
class __ZLVFeatureAvailabilityCoordinatorListener {
public:
    virtual ~__ZLVFeatureAvailabilityCoordinatorListener() = default;

    // The feature's new state (0 when it is no longer known), on the queue the listener registered with.
    virtual void onFeatureAvailabilityCoordinatorChangedFeatureState(__ZLVNativeFeature feature,
                                                                     __ZLVNativeFeatureState state) {
        (void)feature;
        (void)state;
    }
};
