/*
 * Runs the Bluetooth central manager as configuration and permissions allow. Starting and stopping
 * post tasks to the main queue, where the started flag changes and the delegate is attached or
 * removed; a permission change after the start tries the attachment again. The manager is made on
 * first need, guarded by a mutex, and kept when the coordinator stops. Its state reports arrive
 * through the delegate and are passed on to the listeners. The state and authorization queries
 * create no manager.
 */
#include "api/input/ZLVCoreBluetoothCoordinator.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVLogger.h"
#include "api/ZLVMainQueueDispatch.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "platform/device/ZLVDevice.h"

#include <utility>

std::shared_ptr<ZLVCoreBluetoothCoordinator> ZLVCoreBluetoothCoordinator::initWithConfigurationManager(
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
    std::shared_ptr<ZLVPermissionManager> permissionManager) {
    std::shared_ptr<ZLVCoreBluetoothCoordinator> coordinator(
        new ZLVCoreBluetoothCoordinator(std::move(configurationManager), std::move(permissionManager)));
    // Registered here and not in the constructor, because no shared pointer to the object exists
    // until construction is over.
    if (coordinator->_permissionManager) {
        coordinator->_permissionManager->addListener(coordinator);
    }
    return coordinator;
}

ZLVCoreBluetoothCoordinator::ZLVCoreBluetoothCoordinator(
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
    std::shared_ptr<ZLVPermissionManager> permissionManager)
    : _configurationManager(std::move(configurationManager)),
      _permissionManager(std::move(permissionManager)) {}

void ZLVCoreBluetoothCoordinator::start() {
    if (!isCoreBluetoothEnabled()) {
        ZLV_PUBLIC_LOG_INFO(
            "%@", "CoreBluetooth disabled in the configuration. CoreBluetoothCoordinator won't start.");
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this()] {
        const auto self = weak.lock();
        // Tested and set inside the main-queue task, so a second start finds the flag set and
        // neither logs nor attaches again.
        if (!self || self->_isStarted.load()) {
            return;
        }
        // Set even if no manager can be made yet: the permission callbacks need the flag to attach
        // one later.
        self->_isStarted.store(true);
        ZLV_PUBLIC_LOG_INFO("%@", "[START] CoreBluetooth");
        self->attachToCentralManager();
    });
}

void ZLVCoreBluetoothCoordinator::stop() {
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        ZLV_PUBLIC_LOG_INFO("%@", "[STOP] CoreBluetooth");
        // Looks up the manager without creating one just to detach it; the object stays for the
        // next start.
        if (const auto central = self->existingCentralManager()) {
            central->setDelegate({});
        }
        self->_isStarted.store(false);
    });
}

int64_t ZLVCoreBluetoothCoordinator::coreBluetoothState() const {
    if (!isCoreBluetoothEnabled()) {
        return 0;
    }
    const auto central = existingCentralManager();
    return central ? central->state() : 0;
}

int64_t ZLVCoreBluetoothCoordinator::coreBluetoothAuthorization() const {
    if (!isCoreBluetoothEnabled()) {
        return 0;
    }
    if (ZLVDevice::shared().isSystemVersionAtLeast(13, 1)) {
        return ZLVCentralManager::classAuthorization();
    }
    // Earlier systems know it only per manager; a query creates none.
    const auto central = existingCentralManager();
    return central ? central->authorization() : 0;
}

bool ZLVCoreBluetoothCoordinator::isCoreBluetoothEnabled() const {
    // A missing link anywhere in this chain counts as disabled. The chain is read on each call, so
    // a changed configuration takes effect at the next one.
    const auto global = _configurationManager ? _configurationManager->globalConfiguration() : nullptr;
    const auto position = global ? global->positionManagerConfiguration() : nullptr;
    return position && position->isCoreBluetoothEnabled();
}

bool ZLVCoreBluetoothCoordinator::shouldCreateCoreBluetoothManagers() const {
    if (!isCoreBluetoothEnabled() || !_permissionManager) {
        return false;
    }
    // One of these is enough. The last lets a manager be made before authorization exists, since
    // on iOS creating one can bring up the permission prompt.
    return _permissionManager->isBluetoothServicesEnabled() ||
           _permissionManager->hasBluetoothAuthorization() ||
           _permissionManager->shouldRequestBluetoothAuthorizationPermission();
}

std::shared_ptr<ZLVCentralManager> ZLVCoreBluetoothCoordinator::existingCentralManager() const {
    // The lock covers copying the pointer; the copy then keeps the manager alive while the caller
    // uses it.
    std::lock_guard lock(_centralMutex);
    return _centralManager;
}

// The reported numbers are not used; the shared handler asks the permission manager for the
// current state instead.
void ZLVCoreBluetoothCoordinator::permissionManagerDidUpdateBluetoothServicesState(ZLVPermissionManager&,
                                                                                   int64_t, int64_t) {
    updateManagersAfterPermissionStateChanges();
}

void ZLVCoreBluetoothCoordinator::permissionManagerDidUpdateBluetoothAuthorizationState(ZLVPermissionManager&,
                                                                                        int64_t, int64_t) {
    updateManagersAfterPermissionStateChanges();
}

void ZLVCoreBluetoothCoordinator::updateManagersAfterPermissionStateChanges() {
    // Stricter than the check for creating a manager: here services and authorization must both be
    // present.
    if (!isCoreBluetoothEnabled() || !_isStarted.load() || !_permissionManager ||
        !_permissionManager->isBluetoothServicesEnabled() ||
        !_permissionManager->hasBluetoothAuthorization()) {
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->attachToCentralManager();
        }
    });
}

void ZLVCoreBluetoothCoordinator::centralManagerDidUpdateState(ZLVCentralManager& central) {
    ZLV_PUBLIC_LOG_VERBOSE("+ CBCentralManager - updated state - %d", static_cast<int>(central.state()));
    ZLV_PUBLIC_LOG_VERBOSE("%@", "Notifying new CB state");
    // Each listener reads the state when its task runs, not when the change arrived.
    notifyAllListeners([weak = weak_from_this()](ZLVCoreBluetoothCoordinatorDelegate& listener) {
        // A waiting notification does not keep the coordinator alive; if it is gone by then, the
        // listener is told 0.
        const auto self = weak.lock();
        const auto central = self ? self->existingCentralManager() : nullptr;
        listener.onCoreBluetoothDidUpdateState(central ? central->state() : 0);
    });
}

// Gives null when the conditions fail, even if a manager already exists. The emptiness test and
// the creation share one lock, so concurrent callers get the same manager.
std::shared_ptr<ZLVCentralManager> ZLVCoreBluetoothCoordinator::centralManager() {
    if (!shouldCreateCoreBluetoothManagers()) {
        return nullptr;
    }
    std::lock_guard lock(_centralMutex);
    if (!_centralManager) {
        // No delegate yet, reports on the main queue, default options.
        _centralManager = ZLVCentralManager::create({}, nullptr, {});
    }
    return _centralManager;
}

void ZLVCoreBluetoothCoordinator::attachToCentralManager() {
    if (const auto central = centralManager()) {
        // The coordinator owns the manager, so a strong reference back would form a cycle that
        // keeps both alive.
        central->setDelegate(weak_from_this());
    }
}
