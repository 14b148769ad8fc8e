#pragma once

#include <memory>

#include "engine/core/__ZLVManagerBase.h"
#include "engine/poi/__ZLVPoiManagerListener.h"

class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVPathManager;
class __ZLVPositionManager;
class __ZLVSiteBuildingManager;
class __ZLVUserManager;

// Indexes the points of interest of each site and answers lookups and searches.
//
// Concurrency: its state is touched only by jobs on the manager queue ("PoiManagerQueue").
class __ZLVPoiManager : public __ZLVManagerBase<__ZLVPoiManager, __ZLVPoiManagerListener> {
public:
    __ZLVPoiManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                    std::weak_ptr<__ZLVDataManager> dataManager, std::weak_ptr<__ZLVUserManager> userManager,
                    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                    std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                    std::weak_ptr<__ZLVPositionManager> positionManager,
                    std::shared_ptr<__ZLVPathManager> pathManager);
    ~__ZLVPoiManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing.
    void start();
    void stop();
    // Drops the cached content.
    void resetCache();
    // Content of a site is then loaded when first asked for, not when it arrives.
    void setShouldLoadContentLazily(bool shouldLoadContentLazily);
    bool getShouldLoadContentLazily() const;

private:
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::weak_ptr<__ZLVDataManager> _dataManager;
    std::weak_ptr<__ZLVUserManager> _userManager;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::weak_ptr<__ZLVPositionManager> _positionManager;
    std::shared_ptr<__ZLVPathManager> _pathManager;
    bool _shouldLoadContentLazily = false;
};
