/*
 * Builds the permission objects, connects them to the listeners, and answers state queries and
 * requests by forwarding to them. A platform change reaches a permission, which stores it and runs
 * the callback installed here; that callback passes it on through the listener manager. The
 * location status is queried from the shared helper instead of from a permission. Deciding whether
 * to ask the user goes through a memo keyed by permission type and is separate from requesting, so
 * a caller that wants the delegate's view calls the should-request method before the request
 * method. The Bluetooth paths also branch on system version 13.
 */
#include "api/permissions/ZLVPermissionManager.h"

#include "api/ZLVApplicationInfoHelper.h"
#include "api/managers/ZLVAppStateManagerInterface.h"
#include "api/permissions/ZLVBluetoothAuthorizationPermission.h"
#include "api/permissions/ZLVBluetoothPermissionHelper.h"
#include "api/permissions/ZLVBluetoothServicesPermission.h"
#include "api/permissions/ZLVCameraAuthorizationPermission.h"
#include "api/permissions/ZLVLocationAuthorizationHelper.h"
#include "api/permissions/ZLVLocationAuthorizationPermission.h"
#include "api/permissions/ZLVLocationServicesPermission.h"
#include "api/permissions/ZLVNotificationAuthorizationPermission.h"
#include "platform/bluetooth/ZLVCentralManager.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/device/ZLVDevice.h"
#include "platform/location/ZLVLocationManager.h"
#include "platform/notifications/ZLVUserNotificationCenter.h"

#include <utility>

namespace {

// Installs on `permission` a change callback that calls `report` on each of the manager's listeners
// with the manager, the new state and the old one, an unknown state given as `State{}` (0, no).
// States are stored on the main thread, so the callback runs there and so do the listeners.
template <typename Permission, typename Report>
void permissionManagerInstallReport(
    const std::shared_ptr<Permission>& permission, const std::weak_ptr<ZLVPermissionManager>& weakManager,
    const std::shared_ptr<ZLVListenerManager<ZLVPermissionManagerListener>>& listeners, Report report) {
    using State = typename Permission::StateType;
    // The manager owns the permission and the permission owns this callback, so capturing the
    // manager by shared pointer would form a cycle and none of them would be freed. With weak
    // captures, a state that arrives after the manager has ended finds nothing to lock and is
    // dropped.
    permission->setStateChangeHandler(
        [weakManager, weakListeners = std::weak_ptr(listeners),
         report](const std::optional<State>& oldState, const std::optional<State>& newState) {
            const auto manager = weakManager.lock();
            const auto set = weakListeners.lock();
            if (!manager || !set) {
                return;
            }
            // The lambda holds the manager strongly, so the reference given to listeners stays
            // valid for as long as the lambda exists. An empty old state becomes State{}: when a
            // permission goes from empty to a first known status of 0, that counts as a change,
            // and the listeners are called with 0 as both the new and the old value.
            set->notifyListeners([manager, report, state = newState.value_or(State{}),
                                  old = oldState.value_or(State{})](ZLVPermissionManagerListener& listener) {
                report(listener, *manager, state, old);
            });
        });
}

} // namespace

ZLVPermissionManager::ZLVPermissionManager(
    const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager)
    : _bluetoothPermissionHelper(ZLVBluetoothPermissionHelper::create(appStateManager)),
      _locationAuthorizationHelper(ZLVLocationAuthorizationHelper::create(appStateManager)),
      _appStateManager(appStateManager) {}

ZLVPermissionManager::~ZLVPermissionManager() = default;

std::shared_ptr<ZLVPermissionManager> ZLVPermissionManager::initWithAppStateManager(
    const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager) {
    std::shared_ptr<ZLVPermissionManager> manager(new ZLVPermissionManager(appStateManager));
    // A separate step after construction, because the permissions and callbacks need
    // weak_from_this(), which is empty until the shared pointer above owns the manager. The two
    // helpers are already made by the constructor, since the permissions are built on them.
    manager->createPermissions();
    return manager;
}

void ZLVPermissionManager::createPermissions() {
    const std::weak_ptr<ZLVPermissionManager> weak = weak_from_this();
    const auto appState = appStateManager();

    _bluetoothServicesPermission = ZLVBluetoothServicesPermission::create(weak, _bluetoothPermissionHelper);
    permissionManagerInstallReport(
        _bluetoothServicesPermission, weak, _listenerManager,
        [](ZLVPermissionManagerListener& listener, ZLVPermissionManager& manager, int64_t state,
           int64_t old) { listener.permissionManagerDidUpdateBluetoothServicesState(manager, state, old); });
    // Below version 13 the pointer stays empty, so code that uses this permission has to test it
    // first. The other permissions are made unconditionally and are used without a test.
    if (ZLVDevice::shared().isSystemVersionAtLeast(13)) {
        _bluetoothAuthorizationPermission =
            ZLVBluetoothAuthorizationPermission::create(weak, _bluetoothPermissionHelper);
        permissionManagerInstallReport(_bluetoothAuthorizationPermission, weak, _listenerManager,
                                       [](ZLVPermissionManagerListener& listener,
                                          ZLVPermissionManager& manager, int64_t state, int64_t old) {
                                           listener.permissionManagerDidUpdateBluetoothAuthorizationState(
                                               manager, state, old);
                                       });
    }
    _locationServicesPermission = ZLVLocationServicesPermission::create(weak, appState);
    permissionManagerInstallReport(
        _locationServicesPermission, weak, _listenerManager,
        [](ZLVPermissionManagerListener& listener, ZLVPermissionManager& manager, bool state, bool old) {
            (void)old;
            // The listener method for this switch takes only the new state; with a bool that
            // reports only changes, the old one is its opposite, or was not yet known.
            listener.permissionManagerDidUpdateLocationServicesState(manager, state);
        });
    // Used for both location permissions. Each keeps its own copy of the helper's status and
    // compares against it separately, so one status change reaches the listeners through the
    // "always" permission and again through the "when in use" one, with the same pair of values.
    const auto reportLocation = [](ZLVPermissionManagerListener& listener, ZLVPermissionManager& manager,
                                   int32_t status, int32_t old) {
        listener.permissionManagerDidUpdateLocationAuthorizationStatus(manager, status, old);
    };
    _locationAuthorizationAlwaysPermission =
        ZLVLocationAuthorizationPermission::create(weak, _locationAuthorizationHelper, false);
    permissionManagerInstallReport(_locationAuthorizationAlwaysPermission, weak, _listenerManager,
                                   reportLocation);
    _locationAuthorizationWhenInUsePermission =
        ZLVLocationAuthorizationPermission::create(weak, _locationAuthorizationHelper, true);
    permissionManagerInstallReport(_locationAuthorizationWhenInUsePermission, weak, _listenerManager,
                                   reportLocation);
    // The settings read started here finishes later, so until then the status query answers 0 and
    // the first answer is reported as a change. The location permissions differ: they already hold
    // a state when create() returns.
    _notificationAuthorizationPermission = ZLVNotificationAuthorizationPermission::create(weak, appState);
    permissionManagerInstallReport(_notificationAuthorizationPermission, weak, _listenerManager,
                                   [](ZLVPermissionManagerListener& listener, ZLVPermissionManager& manager,
                                      int64_t status, int64_t old) {
                                       listener.permissionManagerDidUpdateUserNotificationAuthorizationStatus(
                                           manager, status, old);
                                   });
    _cameraAuthorizationPermission = ZLVCameraAuthorizationPermission::create(weak, appState);
    permissionManagerInstallReport(_cameraAuthorizationPermission, weak, _listenerManager,
                                   [](ZLVPermissionManagerListener& listener, ZLVPermissionManager& manager,
                                      int64_t status, int64_t old) {
                                       listener.permissionManagerDidUpdateCameraAuthorizationStatus(
                                           manager, status, old);
                                   });
}

std::shared_ptr<ZLVPermissionManagerDelegate> ZLVPermissionManager::delegate() const {
    std::lock_guard lock(_mutex);
    return _delegate.lock();
}

// Replacing the delegate does not clear the remembered answers, so a new delegate is asked only
// about types that have none yet.
void ZLVPermissionManager::setDelegate(std::weak_ptr<ZLVPermissionManagerDelegate> delegate) {
    std::lock_guard lock(_mutex);
    _delegate = std::move(delegate);
}

int64_t ZLVPermissionManager::bluetoothServicesState() const {
    return _bluetoothServicesPermission->nativeState().value_or(0);
}

bool ZLVPermissionManager::isBluetoothServicesEnabled() const {
    return bluetoothServicesState() == ZLVCentralManager::poweredOn;
}

// Two cases give 0: there is no permission object, or there is one whose state is still empty.
int64_t ZLVPermissionManager::bluetoothAuthorizationState() const {
    return _bluetoothAuthorizationPermission ? _bluetoothAuthorizationPermission->nativeState().value_or(0)
                                             : 0;
}

// The version test must come before the state test. On version 12 bluetoothAuthorizationState() is
// 0, which stands for no authorisation concept there and not for a refusal, so the answer has to
// be yes without looking at it.
bool ZLVPermissionManager::hasBluetoothAuthorization() const {
    if (!ZLVDevice::shared().isSystemVersionAtLeast(13)) {
        return true;
    }
    return bluetoothAuthorizationState() == ZLVCentralManager::allowedAlways;
}

bool ZLVPermissionManager::isLocationServicesEnabled() const {
    return _locationServicesPermission->nativeState().value_or(false);
}

// The helper is the source both location permissions copy from, so this needs no fallback for an
// empty state and does not depend on their having handled the latest notification.
int32_t ZLVPermissionManager::locationAuthorizationStatus() const {
    return _locationAuthorizationHelper->authorizationStatus();
}

bool ZLVPermissionManager::hasLocationAuthorizationAlways() const {
    return locationAuthorizationStatus() == ZLVLocationManager::authorizedAlways;
}

// An exact match: with the status at authorizedAlways this is false, even though that grant is the
// wider one. Callers that accept either use hasLocationAuthorizationWhenInUseOrAlways().
bool ZLVPermissionManager::hasLocationAuthorizationWhenInUse() const {
    return locationAuthorizationStatus() == ZLVLocationManager::authorizedWhenInUse;
}

bool ZLVPermissionManager::hasLocationAuthorizationWhenInUseOrAlways() const {
    const int32_t status = locationAuthorizationStatus();
    return status == ZLVLocationManager::authorizedAlways ||
           status == ZLVLocationManager::authorizedWhenInUse;
}

int64_t ZLVPermissionManager::userNotificationAuthorizationStatus() const {
    return _notificationAuthorizationPermission->nativeState().value_or(0);
}

bool ZLVPermissionManager::hasUserNotificationAuthorization() const {
    return userNotificationAuthorizationStatus() == ZLVUserNotificationCenter::authorized;
}

int64_t ZLVPermissionManager::cameraAuthorizationStatus() const {
    return _cameraAuthorizationPermission->nativeState().value_or(0);
}

bool ZLVPermissionManager::hasCameraAuthorization() const {
    return cameraAuthorizationStatus() == ZLVCaptureDevice::authorized;
}

// The result has three outcomes: true below version 13, false from 13 on without a usage text, and
// empty when neither settles it and the memo and delegate must decide. The version is tested
// first, so a missing usage text has no effect on older systems.
std::optional<bool> ZLVPermissionManager::bluetoothRequestGate() {
    if (!ZLVDevice::shared().isSystemVersionAtLeast(13)) {
        return true;
    }
    if (!ZLVApplicationInfoHelper::isBluetoothPrivacyDescriptionEnabled()) {
        return false;
    }
    return std::nullopt;
}

// Looks in the memo, asks the delegate outside the lock, then stores the answer under the lock.
// The member pointer selects which delegate question belongs to the type, so the six public
// methods share one decision.
bool ZLVPermissionManager::shouldRequest(ZLVPermissionType type,
                                         bool (ZLVPermissionManagerDelegate::*ask)(ZLVPermissionManager&)) {
    std::shared_ptr<ZLVPermissionManagerDelegate> delegate;
    {
        std::lock_guard lock(_mutex);
        if (const auto found = _askedPreferences.find(type); found != _askedPreferences.end()) {
            return found->second;
        }
        // Locking the weak pointer here keeps the delegate alive through the call below, even if
        // setDelegate replaces it meanwhile. Without a delegate the default yes is stored as well,
        // so a delegate set later is not asked about this type.
        delegate = _delegate.lock();
    }
    // Asked without the lock: the delegate may call back into the manager. Two first calls racing may
    // both ask; the first answer stored is the one kept and given to both.
    const bool answer = delegate ? ((*delegate).*ask)(*this) : true;
    std::lock_guard lock(_mutex);
    // try_emplace leaves an existing entry alone. If one thread got true and stored it while
    // another got false, the second insertion fails, first points at the stored true, and both
    // callers return true.
    return _askedPreferences.try_emplace(type, answer).first->second;
}

bool ZLVPermissionManager::shouldRequestBluetoothServicesPermission() {
    // This tests whether the gate gave an answer, not whether the answer is yes: a gate holding
    // false enters the branch and returns false. Only an empty gate goes on to the delegate.
    if (const auto gate = bluetoothRequestGate()) {
        return *gate;
    }
    return shouldRequest(
        {ZLVPermissionType::Kind::bluetoothServices},
        &ZLVPermissionManagerDelegate::permissionManagerShouldRequestBluetoothServicesPermission);
}

bool ZLVPermissionManager::shouldRequestBluetoothAuthorizationPermission() {
    if (const auto gate = bluetoothRequestGate()) {
        return *gate;
    }
    return shouldRequest(
        {ZLVPermissionType::Kind::bluetoothAuthorization},
        &ZLVPermissionManagerDelegate::permissionManagerShouldRequestBluetoothAuthorizationPermission);
}

// The argument is the "for when in use" flag, so false selects "always" here, as it does where the
// permissions are created.
bool ZLVPermissionManager::shouldRequestLocationAuthorizationPermissionForAlways() {
    return shouldRequest(ZLVPermissionType::locationAuthorization(false),
                         &ZLVPermissionManagerDelegate::
                             permissionManagerShouldRequestLocationAuthorizationPermissionForAlways);
}

bool ZLVPermissionManager::shouldRequestLocationAuthorizationPermissionForWhenInUse() {
    return shouldRequest(ZLVPermissionType::locationAuthorization(true),
                         &ZLVPermissionManagerDelegate::
                             permissionManagerShouldRequestLocationAuthorizationPermissionForWhenInUse);
}

bool ZLVPermissionManager::shouldRequestUserNotificationAuthorizationPermission() {
    return shouldRequest(
        {ZLVPermissionType::Kind::userNotifications},
        &ZLVPermissionManagerDelegate::permissionManagerShouldRequestUserNotificationAuthorizationPermission);
}

bool ZLVPermissionManager::shouldRequestCameraAuthorizationPermission() {
    return shouldRequest(
        {ZLVPermissionType::Kind::camera},
        &ZLVPermissionManagerDelegate::permissionManagerShouldRequestCameraAuthorizationPermission);
}

void ZLVPermissionManager::requestBluetoothServicesPermission() {
    _bluetoothServicesPermission->request();
}

void ZLVPermissionManager::requestBluetoothAuthorizationPermission() {
    // Empty below version 13, where the call does nothing.
    if (_bluetoothAuthorizationPermission) {
        _bluetoothAuthorizationPermission->request();
    }
}

void ZLVPermissionManager::requestLocationAuthorizationPermissionForAlways() {
    _locationAuthorizationAlwaysPermission->request();
}

// Goes to the same location manager as the "always" request. The answer returns through the shared
// helper, so both location permissions take the new status whichever of them was asked.
void ZLVPermissionManager::requestLocationAuthorizationPermissionForWhenInUse() {
    _locationAuthorizationWhenInUsePermission->request();
}

void ZLVPermissionManager::requestUserNotificationAuthorizationPermission() {
    _notificationAuthorizationPermission->request();
}

void ZLVPermissionManager::requestCameraAuthorizationPermission() {
    _cameraAuthorizationPermission->request();
}

// The callbacks installed in createPermissions notify this same listener manager, so one
// registration covers all the permissions.
void ZLVPermissionManager::addListener(std::shared_ptr<ZLVPermissionManagerListener> listener) {
    _listenerManager->addListener(std::move(listener));
}

void ZLVPermissionManager::removeListener(std::shared_ptr<ZLVPermissionManagerListener> listener) {
    _listenerManager->removeListener(std::move(listener));
}
