#include "engine/content/__ZLVDataManager.h"

__ZLVDataManager::__ZLVDataManager() : __ZLVManagerBase("DataManager") {}

__ZLVDataManager::~__ZLVDataManager() {
    stopQueue();
}

void __ZLVDataManager::onBuildingChanged(int32_t buildingIdentifier) {
    // No content cycle runs yet, so there is nothing to schedule.
    (void)buildingIdentifier;
}
