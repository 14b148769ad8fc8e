#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/input/__ZLVLocationDataListener.h"
#include "engine/services/__ZLVMaintenanceBeaconData.h"
#include "engine/services/__ZLVMaintenanceManagerListener.h"

class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVLocationDataSupplier;
class __ZLVNonVersionedRequests;
class __ZLVPositionManager;

// Collects, while positioning runs ("isCoreLocationEnabled" of the position-manager section), one health
// record per beacon heard and hands them to the backend every 300 s and at stop, when the data-manager
// switch "isBeaconStatusesUploadEnabled" is on; each flush starts a new collection. Only beacons heard
// while the device has an indoor position (level, site and building) and that advertise a unique name,
// transmit power and firmware are recorded.
//
// Start and stop follow the engine root; in between, a configuration change switching positioning on
// or off starts or stops the manager. After the root stopped it, a configuration change does not start
// it again: only the root's next start does.
//
// Concurrency: every field is touched only on the manager queue ("MaintenanceManagerQueue"): start,
// stop and flushCache (synchronous, at once when already there), the ticks and the notifications of the
// configuration manager and the location data supplier (registered on that queue). No lock of its own.
class __ZLVMaintenanceManager
    : public __ZLVPeriodicManagerBase<__ZLVMaintenanceManager, __ZLVMaintenanceManagerListener>,
      public __ZLVLocationDataListener,
      public __ZLVConfigurationManagerListener {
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
    // Uploads the collection (when uploads are on) and starts a new one.
    void flushCache();

    // A record from one reading: its advertised fields, identity, the beacon's location, now as its
    // time and the device's current position as where it was heard from.
    __ZLVMaintenanceBeaconData createMaintenanceData(const __ZLVBeaconData& beaconData) const;
    // Advertised name, transmit power and firmware present, heard from a valid indoor position.
    static bool isMaintenanceDataValid(const __ZLVMaintenanceBeaconData& data);
    // Records a beacon's first sighting in the collection, or updates its battery level, time and
    // advertisement interval.
    void addMaintenanceData(uint16_t major, uint16_t minor, const __ZLVUuid& uuid,
                            const __ZLVMaintenanceBeaconData& data);

    void onTimerTick() override;
    void onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) override;
    void onConfigurationManagerChangedConfiguration() override;

protected:
    // The request set the upload goes through: the data manager's; null (nothing uploaded) without one.
    // Virtual so that tests can reach a loopback backend without a whole data manager.
    virtual const __ZLVNonVersionedRequests* getNonVersionedRequests() const;

private:
    // Expect the manager queue.
    bool isPositioningEnabled() const;
    // The root's start and stop (`byEngine`) or those of a change of the positioning switch.
    void start(bool byEngine);
    void stop(bool byEngine);

    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::weak_ptr<__ZLVLocationDataSupplier> _locationDataSupplier;
    std::weak_ptr<__ZLVPositionManager> _positionManager;
    // Beacon key (ZLV::makeBeaconKey) -> the beacon's record in the current collection.
    std::map<std::string, __ZLVMaintenanceBeaconData> _maintenanceData;
    // Set by the root's start, cleared by its stop: a configuration change may start the manager only
    // in between.
    bool _isEngineRunning = false;
};
