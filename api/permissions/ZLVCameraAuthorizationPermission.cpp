#include "api/permissions/ZLVCameraAuthorizationPermission.h"

#include "api/managers/ZLVAppStateManagerInterface.h"
#include "platform/camera/ZLVCaptureDevice.h"

ZLVCameraAuthorizationPermission::ZLVCameraAuthorizationPermission(
    std::weak_ptr<ZLVPermissionManager> permissionManager)
    : ZLVPermission(std::move(permissionManager), {ZLVPermissionType::Kind::camera}) {}

std::shared_ptr<ZLVCameraAuthorizationPermission> ZLVCameraAuthorizationPermission::create(
    std::weak_ptr<ZLVPermissionManager> permissionManager,
    const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager) {
    std::shared_ptr<ZLVCameraAuthorizationPermission> permission(
        new ZLVCameraAuthorizationPermission(std::move(permissionManager)));
    if (appStateManager) {
        appStateManager->addListener(permission);
    }
    permission->storeFirstState(
        ZLVCaptureDevice::authorizationStatusForMediaType(ZLVCaptureDevice::kMediaTypeVideo));
    return permission;
}

void ZLVCameraAuthorizationPermission::request() {
    ZLVCaptureDevice::requestAccessForMediaType(
        ZLVCaptureDevice::kMediaTypeVideo, [weak = weak_from_this()](bool granted) {
            (void)granted;
            if (const auto self = std::static_pointer_cast<ZLVCameraAuthorizationPermission>(weak.lock())) {
                self->updateNativeState(
                    ZLVCaptureDevice::authorizationStatusForMediaType(ZLVCaptureDevice::kMediaTypeVideo));
            }
        });
}

void ZLVCameraAuthorizationPermission::onAppStateManagerChangedState(ZLVAppState state) {
    (void)state;
    updateNativeState(ZLVCaptureDevice::authorizationStatusForMediaType(ZLVCaptureDevice::kMediaTypeVideo));
}
