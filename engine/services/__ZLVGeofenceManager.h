#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/input/__ZLVLocationDataListener.h"
#include "engine/services/__ZLVGeofenceManagerListener.h"

class __ZLVAppStateManager;
class __ZLVConfigurationManager;
class __ZLVConfigurationSection;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVGeofence;
class __ZLVGeofenceChecker;
class __ZLVLocationDataSupplier;
class __ZLVPositionManager;
class __ZLVSiteBuildingManager;

// Tells its listeners when the device enters or leaves a geofence. It owns the geofence checker, which
// decides entries and exits, and while started connects it to the content, position and configuration
// sources, passes it the platform's region crossings (only while global geofencing is on), hands the
// regions it chooses to the location data supplier, and reports its events to the listeners.
//
// The checker's rechecks run only while the manager is started.
//
// Concurrency: start, stop, resetCache, configuration changes and region crossings run on the manager
// queue ("GeofenceManagerQueue"), which alone touches `_configuration` (and the started flag). The
// checker runs on its own queue and calls the manager's callbacks from there: they only post
// notifications and hand regions to the supplier, never wait for the manager queue. The manager queue
// waits for the checker's queue (loading), never the other way round. The lookups run on the caller's
// thread and rely on the checker's own queue.
class __ZLVGeofenceManager : public __ZLVManagerBase<__ZLVGeofenceManager, __ZLVGeofenceManagerListener>,
                             public __ZLVLocationDataListener,
                             public __ZLVConfigurationManagerListener {
public:
    __ZLVGeofenceManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                         std::weak_ptr<__ZLVDataManager> dataManager,
                         std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                         std::weak_ptr<__ZLVPositionManager> positionManager,
                         std::weak_ptr<__ZLVAppStateManager> appStateManager,
                         std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                         std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier);
    ~__ZLVGeofenceManager() override;

    // Each runs as one synchronous job on the manager queue. A second start (warning) or a stop while
    // stopped changes nothing.
    void start();
    void stop();
    // Reloads the checker's geofences without a site, started or not.
    void resetCache();
    // Ends the manager queue, then the checker's.
    void stopQueue() override;

    // The geofences the device is inside, in identifier order.
    std::vector<std::shared_ptr<__ZLVGeofence>> getInsideGeofences() const;
    // Fresh stored records (not entered).
    std::vector<std::shared_ptr<__ZLVGeofence>> getGlobalGeofences() const;
    // As above, each location's site, building and level objects filled from the site-building manager
    // (left empty without one, or for an identifier it does not know).
    std::vector<std::shared_ptr<__ZLVGeofence>> getLevelGeofences(int32_t siteId) const;

    void advertiseGeofenceEvent(const __ZLVGeofenceEvent& event);
    void advertiseGeofencesStateChanged();
    void advertiseGeofencesUpdated();

    void onConfigurationManagerChangedConfiguration() override;
    void onLocationDataSupplierReceivedGeofenceEvent(const __ZLVGeofenceServiceEvent& event) override;

private:
    void registerRegions(const std::vector<__ZLVGeofenceServiceEvent>& regions);

    const std::shared_ptr<__ZLVDataStorage> _dataStorage;
    const std::weak_ptr<__ZLVDataManager> _dataManager;
    const std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    const std::weak_ptr<__ZLVPositionManager> _positionManager;
    const std::weak_ptr<__ZLVAppStateManager> _appStateManager;
    const std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    const std::weak_ptr<__ZLVLocationDataSupplier> _locationDataSupplier;
    const std::shared_ptr<__ZLVGeofenceChecker> _checker;
    // The "Geofence" section of the global configuration; manager queue only.
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
};
