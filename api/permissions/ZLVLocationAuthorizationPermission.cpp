/*
 * Registers with the location helper at creation, copies its current status as the first state,
 * and afterwards takes the status the helper passes to each notification. Requests go the other
 * way, through the helper's location manager, and their outcome comes back as one of those
 * notifications.
 */
#include "api/permissions/ZLVLocationAuthorizationPermission.h"

#include "api/permissions/ZLVLocationAuthorizationHelper.h"

ZLVLocationAuthorizationPermission::ZLVLocationAuthorizationPermission(
    std::weak_ptr<ZLVPermissionManager> permissionManager,
    std::shared_ptr<ZLVLocationAuthorizationHelper> helper, bool forWhenInUse)
    : ZLVPermission(std::move(permissionManager), ZLVPermissionType::locationAuthorization(forWhenInUse)),
      _helper(std::move(helper)), _forWhenInUse(forWhenInUse) {}

std::shared_ptr<ZLVLocationAuthorizationPermission>
ZLVLocationAuthorizationPermission::create(std::weak_ptr<ZLVPermissionManager> permissionManager,
                                           std::shared_ptr<ZLVLocationAuthorizationHelper> helper,
                                           bool forWhenInUse) {
    std::shared_ptr<ZLVLocationAuthorizationPermission> permission(
        new ZLVLocationAuthorizationPermission(std::move(permissionManager), helper, forWhenInUse));
    // Registration comes first so that a status change landing between the two calls is still
    // picked up by the read; reading first could miss it. Without a helper the state stays empty.
    if (helper) {
        helper->listenerManager()->addListener(permission);
        permission->storeFirstState(helper->authorizationStatus());
    }
    return permission;
}

void ZLVLocationAuthorizationPermission::request() {
    const auto helper = _helper.lock();
    // The helper is held weakly, so a request made after it has ended does nothing.
    if (!helper) {
        return;
    }
    if (_forWhenInUse) {
        helper->coreLocationManager()->requestWhenInUseAuthorization();
    } else {
        helper->coreLocationManager()->requestAlwaysAuthorization();
    }
}

void ZLVLocationAuthorizationPermission::locationAuthorizationHelperDidUpdateStatus(
    ZLVLocationAuthorizationHelper& helper, int32_t status) {
    (void)helper;
    updateNativeState(status);
}
