#pragma once

#include <memory>

#include "engine/core/__ZLVManagerBase.h"
#include "engine/services/__ZLVGeofenceManagerListener.h"

class __ZLVAppStateManager;
class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVLocationDataSupplier;
class __ZLVPositionManager;
class __ZLVSiteBuildingManager;

// Tells its listeners when the device enters or leaves a geofence.
//
// Concurrency: its state is touched only by jobs on the manager queue ("GeofenceManagerQueue").
class __ZLVGeofenceManager : public __ZLVManagerBase<__ZLVGeofenceManager, __ZLVGeofenceManagerListener> {
public:
    __ZLVGeofenceManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                         std::weak_ptr<__ZLVDataManager> dataManager,
                         std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                         std::weak_ptr<__ZLVPositionManager> positionManager,
                         std::weak_ptr<__ZLVAppStateManager> appStateManager,
                         std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                         std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier);
    ~__ZLVGeofenceManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing.
    void start();
    void stop();
    // Drops the cached content.
    void resetCache();

private:
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::weak_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::weak_ptr<__ZLVPositionManager> _positionManager;
    std::weak_ptr<__ZLVAppStateManager> _appStateManager;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::weak_ptr<__ZLVLocationDataSupplier> _locationDataSupplier;
};
