#pragma once

#include <memory>

#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/services/__ZLVMaintenanceManagerListener.h"

class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVLocationDataSupplier;
class __ZLVPositionManager;

// Collects the statuses of the beacons the device sees and uploads them to the backend.
//
// Concurrency: its state is touched only by jobs on the manager queue ("MaintenanceManagerQueue").
class __ZLVMaintenanceManager
    : public __ZLVPeriodicManagerBase<__ZLVMaintenanceManager, __ZLVMaintenanceManagerListener> {
public:
    __ZLVMaintenanceManager(std::shared_ptr<__ZLVDataManager> dataManager,
                            std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                            std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier,
                            std::weak_ptr<__ZLVPositionManager> positionManager);
    ~__ZLVMaintenanceManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing.
    void start();
    void stop();

    void onTimerTick() override;

private:
    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::weak_ptr<__ZLVLocationDataSupplier> _locationDataSupplier;
    std::weak_ptr<__ZLVPositionManager> _positionManager;
};
