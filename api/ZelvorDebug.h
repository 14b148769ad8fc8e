#pragma once

#include <memory>

class ZLVConfigurationManagerInterface;
class ZLVCoreLocationCoordinator;
class ZLVDebugPositionSimulator;
class ZLVLocationDataSupplier;
class ZLVSensorDataSupplier;

// The library's simulation object for tests and demonstrations: feeds made-up satellite fixes, beacon
// sightings, region crossings, motion samples and calculated locations into the entry points real input
// uses.
class ZelvorDebug : public std::enable_shared_from_this<ZelvorDebug> {
public:
    static std::shared_ptr<ZelvorDebug>
    initWithLocationDataSupplier(std::shared_ptr<ZLVLocationDataSupplier> locationDataSupplier,
                                 std::shared_ptr<ZLVSensorDataSupplier> sensorDataSupplier,
                                 std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator,
                                 std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                                 std::shared_ptr<ZLVDebugPositionSimulator> positionSimulator);

    ZelvorDebug(const ZelvorDebug&) = delete;
    ZelvorDebug& operator=(const ZelvorDebug&) = delete;

private:
    ZelvorDebug(std::shared_ptr<ZLVLocationDataSupplier> locationDataSupplier,
                std::shared_ptr<ZLVSensorDataSupplier> sensorDataSupplier,
                std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator,
                std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                std::shared_ptr<ZLVDebugPositionSimulator> positionSimulator);

    const std::shared_ptr<ZLVLocationDataSupplier> _locationDataSupplier;
    const std::shared_ptr<ZLVSensorDataSupplier> _sensorDataSupplier;
    const std::shared_ptr<ZLVCoreLocationCoordinator> _coreLocationCoordinator;
    const std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;
    const std::shared_ptr<ZLVDebugPositionSimulator> _positionSimulator;
};
