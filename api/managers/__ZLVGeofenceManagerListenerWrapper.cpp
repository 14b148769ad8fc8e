/*
 * Relays a geofence event to the delegate as a public event object.
 */
#include "api/managers/__ZLVGeofenceManagerListenerWrapper.h"

#include "api/ZLVGeofenceManagerDelegate.h"
#include "api/model/ZLVGeofenceEvent.h"

__ZLVGeofenceManagerListenerWrapper::__ZLVGeofenceManagerListenerWrapper(
    const std::shared_ptr<ZLVGeofenceManagerDelegate>& listener)
    : _listener(listener) {}

void __ZLVGeofenceManagerListenerWrapper::onGeofenceManagerGeofenceEvent(const __ZLVGeofenceEvent& event) {
    const auto listener = _listener.lock();
    if (!listener ||
        !listener->respondsTo(ZLVGeofenceManagerDelegate::Operation::GeofenceManagerGeofenceEvent)) {
        return;
    }
    // The event arrives by reference and may not outlast this call, so the model is built over a
    // shared copy that stays valid if the application keeps it.
    if (const auto model =
            ZLVGeofenceEvent::initWithGeofenceEvent(std::make_shared<__ZLVGeofenceEvent>(event))) {
        listener->onGeofenceManagerGeofenceEvent(model);
    }
}
