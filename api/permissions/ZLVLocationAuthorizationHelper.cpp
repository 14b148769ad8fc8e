#include "api/permissions/ZLVLocationAuthorizationHelper.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/managers/ZLVAppStateManagerInterface.h"

ZLVLocationAuthorizationHelper::ZLVLocationAuthorizationHelper()
    : _coreLocationManager(ZLVLocationManager::create()),
      _authorizationStatus(ZLVLocationManager::authorizationStatus()) {}

std::shared_ptr<ZLVLocationAuthorizationHelper>
ZLVLocationAuthorizationHelper::create(const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager) {
    std::shared_ptr<ZLVLocationAuthorizationHelper> helper(new ZLVLocationAuthorizationHelper());
    if (appStateManager) {
        appStateManager->addListener(helper);
    }
    helper->_coreLocationManager->setDelegate(helper);
    return helper;
}

void ZLVLocationAuthorizationHelper::locationManagerDidChangeAuthorizationStatus(ZLVLocationManager& manager,
                                                                                 int32_t status) {
    (void)manager;
    updateStatus(status);
}

void ZLVLocationAuthorizationHelper::onAppStateManagerChangedState(ZLVAppState state) {
    (void)state;
    updateStatus(ZLVLocationManager::authorizationStatus());
}

void ZLVLocationAuthorizationHelper::updateStatus(int32_t status) {
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this(), status] {
        const auto helper = weak.lock();
        if (!helper || helper->_authorizationStatus.exchange(status) == status) {
            return;
        }
        helper->_listenerManager->notifyListeners(
            [weak, status](ZLVLocationAuthorizationHelperListener& listener) {
                if (const auto current = weak.lock()) {
                    listener.locationAuthorizationHelperDidUpdateStatus(*current, status);
                }
            });
    });
}
