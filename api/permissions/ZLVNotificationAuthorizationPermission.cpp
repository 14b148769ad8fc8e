/*
 * Keeps the notification status current through one path, readSettings, which creation,
 * application-state changes and finished requests all use. The answer arrives in a completion
 * handler and is passed to updateNativeState, so it is stored on the main thread whatever queue
 * the platform answers on.
 */
#include "api/permissions/ZLVNotificationAuthorizationPermission.h"

#include "api/managers/ZLVAppStateManagerInterface.h"
#include "platform/notifications/ZLVUserNotificationCenter.h"

ZLVNotificationAuthorizationPermission::ZLVNotificationAuthorizationPermission(
    std::weak_ptr<ZLVPermissionManager> permissionManager)
    : ZLVPermission(std::move(permissionManager), {ZLVPermissionType::Kind::userNotifications}) {}

std::shared_ptr<ZLVNotificationAuthorizationPermission> ZLVNotificationAuthorizationPermission::create(
    std::weak_ptr<ZLVPermissionManager> permissionManager,
    const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager) {
    std::shared_ptr<ZLVNotificationAuthorizationPermission> permission(
        new ZLVNotificationAuthorizationPermission(std::move(permissionManager)));
    if (appStateManager) {
        appStateManager->addListener(permission);
    }
    // This cannot move into the constructor: weak_from_this() is empty until a shared pointer owns
    // the object, and the answer would then be dropped.
    permission->readSettings();
    return permission;
}

void ZLVNotificationAuthorizationPermission::request() {
    ZLVUserNotificationCenter::currentNotificationCenter()->requestAuthorizationWithOptions(
        ZLVUserNotificationCenter::alert | ZLVUserNotificationCenter::sound,
        [weak = weak_from_this()](bool granted) {
            (void)granted;
            // The base class supplies weak_from_this(), so the locked pointer has the base type
            // and needs the cast. The granted flag is only yes or no, while the state is a full
            // status, hence the new read.
            if (const auto self =
                    std::static_pointer_cast<ZLVNotificationAuthorizationPermission>(weak.lock())) {
                self->readSettings();
            }
        });
}

void ZLVNotificationAuthorizationPermission::onAppStateManagerChangedState(ZLVAppState state) {
    (void)state;
    readSettings();
}

void ZLVNotificationAuthorizationPermission::readSettings() {
    ZLVUserNotificationCenter::currentNotificationCenter()->getNotificationSettingsWithCompletionHandler(
        [weak = weak_from_this()](const ZLVNotificationSettings& settings) {
            if (const auto self =
                    std::static_pointer_cast<ZLVNotificationAuthorizationPermission>(weak.lock())) {
                // The first answer also comes this way, so it counts as a change from empty.
                self->updateNativeState(settings.authorizationStatus);
            }
        });
}
