#pragma once

#include <memory>

#include "engine/core/__ZLVManagerBase.h"
#include "engine/routing/__ZLVObstacleManagerListener.h"

class __ZLVDataManager;
class __ZLVDataStorage;

// Keeps the obstacles of each site, loaded from the cache database, and tells its listeners when a
// site's obstacles change.
//
// Concurrency: its state is touched only by jobs on the manager queue ("ObstacleManagerQueue").
class __ZLVObstacleManager : public __ZLVManagerBase<__ZLVObstacleManager, __ZLVObstacleManagerListener> {
public:
    __ZLVObstacleManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                         std::weak_ptr<__ZLVDataManager> dataManager);
    ~__ZLVObstacleManager() override;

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
    bool _shouldLoadContentLazily = false;
};
