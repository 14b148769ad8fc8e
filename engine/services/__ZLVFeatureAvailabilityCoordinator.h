#pragma once

#include <memory>

#include "engine/core/__ZLVAdvertiser.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinatorListener.h"

class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;

// The engine's record of what the device's native features allow (location, Bluetooth, permissions,
// augmented reality); tells its listeners when a feature's state changes. No queue of its own: its
// operations run on the caller's thread.
class __ZLVFeatureAvailabilityCoordinator
    : public __ZLVAdvertiser<__ZLVFeatureAvailabilityCoordinatorListener> {
public:
    __ZLVFeatureAvailabilityCoordinator(std::shared_ptr<__ZLVDataManager> dataManager,
                                        std::shared_ptr<__ZLVDataStorage> dataStorage,
                                        std::shared_ptr<__ZLVConfigurationManager> configurationManager);

private:
    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
};
