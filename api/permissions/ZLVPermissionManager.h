#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "api/ZLVListenerManager.h"
#include "api/permissions/ZLVPermissionManagerDelegate.h"
#include "api/permissions/ZLVPermissionManagerListener.h"
#include "api/permissions/ZLVPermissionType.h"

class ZLVAppStateManagerInterface;
class ZLVBluetoothAuthorizationPermission;
class ZLVBluetoothPermissionHelper;
class ZLVBluetoothServicesPermission;
class ZLVCameraAuthorizationPermission;
class ZLVLocationAuthorizationHelper;
class ZLVLocationAuthorizationPermission;
class ZLVLocationServicesPermission;
class ZLVNotificationAuthorizationPermission;

// Tracks and requests the platform permissions the library depends on: Bluetooth adapter and
// authorisation, location services and authorisation ("when in use", "always"), notifications and the
// camera. It makes one permission object for each at its construction, which from then on observe the
// platform and the application state; it answers state queries from them, lets a delegate decide
// whether the library may ask the user for each (asking it at most once per kind), performs a platform
// request when told to (never on its own, and never consulting the delegate: that is the caller's
// part), and tells its listeners of every change of a permission's state.
//
// Threads: state queries read the stored states on the caller's thread without waiting; states are
// stored on the main thread only, so a change is reported once. Listeners are called on the main thread;
// adding and removing them take effect there (at once when called there, else queued in call order), so
// a change handled before a queued add does not reach that listener. The should-request memo is guarded
// by its own lock, not held while the delegate answers. Every operation is safe from any thread.
//
// Made by initWithAppStateManager and held in a shared pointer; the permissions, the posted work and the
// platform callbacks hold it weakly, so changes arriving after its end are dropped.
class ZLVPermissionManager : public std::enable_shared_from_this<ZLVPermissionManager> {
public:
    // `appStateManager` (may be empty) is held weakly; the permissions read without platform callbacks
    // re-read at its every change.
    static std::shared_ptr<ZLVPermissionManager>
    initWithAppStateManager(const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager);
    ~ZLVPermissionManager();
    ZLVPermissionManager(const ZLVPermissionManager&) = delete;
    ZLVPermissionManager& operator=(const ZLVPermissionManager&) = delete;

    std::shared_ptr<ZLVPermissionManagerDelegate> delegate() const;
    void setDelegate(std::weak_ptr<ZLVPermissionManagerDelegate> delegate);
    std::shared_ptr<ZLVAppStateManagerInterface> appStateManager() const { return _appStateManager.lock(); }

    // State queries: the stored state, a state not yet known as 0 (no).
    int64_t bluetoothServicesState() const;
    bool isBluetoothServicesEnabled() const; // the adapter is powered on
    // 0 before system version 13, where the platform has no Bluetooth authorisation.
    int64_t bluetoothAuthorizationState() const;
    bool hasBluetoothAuthorization() const; // yes before system version 13
    bool isLocationServicesEnabled() const;
    int32_t locationAuthorizationStatus() const; // the location helper's status
    bool hasLocationAuthorizationAlways() const;
    bool hasLocationAuthorizationWhenInUse() const;
    bool hasLocationAuthorizationWhenInUseOrAlways() const;
    int64_t userNotificationAuthorizationStatus() const;
    bool hasUserNotificationAuthorization() const; // authorized only: provisional and ephemeral are no
    int64_t cameraAuthorizationStatus() const;
    bool hasCameraAuthorization() const;

    // Whether the library may ask the user: the remembered answer when there is one; else the delegate's
    // (yes without a delegate, or for an operation it leaves out), remembered. The Bluetooth ones first
    // answer yes before system version 13, and from 13 no unless the application gives a Bluetooth usage
    // text, in both cases without remembering or asking.
    bool shouldRequestBluetoothServicesPermission();
    bool shouldRequestBluetoothAuthorizationPermission();
    bool shouldRequestLocationAuthorizationPermissionForAlways();
    bool shouldRequestLocationAuthorizationPermissionForWhenInUse();
    bool shouldRequestUserNotificationAuthorizationPermission();
    bool shouldRequestCameraAuthorizationPermission();

    // Platform requests; the answers arrive as state changes.
    void requestBluetoothServicesPermission();      // makes the central manager unless there is one
    void requestBluetoothAuthorizationPermission(); // the same; nothing before system version 13
    void requestLocationAuthorizationPermissionForAlways();
    void requestLocationAuthorizationPermissionForWhenInUse();
    void requestUserNotificationAuthorizationPermission(); // alerts and sounds
    void requestCameraAuthorizationPermission();

    void addListener(std::shared_ptr<ZLVPermissionManagerListener> listener);
    void removeListener(std::shared_ptr<ZLVPermissionManagerListener> listener);

    // The library's own parts (the screens) read these directly.
    const std::shared_ptr<ZLVBluetoothPermissionHelper>& bluetoothPermissionHelper() const {
        return _bluetoothPermissionHelper;
    }
    const std::shared_ptr<ZLVLocationAuthorizationHelper>& locationAuthorizationHelper() const {
        return _locationAuthorizationHelper;
    }
    const std::shared_ptr<ZLVBluetoothServicesPermission>& bluetoothServicesPermission() const {
        return _bluetoothServicesPermission;
    }
    // Empty before system version 13.
    const std::shared_ptr<ZLVBluetoothAuthorizationPermission>& bluetoothAuthorizationPermission() const {
        return _bluetoothAuthorizationPermission;
    }
    const std::shared_ptr<ZLVLocationServicesPermission>& locationServicesPermission() const {
        return _locationServicesPermission;
    }

private:
    explicit ZLVPermissionManager(const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager);

    // Makes the permissions, each given its change callback right after it (construction's last step).
    void createPermissions();
    // The common should-request decision for `type`, asking the delegate through `ask`.
    bool shouldRequest(ZLVPermissionType type,
                       bool (ZLVPermissionManagerDelegate::*ask)(ZLVPermissionManager&));
    // The Bluetooth should-request gate: an answer, or none to go on to the common decision.
    static std::optional<bool> bluetoothRequestGate();

    const std::shared_ptr<ZLVBluetoothPermissionHelper> _bluetoothPermissionHelper;
    const std::shared_ptr<ZLVLocationAuthorizationHelper> _locationAuthorizationHelper;
    const std::weak_ptr<ZLVAppStateManagerInterface> _appStateManager;
    const std::shared_ptr<ZLVListenerManager<ZLVPermissionManagerListener>> _listenerManager =
        ZLVListenerManager<ZLVPermissionManagerListener>::create();

    // Set once, during construction, and never changed.
    std::shared_ptr<ZLVBluetoothServicesPermission> _bluetoothServicesPermission;
    std::shared_ptr<ZLVBluetoothAuthorizationPermission> _bluetoothAuthorizationPermission;
    std::shared_ptr<ZLVLocationServicesPermission> _locationServicesPermission;
    std::shared_ptr<ZLVLocationAuthorizationPermission> _locationAuthorizationWhenInUsePermission;
    std::shared_ptr<ZLVLocationAuthorizationPermission> _locationAuthorizationAlwaysPermission;
    std::shared_ptr<ZLVNotificationAuthorizationPermission> _notificationAuthorizationPermission;
    std::shared_ptr<ZLVCameraAuthorizationPermission> _cameraAuthorizationPermission;

    mutable std::mutex _mutex; // guards both fields; never held while the delegate runs
    std::weak_ptr<ZLVPermissionManagerDelegate> _delegate;
    std::unordered_map<ZLVPermissionType, bool> _askedPreferences;
};
