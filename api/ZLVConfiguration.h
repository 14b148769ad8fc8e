#pragma once

#include <memory>

#include "api/ZLVAppStateManagerConfiguration.h"
#include "api/ZLVAugmentingRealityConfiguration.h"
#include "api/ZLVDataManagerConfiguration.h"
#include "api/ZLVGeofenceManagerConfiguration.h"
#include "api/ZLVLocationSharingConfiguration.h"
#include "api/ZLVPathManagerConfiguration.h"
#include "api/ZLVPoiManagerConfiguration.h"
#include "api/ZLVPositionManagerConfiguration.h"
#include "api/ZLVSdkConfiguration.h"
#include "api/ZLVUserInterfaceConfiguration.h"

class __ZLVConfiguration;

// The application's read-only view of one merged engine configuration (the global one or a building's,
// as the configuration manager facade hands it out): one section object per engine section, each
// reading its engine section on every call. The engine never changes a configuration it has handed
// out, so an object keeps showing the values it was made with; any thread may read it.
//
// The analytics section is not offered here: no application setting lives in it.
class ZLVConfiguration {
public:
    // A view over `configuration`; empty for an empty configuration.
    static std::shared_ptr<ZLVConfiguration>
    initWithMultiplatformConfiguration(std::shared_ptr<__ZLVConfiguration> configuration);

    // The engine configuration shown (internal: the facade hands it to the engine).
    std::shared_ptr<__ZLVConfiguration> multiplatformConfiguration() const { return _configuration; }

    std::shared_ptr<ZLVAppStateManagerConfiguration> appStateManagerConfiguration() const {
        return _appStateManagerConfiguration;
    }
    std::shared_ptr<ZLVAugmentingRealityConfiguration> augmentingRealityConfiguration() const {
        return _augmentingRealityConfiguration;
    }
    std::shared_ptr<ZLVDataManagerConfiguration> dataManagerConfiguration() const {
        return _dataManagerConfiguration;
    }
    std::shared_ptr<ZLVGeofenceManagerConfiguration> geofenceManagerConfiguration() const {
        return _geofenceManagerConfiguration;
    }
    std::shared_ptr<ZLVLocationSharingConfiguration> locationSharingConfiguration() const {
        return _locationSharingConfiguration;
    }
    std::shared_ptr<ZLVPathManagerConfiguration> pathManagerConfiguration() const {
        return _pathManagerConfiguration;
    }
    std::shared_ptr<ZLVPoiManagerConfiguration> poiManagerConfiguration() const {
        return _poiManagerConfiguration;
    }
    std::shared_ptr<ZLVPositionManagerConfiguration> positionManagerConfiguration() const {
        return _positionManagerConfiguration;
    }
    std::shared_ptr<ZLVSdkConfiguration> sdkConfiguration() const { return _sdkConfiguration; }
    std::shared_ptr<ZLVUserInterfaceConfiguration> userInterfaceConfiguration() const {
        return _userInterfaceConfiguration;
    }

private:
    explicit ZLVConfiguration(std::shared_ptr<__ZLVConfiguration> configuration);

    const std::shared_ptr<__ZLVConfiguration> _configuration;
    std::shared_ptr<ZLVAppStateManagerConfiguration> _appStateManagerConfiguration;
    std::shared_ptr<ZLVAugmentingRealityConfiguration> _augmentingRealityConfiguration;
    std::shared_ptr<ZLVDataManagerConfiguration> _dataManagerConfiguration;
    std::shared_ptr<ZLVGeofenceManagerConfiguration> _geofenceManagerConfiguration;
    std::shared_ptr<ZLVLocationSharingConfiguration> _locationSharingConfiguration;
    std::shared_ptr<ZLVPathManagerConfiguration> _pathManagerConfiguration;
    std::shared_ptr<ZLVPoiManagerConfiguration> _poiManagerConfiguration;
    std::shared_ptr<ZLVPositionManagerConfiguration> _positionManagerConfiguration;
    std::shared_ptr<ZLVSdkConfiguration> _sdkConfiguration;
    std::shared_ptr<ZLVUserInterfaceConfiguration> _userInterfaceConfiguration;
};
