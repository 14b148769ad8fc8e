#pragma once

// Listener of the feature-availability coordinator: told when a native feature's state changes.
class __ZLVFeatureAvailabilityCoordinatorListener {
public:
    virtual ~__ZLVFeatureAvailabilityCoordinatorListener() = default;
};
