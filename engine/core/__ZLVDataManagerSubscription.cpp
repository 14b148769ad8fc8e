#include "engine/core/__ZLVDataManagerSubscription.h"

#include <utility>

#include "engine/content/__ZLVDataManager.h"

__ZLVDataManagerSubscription::__ZLVDataManagerSubscription(std::weak_ptr<__ZLVDataManager> dataManager)
    : _dataManager(std::move(dataManager)) {}

void __ZLVDataManagerSubscription::subscribe(const std::shared_ptr<__ZLVDataManagerListener>& listener,
                                             const std::shared_ptr<__ZLVDispatchQueue>& queue) const {
    if (auto dataManager = _dataManager.lock()) {
        dataManager->addListener(listener, queue);
    }
}

void __ZLVDataManagerSubscription::unsubscribe(
    const std::shared_ptr<__ZLVDataManagerListener>& listener) const {
    if (auto dataManager = _dataManager.lock()) {
        dataManager->removeListener(listener);
    }
}

void __ZLVDataManagerSubscription::askForSiteUpdate(int32_t siteId) const {
    if (auto dataManager = _dataManager.lock()) {
        dataManager->loadDataForSite(siteId, true);
    }
}
