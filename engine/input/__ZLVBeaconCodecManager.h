#pragma once

#include <memory>

#include "engine/core/__ZLVManagerBase.h"
#include "engine/input/__ZLVBeaconCodecManagerListener.h"

class __ZLVDataManager;
class __ZLVDataStorage;

// Keeps the beacon codecs of the content, with which beacon advertisements are decoded, and tells its
// listeners when they change.
//
// Concurrency: its state is touched only by jobs on the manager queue ("BeaconManagerQueue").
class __ZLVBeaconCodecManager
    : public __ZLVManagerBase<__ZLVBeaconCodecManager, __ZLVBeaconCodecManagerListener> {
public:
    __ZLVBeaconCodecManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                            std::weak_ptr<__ZLVDataManager> dataManager);
    ~__ZLVBeaconCodecManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing.
    void start();
    void stop();
    // Drops the cached content.
    void resetCache();

private:
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::weak_ptr<__ZLVDataManager> _dataManager;
};
