#pragma once

#include <vector>

#include "engine/input/__ZLVPositioningServiceState.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"

// The platform-side location input behind the engine's location data supplier: beacon ranging,
// satellite fixes and region monitoring. Implemented by the public layer, which owns it; the engine
// holds it weakly.
class __ZLVNativeLocationDataSupplier {
public:
    virtual ~__ZLVNativeLocationDataSupplier() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual __ZLVPositioningServiceState getServiceState() = 0;
    // Monitor exactly these regions.
    virtual void registerToGeofenceEvents(const std::vector<__ZLVGeofenceServiceEvent>& events) = 0;
    // Have no role on this platform: nothing, and false.
    virtual void refresh() {}
    virtual bool isSimulating() { return false; }
};
