#pragma once

#include <cstdint>

// What hears the Bluetooth coordinator (ZLVCoreBluetoothCoordinator). Optional.
class ZLVCoreBluetoothCoordinatorDelegate {
public:
    virtual ~ZLVCoreBluetoothCoordinatorDelegate() = default;

    // `state`: the adapter state (ZLVCentralManager::State, 0 to 5).
    virtual void onCoreBluetoothDidUpdateState(int64_t state) { (void)state; }
};
