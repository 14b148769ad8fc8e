#pragma once

#include <memory>

#include "api/ZLVMutableAppStateManagerConfiguration.h"
#include "api/ZLVMutableAugmentingRealityConfiguration.h"
#include "api/ZLVMutableDataManagerConfiguration.h"
#include "api/ZLVMutableGeofenceManagerConfiguration.h"
#include "api/ZLVMutableLocationSharingConfiguration.h"
#include "api/ZLVMutablePathManagerConfiguration.h"
#include "api/ZLVMutablePoiManagerConfiguration.h"
#include "api/ZLVMutablePositionManagerConfiguration.h"
#include "api/ZLVMutableSdkConfiguration.h"
#include "api/ZLVMutableUserInterfaceConfiguration.h"

class __ZLVConfiguration;

// Run-time overrides being put together by the application: a configuration of its own, made mutable,
// holding every catalogue default with nothing written. Each setter written marks its item; the
// configuration manager facade's updateRuntimeConfiguration lays the written items over the running
// configuration. Its getters read back what was written here, or the catalogue default, never the
// running configuration. The same object may be written and applied again.
//
// No lock: build and write it on one thread, and not while an update reads it.
class ZLVMutableConfiguration {
public:
    // A fresh configuration at the catalogue defaults.
    static std::shared_ptr<ZLVMutableConfiguration> init();

    // The engine configuration shown (internal: the facade hands it to the engine).
    std::shared_ptr<__ZLVConfiguration> multiplatformConfiguration() const { return _configuration; }

    std::shared_ptr<ZLVMutableAppStateManagerConfiguration> appStateManagerConfiguration() const {
        return _appStateManagerConfiguration;
    }
    std::shared_ptr<ZLVMutableAugmentingRealityConfiguration> augmentingRealityConfiguration() const {
        return _augmentingRealityConfiguration;
    }
    std::shared_ptr<ZLVMutableDataManagerConfiguration> dataManagerConfiguration() const {
        return _dataManagerConfiguration;
    }
    std::shared_ptr<ZLVMutableGeofenceManagerConfiguration> geofenceManagerConfiguration() const {
        return _geofenceManagerConfiguration;
    }
    std::shared_ptr<ZLVMutableLocationSharingConfiguration> locationSharingConfiguration() const {
        return _locationSharingConfiguration;
    }
    std::shared_ptr<ZLVMutablePathManagerConfiguration> pathManagerConfiguration() const {
        return _pathManagerConfiguration;
    }
    std::shared_ptr<ZLVMutablePoiManagerConfiguration> poiManagerConfiguration() const {
        return _poiManagerConfiguration;
    }
    std::shared_ptr<ZLVMutablePositionManagerConfiguration> positionManagerConfiguration() const {
        return _positionManagerConfiguration;
    }
    std::shared_ptr<ZLVMutableSdkConfiguration> sdkConfiguration() const { return _sdkConfiguration; }
    std::shared_ptr<ZLVMutableUserInterfaceConfiguration> userInterfaceConfiguration() const {
        return _userInterfaceConfiguration;
    }

private:
    explicit ZLVMutableConfiguration(std::shared_ptr<__ZLVConfiguration> configuration);

    const std::shared_ptr<__ZLVConfiguration> _configuration;
    std::shared_ptr<ZLVMutableAppStateManagerConfiguration> _appStateManagerConfiguration;
    std::shared_ptr<ZLVMutableAugmentingRealityConfiguration> _augmentingRealityConfiguration;
    std::shared_ptr<ZLVMutableDataManagerConfiguration> _dataManagerConfiguration;
    std::shared_ptr<ZLVMutableGeofenceManagerConfiguration> _geofenceManagerConfiguration;
    std::shared_ptr<ZLVMutableLocationSharingConfiguration> _locationSharingConfiguration;
    std::shared_ptr<ZLVMutablePathManagerConfiguration> _pathManagerConfiguration;
    std::shared_ptr<ZLVMutablePoiManagerConfiguration> _poiManagerConfiguration;
    std::shared_ptr<ZLVMutablePositionManagerConfiguration> _positionManagerConfiguration;
    std::shared_ptr<ZLVMutableSdkConfiguration> _sdkConfiguration;
    std::shared_ptr<ZLVMutableUserInterfaceConfiguration> _userInterfaceConfiguration;
};
