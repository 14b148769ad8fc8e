#include "api/managers/ZLVAppStateManager.h"

#include <utility>

#include "api/ZLVAppStateConverter.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "platform/application/ZLVApplicationNotifications.h"
#include "platform/notifications/ZLVNotificationCenter.h"

std::shared_ptr<ZLVAppStateManager>
ZLVAppStateManager::initWithCpp(std::shared_ptr<__ZLVAppStateManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    auto facade = std::shared_ptr<ZLVAppStateManager>(new ZLVAppStateManager(std::move(cpp)));
    facade->handleAppDidBecomeActive();
    facade->registerToAppStateNotifications();
    return facade;
}

ZLVAppStateManager::ZLVAppStateManager(std::shared_ptr<__ZLVAppStateManager> cpp) : _cpp(std::move(cpp)) {}

ZLVAppStateManager::~ZLVAppStateManager() {
    unregisterFromAppStateNotifications();
}

void ZLVAppStateManager::addListener(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener) {
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVAppStateManager::removeListener(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

ZLVAppState ZLVAppStateManager::getApplicationState() const {
    return static_cast<ZLVAppState>(
        ZLVAppStateConverter::appStateFromMultiplatformAppState(static_cast<int32_t>(_cpp->getAppState())));
}

void ZLVAppStateManager::registerToAppStateNotifications() {
    auto& center = ZLVNotificationCenter::defaultCenter();
    center.removeObserver(this);
    const std::weak_ptr<ZLVAppStateManager> weak = weak_from_this();
    const auto observe = [&center, &weak, this](const char* name, void (ZLVAppStateManager::*handler)()) {
        center.addObserver(this, name, nullptr, [weak, handler](const ZLVNotification&) {
            if (const auto facade = weak.lock()) {
                ((*facade).*handler)();
            }
        });
    };
    observe(ZLVApplicationNotifications::kWillEnterForeground,
            &ZLVAppStateManager::handleAppWillEnterForeground);
    observe(ZLVApplicationNotifications::kWillResignActive, &ZLVAppStateManager::handleAppWillResignActive);
    observe(ZLVApplicationNotifications::kDidEnterBackground,
            &ZLVAppStateManager::handleAppDidEnterBackground);
    observe(ZLVApplicationNotifications::kDidBecomeActive, &ZLVAppStateManager::handleAppDidBecomeActive);
}

void ZLVAppStateManager::unregisterFromAppStateNotifications() {
    ZLVNotificationCenter::defaultCenter().removeObserver(this);
}

void ZLVAppStateManager::handleAppDidBecomeActive() {
    _cpp->onAppStateChanged(__ZLVNativeAppState::DidBecomeActive);
}

void ZLVAppStateManager::handleAppDidEnterBackground() {
    _cpp->onAppStateChanged(__ZLVNativeAppState::DidEnterBackground);
}

void ZLVAppStateManager::handleAppWillResignActive() {
    _cpp->onAppStateChanged(__ZLVNativeAppState::WillResignActive);
}

void ZLVAppStateManager::handleAppWillEnterForeground() {
    _cpp->onAppStateChanged(__ZLVNativeAppState::WillEnterForeground);
}
