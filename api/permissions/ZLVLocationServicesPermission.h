#pragma once

#include <memory>

#include "api/ZLVAppStateManagerDelegate.h"
#include "api/permissions/ZLVPermission.h"

class ZLVAppStateManagerInterface;

// Whether location services are on system-wide: the class-level switch of the location manager, read
// at creation and again at every application-state change (the platform tells no one when it flips).
// It cannot be requested.
class ZLVLocationServicesPermission : public ZLVPermission<bool>, public ZLVAppStateManagerDelegate {
public:
    // Registers with `appStateManager` (may be empty) before the first read.
    static std::shared_ptr<ZLVLocationServicesPermission>
    create(std::weak_ptr<ZLVPermissionManager> permissionManager,
           const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager);

    void onAppStateManagerChangedState(ZLVAppState state) override;

private:
    explicit ZLVLocationServicesPermission(std::weak_ptr<ZLVPermissionManager> permissionManager);
};
