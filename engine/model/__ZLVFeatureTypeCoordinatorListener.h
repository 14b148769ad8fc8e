#pragma once

// Listener of the feature type coordinator.
class __ZLVFeatureTypeCoordinatorListener {
public:
    virtual ~__ZLVFeatureTypeCoordinatorListener() = default;

    // The set of feature types has changed: a listener that cached answers asks again.
    virtual void onFeatureTypesChanged() = 0;
};
