#include "api/ZLVConfiguration.h"

#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"

std::shared_ptr<ZLVConfiguration>
ZLVConfiguration::initWithMultiplatformConfiguration(std::shared_ptr<__ZLVConfiguration> configuration) {
    if (!configuration) {
        return nullptr;
    }
    return std::shared_ptr<ZLVConfiguration>(new ZLVConfiguration(std::move(configuration)));
}

// The sections in a fixed order: app-state, augmented-reality, data-manager, geofence, location-sharing,
// path-manager, point-of-interest, position-manager, SDK, user-interface.
ZLVConfiguration::ZLVConfiguration(std::shared_ptr<__ZLVConfiguration> configuration)
    : _configuration(std::move(configuration)),
      _appStateManagerConfiguration(ZLVAppStateManagerConfiguration::initWithMultiplatformConfiguration(
          _configuration->getAppStateManagerConfiguration())),
      _augmentingRealityConfiguration(ZLVAugmentingRealityConfiguration::initWithMultiplatformConfiguration(
          _configuration->getAugmentingRealityConfiguration())),
      _dataManagerConfiguration(ZLVDataManagerConfiguration::initWithMultiplatformConfiguration(
          _configuration->getDataManagerConfiguration())),
      _geofenceManagerConfiguration(ZLVGeofenceManagerConfiguration::initWithMultiplatformConfiguration(
          _configuration->getGeofenceManagerConfiguration())),
      _locationSharingConfiguration(ZLVLocationSharingConfiguration::initWithMultiplatformConfiguration(
          _configuration->getLocationSharingConfiguration())),
      _pathManagerConfiguration(ZLVPathManagerConfiguration::initWithMultiplatformConfiguration(
          _configuration->getPathManagerConfiguration())),
      _poiManagerConfiguration(ZLVPoiManagerConfiguration::initWithMultiplatformConfiguration(
          _configuration->getPoiManagerConfiguration())),
      _positionManagerConfiguration(ZLVPositionManagerConfiguration::initWithMultiplatformConfiguration(
          _configuration->getPositionManagerConfiguration())),
      _sdkConfiguration(
          ZLVSdkConfiguration::initWithMultiplatformConfiguration(_configuration->getSdkConfiguration())),
      _userInterfaceConfiguration(ZLVUserInterfaceConfiguration::initWithMultiplatformConfiguration(
          _configuration->getUserInterfaceConfiguration())) {}
