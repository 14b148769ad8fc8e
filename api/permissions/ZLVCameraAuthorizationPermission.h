#pragma once

#include <cstdint>
#include <memory>

#include "api/ZLVAppStateManagerDelegate.h"
#include "api/permissions/ZLVPermission.h"

class ZLVAppStateManagerInterface;

// The application's camera authorisation for video (ZLVCaptureDevice::AuthorizationStatus): read at
// creation, at every application-state change and when a request completes, whatever its answer.
class ZLVCameraAuthorizationPermission : public ZLVPermission<int64_t>, public ZLVAppStateManagerDelegate {
public:
    // Registers with `appStateManager` (may be empty) before the first read.
    static std::shared_ptr<ZLVCameraAuthorizationPermission>
    create(std::weak_ptr<ZLVPermissionManager> permissionManager,
           const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager);

    void request() override;
    void onAppStateManagerChangedState(ZLVAppState state) override;

private:
    explicit ZLVCameraAuthorizationPermission(std::weak_ptr<ZLVPermissionManager> permissionManager);
};
