#pragma once

#include <atomic>

#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"

// A feature-availability coordinator without collaborators whose AR-support state the test sets; every
// other feature reads as the default state. Readers may be on any thread.
class FixedFeatureAvailability : public __ZLVFeatureAvailabilityCoordinator {
public:
    explicit FixedFeatureAvailability(__ZLVNativeFeatureState state)
        : __ZLVFeatureAvailabilityCoordinator(nullptr, nullptr, nullptr), _state(state) {}
    void set(__ZLVNativeFeatureState state) { _state.store(state); }
    __ZLVNativeFeatureState getFeatureState(__ZLVNativeFeature feature) override {
        return feature == __ZLVNativeFeature::ARSupport ? _state.load() : __ZLVNativeFeatureState{};
    }

private:
    std::atomic<__ZLVNativeFeatureState> _state;
};
