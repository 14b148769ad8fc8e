#pragma once

#include <memory>

#include "engine/core/__ZLVManagerBase.h"
#include "engine/services/__ZLVAppStateManagerListener.h"

class __ZLVConfigurationManager;

// Keeps the engine's view of the application's life-cycle state and the performance mode derived from
// it, and tells its listeners when either changes.
//
// Concurrency: its state is touched only by jobs on the manager queue ("AppStateManagerQueue").
class __ZLVAppStateManager : public __ZLVManagerBase<__ZLVAppStateManager, __ZLVAppStateManagerListener> {
public:
    __ZLVAppStateManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager);
    ~__ZLVAppStateManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing.
    void start();
    void stop();

private:
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
};
