#include "api/permissions/ZLVBluetoothPermissionHelper.h"

#include "api/managers/ZLVAppStateManagerInterface.h"
#include "platform/device/ZLVDevice.h"

std::shared_ptr<ZLVBluetoothPermissionHelper>
ZLVBluetoothPermissionHelper::create(const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager) {
    std::shared_ptr<ZLVBluetoothPermissionHelper> helper(new ZLVBluetoothPermissionHelper());
    if (appStateManager) {
        appStateManager->addListener(helper);
    }
    const ZLVDevice& device = ZLVDevice::shared();
    if (!device.isSystemVersionAtLeast(13)) {
        helper->createCentralManagerIfNeeded();
    } else if (device.isSystemVersionAtLeast(13, 1) &&
               ZLVCentralManager::classAuthorization() != ZLVCentralManager::notDetermined) {
        helper->createCentralManagerIfNeeded();
    }
    return helper;
}

std::shared_ptr<ZLVCentralManager> ZLVBluetoothPermissionHelper::centralManager() const {
    std::lock_guard lock(_mutex);
    return _centralManager;
}

bool ZLVBluetoothPermissionHelper::createCentralManagerIfNeeded() {
    // One creation at a time, so that two requests make one manager (and ask the user once). The pointer's
    // own lock is not held meanwhile: without a main loop the first update arrives inside the creation.
    std::lock_guard creation(_creationMutex);
    if (centralManager()) {
        return false;
    }
    auto made = ZLVCentralManager::create(weak_from_this(), nullptr, {.showPowerAlert = false});
    std::lock_guard lock(_mutex);
    _centralManager = std::move(made);
    return true;
}

void ZLVBluetoothPermissionHelper::centralManagerDidUpdateState(ZLVCentralManager& central) {
    (void)central;
    notifyListeners();
}

void ZLVBluetoothPermissionHelper::onAppStateManagerChangedState(ZLVAppState state) {
    (void)state;
    notifyListeners();
}

void ZLVBluetoothPermissionHelper::notifyListeners() {
    if (!centralManager()) {
        return;
    }
    _listenerManager->notifyListeners(
        [weak = weak_from_this()](ZLVBluetoothPermissionHelperListener& listener) {
            const auto helper = weak.lock();
            if (!helper) {
                return;
            }
            if (const auto central = helper->centralManager()) {
                listener.bluetoothPermissionHelperDidUpdateStateWithManager(*helper, *central);
            }
        });
}
