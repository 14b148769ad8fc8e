#include "api/managers/ZLVSiteManager.h"

#include <utility>

#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSiteBuildingManager.h"

std::shared_ptr<ZLVSiteManager> ZLVSiteManager::initWithCpp(std::shared_ptr<__ZLVSiteBuildingManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVSiteManager>(new ZLVSiteManager(std::move(cpp)));
}

ZLVSiteManager::ZLVSiteManager(std::shared_ptr<__ZLVSiteBuildingManager> cpp) : _cpp(std::move(cpp)) {}

void ZLVSiteManager::addListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener) {
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVSiteManager::removeListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}
