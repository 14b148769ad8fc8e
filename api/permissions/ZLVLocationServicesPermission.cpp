/*
 * Reads the location services switch with a synchronous class-level call, once at creation and
 * again on each application-state notification, and leaves it to the base class to drop unchanged
 * values.
 */
#include "api/permissions/ZLVLocationServicesPermission.h"

#include "api/managers/ZLVAppStateManagerInterface.h"
#include "platform/location/ZLVLocationManager.h"

ZLVLocationServicesPermission::ZLVLocationServicesPermission(
    std::weak_ptr<ZLVPermissionManager> permissionManager)
    : ZLVPermission(std::move(permissionManager), {ZLVPermissionType::Kind::locationServices}) {}

std::shared_ptr<ZLVLocationServicesPermission>
ZLVLocationServicesPermission::create(std::weak_ptr<ZLVPermissionManager> permissionManager,
                                      const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager) {
    std::shared_ptr<ZLVLocationServicesPermission> permission(
        new ZLVLocationServicesPermission(std::move(permissionManager)));
    if (appStateManager) {
        appStateManager->addListener(permission);
    }
    permission->storeFirstState(ZLVLocationManager::locationServicesEnabled());
    return permission;
}

// Which state the application entered does not matter. If the switch was on and is still on, true
// equals true and nothing is reported; if it was turned off meanwhile, one change from true to
// false is.
void ZLVLocationServicesPermission::onAppStateManagerChangedState(ZLVAppState state) {
    (void)state;
    updateNativeState(ZLVLocationManager::locationServicesEnabled());
}
