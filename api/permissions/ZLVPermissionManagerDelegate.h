#pragma once

class ZLVPermissionManager;

// What decides whether the library may ask the user for a permission. Each operation is optional: one
// left out answers yes. The permission manager remembers each answer, so each is asked at most once.
class ZLVPermissionManagerDelegate {
public:
    virtual ~ZLVPermissionManagerDelegate() = default;

    virtual bool permissionManagerShouldRequestBluetoothServicesPermission(ZLVPermissionManager& manager) {
        (void)manager;
        return true;
    }
    virtual bool
    permissionManagerShouldRequestBluetoothAuthorizationPermission(ZLVPermissionManager& manager) {
        (void)manager;
        return true;
    }
    virtual bool
    permissionManagerShouldRequestLocationAuthorizationPermissionForAlways(ZLVPermissionManager& manager) {
        (void)manager;
        return true;
    }
    virtual bool
    permissionManagerShouldRequestLocationAuthorizationPermissionForWhenInUse(ZLVPermissionManager& manager) {
        (void)manager;
        return true;
    }
    virtual bool
    permissionManagerShouldRequestUserNotificationAuthorizationPermission(ZLVPermissionManager& manager) {
        (void)manager;
        return true;
    }
    virtual bool permissionManagerShouldRequestCameraAuthorizationPermission(ZLVPermissionManager& manager) {
        (void)manager;
        return true;
    }
};
