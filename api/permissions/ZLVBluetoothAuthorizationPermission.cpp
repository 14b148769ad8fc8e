#include "api/permissions/ZLVBluetoothAuthorizationPermission.h"

#include "api/permissions/ZLVBluetoothPermissionHelper.h"
#include "platform/device/ZLVDevice.h"

ZLVBluetoothAuthorizationPermission::ZLVBluetoothAuthorizationPermission(
    std::weak_ptr<ZLVPermissionManager> permissionManager,
    std::shared_ptr<ZLVBluetoothPermissionHelper> helper)
    : ZLVPermission(std::move(permissionManager), {ZLVPermissionType::Kind::bluetoothAuthorization}),
      _helper(std::move(helper)) {}

std::shared_ptr<ZLVBluetoothAuthorizationPermission>
ZLVBluetoothAuthorizationPermission::create(std::weak_ptr<ZLVPermissionManager> permissionManager,
                                            std::shared_ptr<ZLVBluetoothPermissionHelper> helper) {
    std::shared_ptr<ZLVBluetoothAuthorizationPermission> permission(
        new ZLVBluetoothAuthorizationPermission(std::move(permissionManager), helper));
    if (helper) {
        helper->listenerManager()->addListener(permission);
    }
    if (ZLVDevice::shared().isSystemVersionAtLeast(13, 1)) {
        permission->storeFirstState(ZLVCentralManager::classAuthorization());
    } else if (const auto central = helper ? helper->centralManager() : nullptr) {
        permission->storeFirstState(central->authorization());
    }
    return permission;
}

void ZLVBluetoothAuthorizationPermission::request() {
    if (const auto helper = _helper.lock()) {
        helper->createCentralManagerIfNeeded();
    }
}

void ZLVBluetoothAuthorizationPermission::bluetoothPermissionHelperDidUpdateStateWithManager(
    ZLVBluetoothPermissionHelper& helper, ZLVCentralManager& manager) {
    (void)helper;
    updateNativeState(manager.authorization());
}
