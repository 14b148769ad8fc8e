#pragma once

#include <memory>

#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/services/__ZLVAnalyticsManagerListener.h"

class __ZLVAppStateManager;
class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVGeofenceManager;
class __ZLVPathManager;
class __ZLVPoiManager;
class __ZLVPositionManager;

// Records searches, navigations and positions of a session and uploads them to the backend.
//
// Concurrency: its state is touched only by jobs on the manager queue ("AnalyticsManagerQueue").
class __ZLVAnalyticsManager
    : public __ZLVPeriodicManagerBase<__ZLVAnalyticsManager, __ZLVAnalyticsManagerListener> {
public:
    __ZLVAnalyticsManager(std::shared_ptr<__ZLVDataManager> dataManager,
                          std::shared_ptr<__ZLVDataStorage> dataStorage,
                          std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                          std::shared_ptr<__ZLVAppStateManager> appStateManager,
                          std::shared_ptr<__ZLVPathManager> pathManager,
                          std::shared_ptr<__ZLVPoiManager> poiManager,
                          std::shared_ptr<__ZLVGeofenceManager> geofenceManager,
                          std::shared_ptr<__ZLVPositionManager> positionManager);
    ~__ZLVAnalyticsManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing.
    void start();
    void stop();

    void onTimerTick() override;

private:
    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVAppStateManager> _appStateManager;
    std::shared_ptr<__ZLVPathManager> _pathManager;
    std::shared_ptr<__ZLVPoiManager> _poiManager;
    std::shared_ptr<__ZLVGeofenceManager> _geofenceManager;
    std::shared_ptr<__ZLVPositionManager> _positionManager;
};
