#pragma once

#include "api/ZLVAdvertiser.h"
#include "api/input/ZLVCoreBluetoothCoordinatorDelegate.h"
#include "api/permissions/ZLVPermissionManagerListener.h"
#include "platform/bluetooth/ZLVCentralManager.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class ZLVConfigurationManagerInterface;
class ZLVPermissionManager;

// Watches the state of the device's Bluetooth adapter through the platform's central manager and tells
// its listeners when it changes. It neither scans nor connects.
//
// THE CENTRAL MANAGER IS CREATED ONLY ON THE MAIN THREAD, INSIDE THE COORDINATOR'S OWN STEPS (start and
// the step after a permission change), and only when the configuration switches Bluetooth input on
// ("isCoreBluetoothEnabled") and the adapter is on, or the application is authorised, or the permission
// manager allows asking: creating it can make the platform prompt the user, and that prompt stays under
// the permission manager's control. The queries never create it: before it exists they answer 0.
//
// Threads: start, stop and the permission steps run on the main thread (posted there when called
// elsewhere); the central manager reports on the main thread; listeners are told through ZLVAdvertiser
// (one task per listener on the default-priority global queue), each reading the adapter state when its
// task runs. The queries may be called from any thread. Registered with the permission manager for its
// whole life (held weakly there). Must be owned by a shared pointer.
class ZLVCoreBluetoothCoordinator : public ZLVAdvertiser<ZLVCoreBluetoothCoordinatorDelegate>,
                                    public ZLVCentralManagerDelegate,
                                    public ZLVPermissionManagerListener,
                                    public std::enable_shared_from_this<ZLVCoreBluetoothCoordinator> {
public:
    // Registers with `permissionManager` as its listener; creates no central manager.
    static std::shared_ptr<ZLVCoreBluetoothCoordinator>
    initWithConfigurationManager(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                                 std::shared_ptr<ZLVPermissionManager> permissionManager);

    // With Bluetooth input off: logs "CoreBluetooth disabled in the configuration. CoreBluetoothCoordinator
    // won't start." (info) and does nothing more. Otherwise, on the main thread and once until stop: logs
    // "[START] CoreBluetooth" and becomes the central manager's delegate, creating it when permitted.
    virtual void start();
    // On the main thread: logs "[STOP] CoreBluetooth", detaches from the central manager (which stays)
    // and is no longer started.
    virtual void stop();

    // 0 with Bluetooth input off or without a central manager; else the manager's state.
    int64_t coreBluetoothState() const;
    // 0 with Bluetooth input off; else the platform's class-level authorisation (system version 13.1
    // on), or before that the central manager's (0 without one).
    int64_t coreBluetoothAuthorization() const;
    bool isCoreBluetoothEnabled() const;
    // May the central manager exist now (asks the permission manager)?
    bool shouldCreateCoreBluetoothManagers() const;
    bool isStarted() const { return _isStarted.load(); }
    // The central manager, when one was created.
    std::shared_ptr<ZLVCentralManager> existingCentralManager() const;

    // The permission manager's changes of the Bluetooth state and authorisation: when started, enabled,
    // the adapter on and the application authorised, the coordinator becomes the delegate of the central
    // manager (created now if needed) on the main thread. The arguments are not read.
    void permissionManagerDidUpdateBluetoothServicesState(ZLVPermissionManager& manager, int64_t state,
                                                          int64_t oldState) override;
    void permissionManagerDidUpdateBluetoothAuthorizationState(ZLVPermissionManager& manager, int64_t state,
                                                               int64_t oldState) override;
    void updateManagersAfterPermissionStateChanges();

    void centralManagerDidUpdateState(ZLVCentralManager& central) override;

protected:
    // For a coordinator standing in for this one (start and stop are virtual); initWithConfigurationManager
    // also registers with the permission manager.
    ZLVCoreBluetoothCoordinator(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                                std::shared_ptr<ZLVPermissionManager> permissionManager);

private:
    // Main thread only: the central manager when the permission rule allows it, created if needed;
    // none (an existing one untouched) when it does not.
    std::shared_ptr<ZLVCentralManager> centralManager();
    // Main thread only: the delegate of the central manager, when there may be one.
    void attachToCentralManager();

    std::atomic<bool> _isStarted{false}; // written on the main thread only
    mutable std::mutex _centralMutex;    // guards _centralManager (written on the main thread only)
    std::shared_ptr<ZLVCentralManager> _centralManager;
    const std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;
    const std::shared_ptr<ZLVPermissionManager> _permissionManager;
};
