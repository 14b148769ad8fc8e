#include "engine/input/__ZLVLocationDataSupplier.h"

#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVLocationDataSupplier::__ZLVLocationDataSupplier(
    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
    std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
    std::shared_ptr<__ZLVBeaconCodecManager> beaconCodecManager)
    : _configurationManager(std::move(configurationManager)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _beaconCodecManager(std::move(beaconCodecManager)) {}

void __ZLVLocationDataSupplier::start() {
    ZLV_LOG_VERBOSE("LocationDataSupplier initialized");
}

void __ZLVLocationDataSupplier::stop() {
    ZLV_LOG_VERBOSE("LocationDataSupplier stopped");
}

void __ZLVLocationDataSupplier::registerToGeofenceEvents(
    const std::vector<__ZLVGeofenceServiceEvent>& regions) {
    // No native location data supplier is connected in this build, so there is no one to hand them to.
    ZLV_LOG_VERBOSE("No native location data supplier, %zu geofence regions not registered", regions.size());
}
