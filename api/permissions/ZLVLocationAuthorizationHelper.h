#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "api/ZLVAppStateManagerDelegate.h"
#include "api/ZLVListenerManager.h"
#include "api/permissions/ZLVLocationAuthorizationHelperListener.h"
#include "platform/location/ZLVLocationManager.h"

class ZLVAppStateManagerInterface;

// Owns a location manager (for the authorisation requests) and the last known location authorisation
// status, and tells its listeners when that status changes. The status comes from the location manager's
// delegate callback and, on every application-state change, from a new class-level read.
//
// The status is stored on the main thread only (an update from elsewhere is posted through
// ZLVDispatchAsyncOnMainQueue), so each change is seen, and reported, once; an unchanged status reports
// nothing. authorizationStatus() may be read from any thread. Made by create() and held in a shared
// pointer: the location manager, the app-state facade and posted work hold it weakly.
class ZLVLocationAuthorizationHelper : public ZLVLocationManagerDelegate,
                                       public ZLVAppStateManagerDelegate,
                                       public std::enable_shared_from_this<ZLVLocationAuthorizationHelper> {
public:
    // `appStateManager` may be empty.
    static std::shared_ptr<ZLVLocationAuthorizationHelper>
    create(const std::shared_ptr<ZLVAppStateManagerInterface>& appStateManager);

    const std::shared_ptr<ZLVListenerManager<ZLVLocationAuthorizationHelperListener>>&
    listenerManager() const {
        return _listenerManager;
    }
    const std::shared_ptr<ZLVLocationManager>& coreLocationManager() const { return _coreLocationManager; }
    int32_t authorizationStatus() const { return _authorizationStatus.load(); }

    void locationManagerDidChangeAuthorizationStatus(ZLVLocationManager& manager, int32_t status) override;
    void onAppStateManagerChangedState(ZLVAppState state) override;

private:
    ZLVLocationAuthorizationHelper();

    // Stores `status` on the main thread and tells the listeners when it changed.
    void updateStatus(int32_t status);

    const std::shared_ptr<ZLVListenerManager<ZLVLocationAuthorizationHelperListener>> _listenerManager =
        ZLVListenerManager<ZLVLocationAuthorizationHelperListener>::create();
    const std::shared_ptr<ZLVLocationManager> _coreLocationManager;
    std::atomic<int32_t> _authorizationStatus; // written on the main thread only, after creation
};
