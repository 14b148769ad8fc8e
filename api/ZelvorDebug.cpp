#include "api/ZelvorDebug.h"

#include <utility>

#include "api/ZLVDebugPositionSimulator.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVSensorDataSupplier.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"

std::shared_ptr<ZelvorDebug> ZelvorDebug::initWithLocationDataSupplier(
    std::shared_ptr<ZLVLocationDataSupplier> locationDataSupplier,
    std::shared_ptr<ZLVSensorDataSupplier> sensorDataSupplier,
    std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator,
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
    std::shared_ptr<ZLVDebugPositionSimulator> positionSimulator) {
    return std::shared_ptr<ZelvorDebug>(new ZelvorDebug(
        std::move(locationDataSupplier), std::move(sensorDataSupplier), std::move(coreLocationCoordinator),
        std::move(configurationManager), std::move(positionSimulator)));
}

ZelvorDebug::ZelvorDebug(std::shared_ptr<ZLVLocationDataSupplier> locationDataSupplier,
                         std::shared_ptr<ZLVSensorDataSupplier> sensorDataSupplier,
                         std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator,
                         std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                         std::shared_ptr<ZLVDebugPositionSimulator> positionSimulator)
    : _locationDataSupplier(std::move(locationDataSupplier)),
      _sensorDataSupplier(std::move(sensorDataSupplier)),
      _coreLocationCoordinator(std::move(coreLocationCoordinator)),
      _configurationManager(std::move(configurationManager)),
      _positionSimulator(std::move(positionSimulator)) {}
