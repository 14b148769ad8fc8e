#pragma once

#include <cstdint>
#include <memory>

#include "api/ZLVGeofenceManagerDelegate.h"
#include "api/managers/ZLVGeofenceManagerInterface.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/__ZLVGeofenceManagerListenerWrapper.h"

class __ZLVGeofenceManager;

// The application's door to the geofences of the site content and to their entries and exits. Lists are
// public geofence models over the engine's records, in the engine's order; an empty engine list gives an
// empty list.
//
// getInsideGeofences waits for the engine geofence checker's queue; the two stored lists are read from
// the cache database on the caller's thread. Delegates are held weakly, each through one wrapper
// (ZLVListenerWrapperSet), and hear of events on "ZLVGlobalDispatchQueue".
class ZLVGeofenceManager : public ZLVGeofenceManagerInterface {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVGeofenceManager> initWithCpp(std::shared_ptr<__ZLVGeofenceManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVGeofenceManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVGeofenceManagerDelegate>& listener) override;

    // The geofences the device is inside now.
    GeofenceList getInsideGeofences() const override;
    // The stored global geofences, and those stored for the site of `siteIdentifier` (its internal
    // identifier).
    GeofenceList getGlobalGeofences() const override;
    GeofenceList getLevelGeofences(int32_t siteIdentifier) const override;

private:
    explicit ZLVGeofenceManager(std::shared_ptr<__ZLVGeofenceManager> cpp);

    const std::shared_ptr<__ZLVGeofenceManager> _cpp;
    ZLVListenerWrapperSet<ZLVGeofenceManagerDelegate, __ZLVGeofenceManagerListenerWrapper> _listenerWrappers;
};
