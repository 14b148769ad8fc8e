#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "api/permissions/ZLVPermissionManagerListener.h"
#include "engine/backend/__ZLVNativeFeature.h"

class __ZLVFeatureAvailabilityCoordinator;
class ZLVPermissionManager;

// Tells the engine which of the device's native features are available and permitted: the Bluetooth
// adapter and authorisation, the location and notification authorisations (read from the permission
// manager) and augmented-reality support (from the platform), each converted to the engine's feature
// state and reported to the engine's coordinator, which stores, announces and uploads only changes.
//
// start reports all five (the Bluetooth authorisation only from system version 13) and then listens to
// the permission manager, re-reading and reporting a feature on each change of it; stop stops
// listening. A location authorisation change arrives twice (both location permissions report it); the
// second report is equal and changes nothing in the engine. Location services and the camera are not
// reported.
//
// start and stop run on the caller's thread; the permission manager applies the listening and its end
// on the main thread, and calls the listener operations there. Reports call the engine coordinator
// synchronously. With the permission manager gone every value read is 0 (the reports carry the
// conversions of 0). Made by initWithMultiplatformCoordinator and held in a shared pointer.
class ZLVFeatureAvailabilityCoordinator
    : public ZLVPermissionManagerListener,
      public std::enable_shared_from_this<ZLVFeatureAvailabilityCoordinator> {
public:
    // Keeps `coordinator` and the permission manager (weakly); listens to nothing yet.
    static std::shared_ptr<ZLVFeatureAvailabilityCoordinator>
    initWithMultiplatformCoordinator(std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> coordinator,
                                     std::weak_ptr<ZLVPermissionManager> permissionManager);

    std::shared_ptr<ZLVPermissionManager> permissionManager() const { return _permissionManager.lock(); }

    virtual void start();
    virtual void stop();

    void updateCoreBluetoothState();
    void updateCoreBluetoothAuthorizationStatus(); // nothing before system version 13
    void updateCoreLocationAuthorizationStatus();
    void updateUserNotificationAuthorizationStatus();
    void updateArSupportState();

    // Platform values to the engine's feature states (its numbers); unknown values as listed.
    static int32_t stateForBluetoothState(int64_t state);                 // any other: 0
    static int32_t stateForBluetoothAuthorization(int64_t authorization); // any other: notDetermined 1
    static int32_t stateForLocationStatus(int32_t status);                // any other: denied 8
    static int32_t stateForNotificationStatus(int64_t status);            // any other: 0

    void permissionManagerDidUpdateBluetoothServicesState(ZLVPermissionManager& manager, int64_t state,
                                                          int64_t oldState) override;
    void permissionManagerDidUpdateBluetoothAuthorizationState(ZLVPermissionManager& manager, int64_t state,
                                                               int64_t oldState) override;
    void permissionManagerDidUpdateLocationAuthorizationStatus(ZLVPermissionManager& manager, int32_t status,
                                                               int32_t oldStatus) override;
    void permissionManagerDidUpdateUserNotificationAuthorizationStatus(ZLVPermissionManager& manager,
                                                                       int64_t status,
                                                                       int64_t oldStatus) override;

protected:
    // For a coordinator standing in for this one (start and stop are virtual).
    ZLVFeatureAvailabilityCoordinator(std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> coordinator,
                                      std::weak_ptr<ZLVPermissionManager> permissionManager);

private:
    void report(__ZLVNativeFeature feature, int32_t state);

    const std::shared_ptr<__ZLVFeatureAvailabilityCoordinator> _coordinator;
    const std::weak_ptr<ZLVPermissionManager> _permissionManager;
    // Between start and stop. A change already on its way to the main thread when stop is called is
    // not reported.
    std::atomic<bool> _started{false};
};
