#include "api/managers/ZLVDataManager.h"

#include <utility>

#include "engine/content/__ZLVDataManager.h"
#include "engine/core/__ZLVLogger.h"

std::shared_ptr<ZLVDataManager> ZLVDataManager::initWithCpp(std::shared_ptr<__ZLVDataManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVDataManager>(new ZLVDataManager(std::move(cpp)));
}

ZLVDataManager::ZLVDataManager(std::shared_ptr<__ZLVDataManager> cpp) : _cpp(std::move(cpp)) {}

void ZLVDataManager::addListener(const std::shared_ptr<ZLVDataManagerDelegate>& listener) {
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVDataManager::removeListener(const std::shared_ptr<ZLVDataManagerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

void ZLVDataManager::loadDataForSite(int32_t siteInternalIdentifier, bool shouldRespectCachePolicy) {
    _cpp->loadDataForSite(siteInternalIdentifier, shouldRespectCachePolicy);
}

void ZLVDataManager::waitUntilDone() {
    _cpp->waitUntilDone();
}

bool ZLVDataManager::isRunning() {
    return _cpp->isRunning();
}

bool ZLVDataManager::isContentReadyForSite(int32_t siteInternalIdentifier) const {
    return _cpp->isContentReadyForSite(siteInternalIdentifier);
}

bool ZLVDataManager::isContentReadyForSite(int32_t siteInternalIdentifier, bool flag) const {
    (void)flag;
    return isContentReadyForSite(siteInternalIdentifier);
}
