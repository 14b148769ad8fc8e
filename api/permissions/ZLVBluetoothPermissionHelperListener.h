#pragma once

class ZLVBluetoothPermissionHelper;
class ZLVCentralManager;

// What listens to the Bluetooth permission helper: the Bluetooth permissions.
class ZLVBluetoothPermissionHelperListener {
public:
    virtual ~ZLVBluetoothPermissionHelperListener() = default;
    // The helper's central manager told of a state (or authorisation) update, or the application state
    // changed; read what is needed from `manager`. Called on the main thread.
    virtual void bluetoothPermissionHelperDidUpdateStateWithManager(ZLVBluetoothPermissionHelper& helper,
                                                                    ZLVCentralManager& manager) = 0;
};
