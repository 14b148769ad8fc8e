#pragma once

#include <memory>

#include "ar/engine/__ZLVARControllerListener.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/routing/__ZLVPathManagerListener.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinatorListener.h"

class __ZLVConfigurationManager;
class __ZLVFeatureAvailabilityCoordinator;
class __ZLVPositionManager;

// The engine side of augmented-reality navigation: follows the path manager, the position manager and
// the feature-availability coordinator (each calls it on the controller queue, "ARControllerQueue") and
// tells its listeners of augmented-reality paths and positions.
class __ZLVARController : public __ZLVManagerBase<__ZLVARController, __ZLVARControllerListener>,
                          public __ZLVPathManagerListener,
                          public __ZLVPositionManagerListener,
                          public __ZLVFeatureAvailabilityCoordinatorListener {
public:
    __ZLVARController(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                      std::shared_ptr<__ZLVPositionManager> positionManager,
                      std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> featureAvailabilityCoordinator);
    ~__ZLVARController() override;

private:
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVPositionManager> _positionManager;
    std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> _featureAvailabilityCoordinator;
};
