#pragma once

#include <memory>

#include "engine/services/__ZLVGeofenceManagerListener.h"

class ZLVGeofenceManagerDelegate;

// Forwards the geofence manager's entries and exits to an application's delegate, which it holds weakly,
// as public geofence events over a copy of the engine event. The manager's other announcements (regions
// handed to the platform, the entered set changed) are kept from the application. Once the application
// releases the delegate, events are passed over silently.
class __ZLVGeofenceManagerListenerWrapper : public __ZLVGeofenceManagerListener {
public:
    explicit __ZLVGeofenceManagerListenerWrapper(const std::shared_ptr<ZLVGeofenceManagerDelegate>& listener);

    // The delegate; empty once it is gone.
    std::shared_ptr<ZLVGeofenceManagerDelegate> getListener() const { return _listener.lock(); }

    // Calls the delegate only when it still exists and implements the operation (asked before the model
    // is made).
    void onGeofenceManagerGeofenceEvent(const __ZLVGeofenceEvent& event) override;

private:
    std::weak_ptr<ZLVGeofenceManagerDelegate> _listener;
};
