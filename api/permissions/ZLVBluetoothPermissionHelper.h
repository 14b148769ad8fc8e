#pragma once

#include <memory>
#include <mutex>

#include "api/ZLVAppStateManagerDelegate.h"
#include "api/ZLVListenerManager.h"
#include "api/permissions/ZLVBluetoothPermissionHelperListener.h"
#include "platform/bluetooth/ZLVCentralManager.h"

class ZLVAppStateManagerInterface;

// Owns the one Bluetooth central manager the Bluetooth permissions share, and forwards its updates to
// them. Making a central manager is what makes the system ask the user for Bluetooth, so the helper
// makes one at creation only where that asks nothing new: before system version 13 always, from 13.1
// once the class-level authorisation is determined, on 13.0 never; otherwise only a request makes it.
// Once made, it is kept for the helper's life.
//
// Each update of the central manager, and each application-state change, tells the listeners (on the
// main thread, through the weak listener set) while a central manager exists; without one nothing
// happens. Made by create() and held in a shared pointer: the central manager, the app-state facade and
// the posted work hold it weakly. Safe from any thread.
class ZLVBluetoothPermissionHelper : public ZLVCentralManagerDelegate,
                                     public ZLVAppStateManagerDelegate,
                                     public std::enable_shared_from_this<ZLVBluetoothPermissionHelper> {
public:
    // `appStateManager` may be empty.
    static std::shared_ptr<ZLVBluetoothPermissionHelper>
    create(const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager);

    const std::shared_ptr<ZLVListenerManager<ZLVBluetoothPermissionHelperListener>>& listenerManager() const {
        return _listenerManager;
    }
    std::shared_ptr<ZLVCentralManager> centralManager() const;
    // Makes the central manager (the helper its delegate, callbacks on the main queue, no power alert)
    // unless one exists; true when it made one.
    bool createCentralManagerIfNeeded();

    void centralManagerDidUpdateState(ZLVCentralManager& central) override;
    void onAppStateManagerChangedState(ZLVAppState state) override;

private:
    ZLVBluetoothPermissionHelper() = default;

    void notifyListeners();

    const std::shared_ptr<ZLVListenerManager<ZLVBluetoothPermissionHelperListener>> _listenerManager =
        ZLVListenerManager<ZLVBluetoothPermissionHelperListener>::create();

    std::mutex _creationMutex; // serialises central-manager creation; taken before _mutex
    mutable std::mutex _mutex; // guards _centralManager; never held while a listener runs
    std::shared_ptr<ZLVCentralManager> _centralManager;
};
