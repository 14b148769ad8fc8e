#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"

#include <utility>

__ZLVFeatureAvailabilityCoordinator::__ZLVFeatureAvailabilityCoordinator(
    std::shared_ptr<__ZLVDataManager> dataManager, std::shared_ptr<__ZLVDataStorage> dataStorage,
    std::shared_ptr<__ZLVConfigurationManager> configurationManager)
    : _dataManager(std::move(dataManager)), _dataStorage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)) {}
