#include "api/permissions/ZLVBluetoothServicesPermission.h"

#include "api/permissions/ZLVBluetoothPermissionHelper.h"

ZLVBluetoothServicesPermission::ZLVBluetoothServicesPermission(
    std::weak_ptr<ZLVPermissionManager> permissionManager,
    std::shared_ptr<ZLVBluetoothPermissionHelper> helper)
    : ZLVPermission(std::move(permissionManager), {ZLVPermissionType::Kind::bluetoothServices}),
      _helper(std::move(helper)) {}

std::shared_ptr<ZLVBluetoothServicesPermission>
ZLVBluetoothServicesPermission::create(std::weak_ptr<ZLVPermissionManager> permissionManager,
                                       std::shared_ptr<ZLVBluetoothPermissionHelper> helper) {
    std::shared_ptr<ZLVBluetoothServicesPermission> permission(
        new ZLVBluetoothServicesPermission(std::move(permissionManager), helper));
    if (helper) {
        helper->listenerManager()->addListener(permission);
        if (const auto central = helper->centralManager()) {
            permission->storeFirstState(central->state());
        }
    }
    return permission;
}

void ZLVBluetoothServicesPermission::request() {
    if (const auto helper = _helper.lock()) {
        helper->createCentralManagerIfNeeded();
    }
}

void ZLVBluetoothServicesPermission::bluetoothPermissionHelperDidUpdateStateWithManager(
    ZLVBluetoothPermissionHelper& helper, ZLVCentralManager& manager) {
    (void)helper;
    updateNativeState(manager.state());
}
