#pragma once

#include <cstdint>
#include <memory>

#include "api/permissions/ZLVBluetoothPermissionHelperListener.h"
#include "api/permissions/ZLVPermission.h"

class ZLVBluetoothPermissionHelper;

// The application's Bluetooth authorisation (ZLVCentralManager::Authorization), which the platform offers
// from system version 13: made only there. The first state is the class-level authorisation from 13.1;
// on 13.0 that of the helper's central manager, empty while there is none. Updated by each of the
// helper's notifications; a request makes the central manager when there is none, which asks the user.
class ZLVBluetoothAuthorizationPermission : public ZLVPermission<int64_t>,
                                            public ZLVBluetoothPermissionHelperListener {
public:
    static std::shared_ptr<ZLVBluetoothAuthorizationPermission>
    create(std::weak_ptr<ZLVPermissionManager> permissionManager,
           std::shared_ptr<ZLVBluetoothPermissionHelper> helper);

    void request() override;
    void bluetoothPermissionHelperDidUpdateStateWithManager(ZLVBluetoothPermissionHelper& helper,
                                                            ZLVCentralManager& manager) override;

private:
    ZLVBluetoothAuthorizationPermission(std::weak_ptr<ZLVPermissionManager> permissionManager,
                                        std::shared_ptr<ZLVBluetoothPermissionHelper> helper);

    const std::weak_ptr<ZLVBluetoothPermissionHelper> _helper;
};
