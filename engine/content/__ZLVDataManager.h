#pragma once

#include <cstdint>

#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVManagerBase.h"

// Keeps the cached content of every site up to date and announces each step to its listeners
// (__ZLVDataManagerListener), each on the queue it registered with.
class __ZLVDataManager : public __ZLVManagerBase<__ZLVDataManager, __ZLVDataManagerListener> {
public:
    __ZLVDataManager();
    ~__ZLVDataManager() override;

    // Asks for the content of the building's site; returns at once. A building of no known site
    // does nothing.
    virtual void onBuildingChanged(int32_t buildingIdentifier);
};
