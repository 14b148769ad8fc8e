#pragma once

#include <memory>
#include <vector>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/core/__ZLVAutoStartStopAdvertiser.h"
#include "engine/input/__ZLVBeaconCodecManagerListener.h"
#include "engine/input/__ZLVLocationDataListener.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"

class __ZLVBeaconCodecManager;
class __ZLVConfigurationManager;
class __ZLVSiteBuildingManager;

// The engine's single entry for location input: decodes raw beacon readings with the site's beacon
// codecs and publishes beacon data, satellite fixes, region events and service states to its
// listeners. Runs while it has listeners (the auto start and stop of its base).
class __ZLVLocationDataSupplier : public __ZLVAutoStartStopAdvertiser<__ZLVLocationDataListener>,
                                  public __ZLVConfigurationManagerListener,
                                  public __ZLVBeaconCodecManagerListener {
public:
    __ZLVLocationDataSupplier(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                              std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                              std::shared_ptr<__ZLVBeaconCodecManager> beaconCodecManager);

    void start() override;
    void stop() override;

    // Hands the regions the platform should monitor for geofences (each a geofence identifier and its
    // circle) to the native location data supplier, which replaces the regions it monitors with these.
    virtual void registerToGeofenceEvents(const std::vector<__ZLVGeofenceServiceEvent>& regions);

private:
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::shared_ptr<__ZLVBeaconCodecManager> _beaconCodecManager;
};
