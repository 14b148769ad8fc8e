#pragma once

#include <cstdint>
#include <memory>

#include "api/ZLVAppStateManagerDelegate.h"
#include "api/permissions/ZLVPermission.h"

class ZLVAppStateManagerInterface;

// The application's notification authorisation (ZLVUserNotificationCenter::AuthorizationStatus). The
// platform answers it only asynchronously, so the state stays empty until the settings read started at
// creation completes; the settings are read again at every application-state change and after each
// request, whatever its answer. A request asks for alerts and sounds.
class ZLVNotificationAuthorizationPermission : public ZLVPermission<int64_t>,
                                               public ZLVAppStateManagerDelegate {
public:
    // Registers with `appStateManager` (may be empty) before the first read.
    static std::shared_ptr<ZLVNotificationAuthorizationPermission>
    create(std::weak_ptr<ZLVPermissionManager> permissionManager,
           const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager);

    void request() override;
    void onAppStateManagerChangedState(ZLVAppState state) override;

private:
    explicit ZLVNotificationAuthorizationPermission(std::weak_ptr<ZLVPermissionManager> permissionManager);

    // Starts a settings read whose answer becomes the state.
    void readSettings();
};
