/*
 * Builds a mutable engine configuration and wraps its sections in writable views. The views are
 * made once, in the constructor, so the accessors return the same objects each time. A section the
 * engine hands over empty gives an empty view, because the section factories return null for null.
 */
#include "api/ZLVMutableConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"

// Each call makes a separate engine configuration, so values written through one object do not
// show in another. The sections are read in the initialiser list through the _configuration
// member, not the parameter, which has been moved from by then. That works because _configuration
// is declared first in the class; moving its declaration below the views would make them read an
// uninitialised pointer.
std::shared_ptr<ZLVMutableConfiguration> ZLVMutableConfiguration::init() {
    return std::shared_ptr<ZLVMutableConfiguration>(
        new ZLVMutableConfiguration(std::make_shared<__ZLVConfiguration>(true)));
}

// The sections in a fixed order: app-state, augmented-reality, data-manager, geofence, location-sharing,
// path-manager, point-of-interest, position-manager, SDK, user-interface.
ZLVMutableConfiguration::ZLVMutableConfiguration(std::shared_ptr<__ZLVConfiguration> configuration)
    : _configuration(std::move(configuration)),
      _appStateManagerConfiguration(
          ZLVMutableAppStateManagerConfiguration::initWithMultiplatformConfiguration(
              _configuration->getAppStateManagerConfiguration())),
      _augmentingRealityConfiguration(
          ZLVMutableAugmentingRealityConfiguration::initWithMultiplatformConfiguration(
              _configuration->getAugmentingRealityConfiguration())),
      _dataManagerConfiguration(ZLVMutableDataManagerConfiguration::initWithMultiplatformConfiguration(
          _configuration->getDataManagerConfiguration())),
      _geofenceManagerConfiguration(
          ZLVMutableGeofenceManagerConfiguration::initWithMultiplatformConfiguration(
              _configuration->getGeofenceManagerConfiguration())),
      _locationSharingConfiguration(
          ZLVMutableLocationSharingConfiguration::initWithMultiplatformConfiguration(
              _configuration->getLocationSharingConfiguration())),
      _pathManagerConfiguration(ZLVMutablePathManagerConfiguration::initWithMultiplatformConfiguration(
          _configuration->getPathManagerConfiguration())),
      _poiManagerConfiguration(ZLVMutablePoiManagerConfiguration::initWithMultiplatformConfiguration(
          _configuration->getPoiManagerConfiguration())),
      _positionManagerConfiguration(
          ZLVMutablePositionManagerConfiguration::initWithMultiplatformConfiguration(
              _configuration->getPositionManagerConfiguration())),
      _sdkConfiguration(ZLVMutableSdkConfiguration::initWithMultiplatformConfiguration(
          _configuration->getSdkConfiguration())),
      _userInterfaceConfiguration(ZLVMutableUserInterfaceConfiguration::initWithMultiplatformConfiguration(
          _configuration->getUserInterfaceConfiguration())) {}
