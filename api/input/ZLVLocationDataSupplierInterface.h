#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "api/ZLVPositioningTypes.h"
#include "engine/core/__ZLVUuid.h"
#include "platform/bluetooth/ZLVAdvertisementData.h"
#include "platform/location/ZLVCircularRegion.h"
#include "platform/location/ZLVLocationFix.h"

class ZLVGeofenceServiceEvent;
class ZLVLocationDataSupplierDelegate;

// The public layer's location input as the rest of the library and an application see it: where beacon
// readings, satellite fixes and region crossings enter the engine, and who hears what it makes of them.
class ZLVLocationDataSupplierInterface {
public:
    virtual ~ZLVLocationDataSupplierInterface() = default;

    // Attach to and detach from the platform's location input; the work runs later on the main thread.
    virtual void start() = 0;
    virtual void stop() = 0;

    // Held weakly, one entry per delegate; adding one twice is refused with an info line, removing an
    // unknown one changes nothing.
    virtual void addListener(const std::shared_ptr<ZLVLocationDataSupplierDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVLocationDataSupplierDelegate>& listener) = 0;

    // Monitor exactly the regions of these events (none: monitor no region).
    virtual void
    registerToGeofenceEvents(const std::vector<std::shared_ptr<ZLVGeofenceServiceEvent>>& events) = 0;

    // One beacon reading. `source` 1 for a ranging result of location services, any other value for
    // Bluetooth input; `rssi` in dBm; `uuid` none when the input did not carry it (the last UUID seen
    // with this major and minor is taken); `advertisementData` none when there was no advertisement.
    // Fed to the engine at once when called on the main thread, else from the main thread soon after.
    virtual void
    processAndAdvertiseBeaconDataFromSource(uint64_t source, uint16_t major, uint16_t minor, int64_t rssi,
                                            const std::optional<__ZLVUuid>& uuid,
                                            const std::optional<ZLVAdvertisementData>& advertisementData) = 0;
    // Satellite fixes in order of arrival; only the last is published.
    virtual void processAndAdvertiseGpsLocations(const std::vector<ZLVLocationFix>& locations) = 0;
    // A crossing of one of the library's circular regions.
    virtual void processAndAdvertiseEnterEventForRegion(const ZLVCircularRegion& region) = 0;
    virtual void processAndAdvertiseExitEventForRegion(const ZLVCircularRegion& region) = 0;

    // The location permission and the Bluetooth state folded into one state, computed on each call.
    virtual ZLVPositioningServiceState serviceState() const = 0;
};
