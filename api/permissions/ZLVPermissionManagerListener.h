#pragma once

#include <cstdint>

class ZLVPermissionManager;

// What hears that a permission's state changed. Every operation is optional (an empty default) and is
// called on the main thread with the new state, then the old one; a state not yet known is given as 0
// (no for location services). The values are the platform's (ZLVCentralManager, ZLVLocationManager,
// ZLVUserNotificationCenter, ZLVCaptureDevice).
//
// Both location authorisation permissions ("when in use" and "always") follow one status and both
// report, so one change of it arrives twice, with the same values.
class ZLVPermissionManagerListener {
public:
    virtual ~ZLVPermissionManagerListener() = default;

    virtual void permissionManagerDidUpdateBluetoothServicesState(ZLVPermissionManager& manager,
                                                                  int64_t state, int64_t oldState) {
        (void)manager;
        (void)state;
        (void)oldState;
    }
    virtual void permissionManagerDidUpdateBluetoothAuthorizationState(ZLVPermissionManager& manager,
                                                                       int64_t state, int64_t oldState) {
        (void)manager;
        (void)state;
        (void)oldState;
    }
    virtual void permissionManagerDidUpdateLocationServicesState(ZLVPermissionManager& manager, bool state) {
        (void)manager;
        (void)state;
    }
    virtual void permissionManagerDidUpdateLocationAuthorizationStatus(ZLVPermissionManager& manager,
                                                                       int32_t status, int32_t oldStatus) {
        (void)manager;
        (void)status;
        (void)oldStatus;
    }
    virtual void permissionManagerDidUpdateUserNotificationAuthorizationStatus(ZLVPermissionManager& manager,
                                                                               int64_t status,
                                                                               int64_t oldStatus) {
        (void)manager;
        (void)status;
        (void)oldStatus;
    }
    virtual void permissionManagerDidUpdateCameraAuthorizationStatus(ZLVPermissionManager& manager,
                                                                     int64_t status, int64_t oldStatus) {
        (void)manager;
        (void)status;
        (void)oldStatus;
    }
};
