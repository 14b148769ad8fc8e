/*
 * Reads permission, adapter and AR values from the platform, turns each into an engine state
 * number through the stateFor functions, and hands it to the engine coordinator through report.
 * The update methods pull the current value themselves, so start, the permission callbacks and
 * direct callers share one path per feature. The _started flag gates only the callbacks; an update
 * method called directly reports whether or not start has run.
 */
#include "api/managers/ZLVFeatureAvailabilityCoordinator.h"

#include "api/permissions/ZLVPermissionManager.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"
#include "platform/ar/ZLVARConfiguration.h"
#include "platform/bluetooth/ZLVCentralManager.h"
#include "platform/device/ZLVDevice.h"
#include "platform/location/ZLVLocationManager.h"
#include "platform/notifications/ZLVUserNotificationCenter.h"

#include <utility>

namespace {

// An engine feature state as the conversions answer it.
constexpr int32_t featureAvailabilityState(__ZLVNativeFeatureState state) {
    // report casts this number back to the enum, so the conversion must keep the enumerator's
    // value unchanged.
    return static_cast<int32_t>(state);
}

} // namespace

ZLVFeatureAvailabilityCoordinator::ZLVFeatureAvailabilityCoordinator(
    std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> coordinator,
    std::weak_ptr<ZLVPermissionManager> permissionManager)
    : _coordinator(std::move(coordinator)), _permissionManager(std::move(permissionManager)) {}

std::shared_ptr<ZLVFeatureAvailabilityCoordinator>
ZLVFeatureAvailabilityCoordinator::initWithMultiplatformCoordinator(
    std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> coordinator,
    std::weak_ptr<ZLVPermissionManager> permissionManager) {
    // The constructor is protected, so std::make_shared cannot reach it. A shared pointer has to
    // own the object before start or stop runs, because both may call shared_from_this, which
    // throws std::bad_weak_ptr on an unowned object.
    return std::shared_ptr<ZLVFeatureAvailabilityCoordinator>(
        new ZLVFeatureAvailabilityCoordinator(std::move(coordinator), std::move(permissionManager)));
}

void ZLVFeatureAvailabilityCoordinator::start() {
    // Set before the listener is registered, so that a change arriving as soon as listening begins
    // passes the callbacks' check.
    _started = true;
    updateCoreBluetoothState();
    updateCoreBluetoothAuthorizationStatus();
    updateCoreLocationAuthorizationStatus();
    updateUserNotificationAuthorizationStatus();
    updateArSupportState();
    // Without a manager only the listening is skipped; the reports above have been made already.
    if (const auto manager = permissionManager()) {
        manager->addListener(shared_from_this());
    }
}

void ZLVFeatureAvailabilityCoordinator::stop() {
    // Cleared before the removal, which the manager applies later on the main thread: a callback
    // that still arrives in between finds false and reports nothing.
    _started = false;
    if (const auto manager = permissionManager()) {
        // Needs a living owner just as start does. Called from a destructor, shared_from_this
        // would throw, so the owner has to call stop before it lets go of the last pointer.
        manager->removeListener(shared_from_this());
    }
}

void ZLVFeatureAvailabilityCoordinator::updateCoreBluetoothState() {
    // The local shared pointer keeps the manager alive until its value has been read, even if its
    // owner releases it meanwhile.
    const auto manager = permissionManager();
    report(__ZLVNativeFeature::Bluetooth,
           stateForBluetoothState(manager ? manager->bluetoothServicesState() : 0));
}

void ZLVFeatureAvailabilityCoordinator::updateCoreBluetoothAuthorizationStatus() {
    // Returns without a report, so on an older system the engine gets no value for this feature
    // from here, not even NotDetermined.
    if (!ZLVDevice::shared().isSystemVersionAtLeast(13)) {
        return;
    }
    const auto manager = permissionManager();
    report(__ZLVNativeFeature::BluetoothPermission,
           stateForBluetoothAuthorization(manager ? manager->bluetoothAuthorizationState() : 0));
}

void ZLVFeatureAvailabilityCoordinator::updateCoreLocationAuthorizationStatus() {
    const auto manager = permissionManager();
    report(__ZLVNativeFeature::LocationPermission,
           stateForLocationStatus(manager ? manager->locationAuthorizationStatus() : 0));
}

void ZLVFeatureAvailabilityCoordinator::updateUserNotificationAuthorizationStatus() {
    const auto manager = permissionManager();
    report(__ZLVNativeFeature::NotificationsPermission,
           stateForNotificationStatus(manager ? manager->userNotificationAuthorizationStatus() : 0));
}

void ZLVFeatureAvailabilityCoordinator::updateArSupportState() {
    // This value stands for systems below 11, where isSupported is not asked. Version 10 reports
    // OsNotCompatible; version 12 on a device without support reports DeviceNotCompatible.
    int32_t state = featureAvailabilityState(__ZLVNativeFeatureState::OsNotCompatible);
    if (ZLVDevice::shared().isSystemVersionAtLeast(11)) {
        state = ZLVARConfiguration::isSupported()
                    ? featureAvailabilityState(__ZLVNativeFeatureState::Supported)
                    : featureAvailabilityState(__ZLVNativeFeatureState::DeviceNotCompatible);
    }
    // No permission callback leads here, so this state is sent at start and on a direct call only.
    report(__ZLVNativeFeature::ARSupport, state);
}

int32_t ZLVFeatureAvailabilityCoordinator::stateForBluetoothState(int64_t state) {
    switch (state) {
    case ZLVCentralManager::resetting:
        return featureAvailabilityState(__ZLVNativeFeatureState::Resetting);
    case ZLVCentralManager::unsupported:
        return featureAvailabilityState(__ZLVNativeFeatureState::Unsupported);
    case ZLVCentralManager::unauthorized:
        // A missing authorisation thus shows on the Bluetooth feature itself, apart from what is
        // reported for BluetoothPermission.
        return featureAvailabilityState(__ZLVNativeFeatureState::Denied);
    case ZLVCentralManager::poweredOff:
        return featureAvailabilityState(__ZLVNativeFeatureState::Off);
    case ZLVCentralManager::poweredOn:
        return featureAvailabilityState(__ZLVNativeFeatureState::On);
    default:
        // The 0 is reported like any other state, so an unknown adapter state is passed to the
        // engine rather than skipped.
        return 0; // unknown included
    }
}

int32_t ZLVFeatureAvailabilityCoordinator::stateForBluetoothAuthorization(int64_t authorization) {
    switch (authorization) {
    case ZLVCentralManager::restricted:
        return featureAvailabilityState(__ZLVNativeFeatureState::Restricted);
    case ZLVCentralManager::denied:
        return featureAvailabilityState(__ZLVNativeFeatureState::Denied);
    case ZLVCentralManager::allowedAlways:
        return featureAvailabilityState(__ZLVNativeFeatureState::Always);
    default:
        return featureAvailabilityState(__ZLVNativeFeatureState::NotDetermined);
    }
}

int32_t ZLVFeatureAvailabilityCoordinator::stateForLocationStatus(int32_t status) {
    switch (status) {
    case ZLVLocationManager::notDetermined:
        return featureAvailabilityState(__ZLVNativeFeatureState::NotDetermined);
    case ZLVLocationManager::restricted:
        return featureAvailabilityState(__ZLVNativeFeatureState::Restricted);
    case ZLVLocationManager::authorizedAlways:
        return featureAvailabilityState(__ZLVNativeFeatureState::Always);
    case ZLVLocationManager::authorizedWhenInUse:
        return featureAvailabilityState(__ZLVNativeFeatureState::WhenInUse);
    // A denied status has no case of its own: it is answered here together with every value not
    // listed above.
    default:
        return featureAvailabilityState(__ZLVNativeFeatureState::Denied);
    }
}

int32_t ZLVFeatureAvailabilityCoordinator::stateForNotificationStatus(int64_t status) {
    switch (status) {
    case ZLVUserNotificationCenter::notDetermined:
        return featureAvailabilityState(__ZLVNativeFeatureState::NotDetermined);
    case ZLVUserNotificationCenter::denied:
        return featureAvailabilityState(__ZLVNativeFeatureState::Denied);
    case ZLVUserNotificationCenter::authorized:
        // Granted notifications count as On, whereas a full location or Bluetooth grant counts as
        // Always.
        return featureAvailabilityState(__ZLVNativeFeatureState::On);
    case ZLVUserNotificationCenter::provisional:
        return featureAvailabilityState(__ZLVNativeFeatureState::Provisional);
    case ZLVUserNotificationCenter::ephemeral:
        return featureAvailabilityState(__ZLVNativeFeatureState::Unsupported);
    default:
        return 0;
    }
}

void ZLVFeatureAvailabilityCoordinator::permissionManagerDidUpdateBluetoothServicesState(
    ZLVPermissionManager& manager, int64_t state, int64_t oldState) {
    (void)manager;
    (void)state;
    (void)oldState;
    // The value passed in is ignored and the manager is read again, so the report carries the
    // state at the time of the read. After two quick changes both callbacks may report the same,
    // latest state.
    if (_started) {
        updateCoreBluetoothState();
    }
}

void ZLVFeatureAvailabilityCoordinator::permissionManagerDidUpdateBluetoothAuthorizationState(
    ZLVPermissionManager& manager, int64_t state, int64_t oldState) {
    (void)manager;
    (void)state;
    (void)oldState;
    if (_started) {
        updateCoreBluetoothAuthorizationStatus();
    }
}

void ZLVFeatureAvailabilityCoordinator::permissionManagerDidUpdateLocationAuthorizationStatus(
    ZLVPermissionManager& manager, int32_t status, int32_t oldStatus) {
    (void)manager;
    (void)status;
    (void)oldStatus;
    if (_started) {
        updateCoreLocationAuthorizationStatus();
    }
}

void ZLVFeatureAvailabilityCoordinator::permissionManagerDidUpdateUserNotificationAuthorizationStatus(
    ZLVPermissionManager& manager, int64_t status, int64_t oldStatus) {
    (void)manager;
    (void)status;
    (void)oldStatus;
    if (_started) {
        updateUserNotificationAuthorizationStatus();
    }
}

// The single way out to the engine. With an empty coordinator the platform values are still read
// and converted, but nothing is sent.
void ZLVFeatureAvailabilityCoordinator::report(__ZLVNativeFeature feature, int32_t state) {
    if (_coordinator) {
        _coordinator->setFeatureState(static_cast<__ZLVNativeFeature>(feature),
                                      static_cast<__ZLVNativeFeatureState>(state));
    }
}
