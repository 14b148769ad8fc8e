#pragma once

#include <cstdint>
#include <memory>

#include "api/permissions/ZLVBluetoothPermissionHelperListener.h"
#include "api/permissions/ZLVPermission.h"

class ZLVBluetoothPermissionHelper;

// Whether the Bluetooth adapter is on: the state of the helper's central manager (ZLVCentralManager::
// State), empty while the helper has none. Updated by each of the helper's notifications; a request
// makes the central manager when there is none, which asks the user.
class ZLVBluetoothServicesPermission : public ZLVPermission<int64_t>,
                                       public ZLVBluetoothPermissionHelperListener {
public:
    static std::shared_ptr<ZLVBluetoothServicesPermission>
    create(std::weak_ptr<ZLVPermissionManager> permissionManager,
           std::shared_ptr<ZLVBluetoothPermissionHelper> helper);

    void request() override;
    void bluetoothPermissionHelperDidUpdateStateWithManager(ZLVBluetoothPermissionHelper& helper,
                                                            ZLVCentralManager& manager) override;

private:
    ZLVBluetoothServicesPermission(std::weak_ptr<ZLVPermissionManager> permissionManager,
                                   std::shared_ptr<ZLVBluetoothPermissionHelper> helper);

    // Owned by the permission manager, which outlives its permissions' use of it.
    const std::weak_ptr<ZLVBluetoothPermissionHelper> _helper;
};
