#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "engine/backend/__ZLVNativeFeature.h"
#include "engine/backend/__ZLVNativeFeatureState.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinatorListener.h"

class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVNonVersionedRequests;

// The engine's record of what the device's native features allow (location, Bluetooth, permissions,
// augmented reality). Keeps the latest state per feature, persists it in the key-value store under
// "featureAvailability-" + the feature's text (so a state unchanged across a restart is neither
// announced nor uploaded again), tells its listeners of every change and, while the data-manager switch
// "isNativeFeatureAvailabilityUploadEnabled" is on, uploads every state known since construction.
//
// Concurrency: no queue of its own; both operations run on the caller's thread under one mutex for their
// whole duration. Listeners are notified through posted jobs, never under the mutex.
class __ZLVFeatureAvailabilityCoordinator
    : public __ZLVAdvertiser<__ZLVFeatureAvailabilityCoordinatorListener> {
public:
    __ZLVFeatureAvailabilityCoordinator(std::shared_ptr<__ZLVDataManager> dataManager,
                                        std::shared_ptr<__ZLVDataStorage> dataStorage,
                                        std::shared_ptr<__ZLVConfigurationManager> configurationManager);

    // Records a state reported by the platform side; a state equal to the current one changes nothing.
    virtual void setFeatureState(__ZLVNativeFeature feature, __ZLVNativeFeatureState state);
    // The latest state, read back from storage the first time; 0 when none is known.
    virtual __ZLVNativeFeatureState getFeatureState(__ZLVNativeFeature feature);

protected:
    // The request set the upload goes through: the data manager's; null (nothing uploaded) without one.
    // Virtual so that tests can reach a loopback backend without a whole data manager.
    virtual const __ZLVNonVersionedRequests* getNonVersionedRequests() const;

private:
    // Expect the mutex.
    __ZLVNativeFeatureState readFeatureState(__ZLVNativeFeature feature);
    void advertiseFeatureStateChanged(__ZLVNativeFeature feature, __ZLVNativeFeatureState state);

    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    // Guards _featureStates.
    std::mutex _mutex;
    // Every feature set or read back from storage since construction, ascending by feature value.
    std::map<__ZLVNativeFeature, __ZLVNativeFeatureState> _featureStates;
};
