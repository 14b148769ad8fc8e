#pragma once

#include <memory>

#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/services/__ZLVLocationSharingManagerListener.h"

class __ZLVAppStateManager;
class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVUserManager;

// Polls the backend for the locations that peers share and tells its listeners.
//
// Concurrency: its state is touched only by jobs on the manager queue ("LocationSharingManagerQueue").
class __ZLVLocationSharingManager
    : public __ZLVPeriodicManagerBase<__ZLVLocationSharingManager, __ZLVLocationSharingManagerListener> {
public:
    __ZLVLocationSharingManager(std::shared_ptr<__ZLVDataManager> dataManager,
                                std::shared_ptr<__ZLVDataStorage> dataStorage,
                                std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                std::shared_ptr<__ZLVAppStateManager> appStateManager,
                                std::weak_ptr<__ZLVUserManager> userManager);
    ~__ZLVLocationSharingManager() override;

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
    std::weak_ptr<__ZLVUserManager> _userManager;
};
