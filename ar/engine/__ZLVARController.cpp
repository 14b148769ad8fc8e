#include "ar/engine/__ZLVARController.h"

#include <utility>

__ZLVARController::__ZLVARController(
    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
    std::shared_ptr<__ZLVPositionManager> positionManager,
    std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> featureAvailabilityCoordinator)
    : __ZLVManagerBase("ARController"), _configurationManager(std::move(configurationManager)),
      _positionManager(std::move(positionManager)),
      _featureAvailabilityCoordinator(std::move(featureAvailabilityCoordinator)) {}

__ZLVARController::~__ZLVARController() {
    stopQueue();
}
