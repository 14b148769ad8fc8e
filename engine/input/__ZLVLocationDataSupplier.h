#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/core/__ZLVAutoStartStopAdvertiser.h"
#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVBeaconCodecManagerListener.h"
#include "engine/input/__ZLVLocationDataListener.h"
#include "engine/input/__ZLVPositioningServiceState.h"
#include "engine/input/__ZLVRawBeaconData.h"

class __ZLVBeaconCodecInterface;
class __ZLVBeaconCodecManager;
class __ZLVBeaconData;
class __ZLVConfiguration;
class __ZLVConfigurationManager;
class __ZLVGpsLocation;
class __ZLVNativeLocationDataSupplier;
class __ZLVSiteBuildingManager;
struct __ZLVGeofenceServiceEvent;

// The engine's single entry for location input. Decodes every valid raw beacon reading with one of the
// site's beacon codecs into a __ZLVBeaconData with the beacon's location, and publishes beacon data,
// satellite fixes, region events and service states to its listeners, one job per listener on the queue
// it registered with (the process-wide queue without one). Runs while it has listeners: the first
// listener starts it and the removal of the last one stops it, by jobs on "ZLVGlobalDispatchQueue".
// Must be owned by a shared pointer.
//
// Choosing a codec: with one codec its result is published as it comes. With several, every codec
// decodes the reading and those whose result is plausible (valid, and on a level of its building when
// buildings can be looked up) match. Of two or more matches the lookup codec wins when
// "shouldFavorLookupCodec" is set; otherwise the codec whose results are plausible for most readings of
// the recent history ("codecSelectionWindowDuration" seconds before the newest reading) wins, the
// earlier codec on a tie.
//
// Decoded fields that make the location: "lat", "lon" (degrees), "level", "facility" (building),
// "venue" (site), "isEnabled" (1 = enabled), and "x", "y": fractions of the building outline's edges
// from its first point towards its fourth (x) and its second (y) point, used when no latitude or
// longitude was decoded. Other fields are carried along unread.
//
// Concurrency: `_mutex` guards the configuration, the codecs, the history and the window, and is held
// across the whole of feedBeaconData (every decode and building lookup, each a synchronous job on the
// site-building manager's queue, and the posting of the notifications) and across the codec manager's
// getCodecs. Neither manager waits for this supplier, so the lock order is: `_mutex`, then those
// managers' queues, then the listener table's mutex. Within one feedBeaconData each building is looked
// up at most once and each codec's plausibility for a reading is decided once. `_nativeMutex` guards
// only the native supplier reference and is never held with another lock.
class __ZLVLocationDataSupplier : public __ZLVAutoStartStopAdvertiser<__ZLVLocationDataListener>,
                                  public __ZLVConfigurationManagerListener,
                                  public __ZLVBeaconCodecManagerListener {
public:
    using Codecs = std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>>;

    // Reads the global configuration (the catalogue defaults without a configuration manager) and its
    // window; registers with nobody until start. The site-building manager may be empty: then no
    // building is looked up, and plausibility is plain validity.
    __ZLVLocationDataSupplier(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                              std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                              std::shared_ptr<__ZLVBeaconCodecManager> beaconCodecManager);

    // Registers with the configuration and codec managers (without a queue), takes the current
    // configuration and codecs, and starts the native supplier.
    void start() override;
    // Unregisters and stops the native supplier. Codecs, history and configuration are kept.
    void stop() override;

    // The platform side; held weakly. The forwards below do nothing (answer false, Unknown) without one.
    void setNativeSupplier(const std::weak_ptr<__ZLVNativeLocationDataSupplier>& nativeSupplier);
    bool isSimulating() const;
    virtual __ZLVPositioningServiceState getServiceState() const;
    virtual void registerToGeofenceEvents(const std::vector<__ZLVGeofenceServiceEvent>& events);
    void refresh();

    void onConfigurationManagerChangedConfiguration() override;
    void onBeaconCodecManagerUpdatedCodecs() override;

    // Checks, decodes and publishes one raw reading on the caller's thread. An invalid reading is dropped
    // without a trace.
    void feedBeaconData(const __ZLVRawBeaconData& rawData);

    void advertiseBeaconData(const __ZLVBeaconData& beaconData);
    void advertiseServiceState(__ZLVPositioningServiceState state);
    void advertiseGpsLocation(const __ZLVGpsLocation& location);
    void advertiseGeofenceEvent(const __ZLVGeofenceServiceEvent& event);

    // The reading decoded by `codec` into a located beacon (see above). Every one of "x", "y", "lat",
    // "lon", "level", "facility", "venue" and "isEnabled" is in the result's values, null when the codec
    // gave none.
    static __ZLVBeaconData decode(const std::shared_ptr<__ZLVBeaconCodecInterface>& codec,
                                  const __ZLVRawBeaconData& rawData,
                                  const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager);
    // Of at least two codecs, the one whose decodes are plausible for most readings; the first on a tie.
    static std::shared_ptr<__ZLVBeaconCodecInterface>
    selectCodecFromRawData(Codecs codecs, const std::vector<__ZLVRawBeaconData>& readings,
                           const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager);
    // Valid, and (with a site-building manager) its building known with a level of its level index.
    static bool isBeaconDataUsable(const __ZLVBeaconData& beaconData,
                                   const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager);

private:
    class BuildingLookup;

    static __ZLVBeaconData decodeWith(const __ZLVBeaconCodecInterface& codec,
                                      const __ZLVRawBeaconData& rawData, BuildingLookup& buildings);
    static bool isUsableWith(const __ZLVBeaconData& beaconData, BuildingLookup& buildings);
    // The index of the best codec. When `lastIsPlausible`, the last reading is known to be plausible for
    // every codec and is not decoded again.
    static size_t selectCodecIndex(const Codecs& codecs, const std::vector<__ZLVRawBeaconData>& readings,
                                   BuildingLookup& buildings, bool lastIsPlausible);
    std::shared_ptr<__ZLVNativeLocationDataSupplier> nativeSupplier() const;
    // Under `_mutex`.
    void pruneHistory();

    const std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    const std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    const std::shared_ptr<__ZLVBeaconCodecManager> _beaconCodecManager;

    mutable std::mutex _nativeMutex;
    std::weak_ptr<__ZLVNativeLocationDataSupplier> _nativeSupplier; // guarded by _nativeMutex

    std::mutex _mutex;
    std::shared_ptr<__ZLVConfiguration> _configuration; // guarded by _mutex
    Codecs _codecs;                                     // guarded by _mutex
    // Copies of the recent valid readings with their own timestamps, oldest first; guarded by _mutex.
    std::deque<std::pair<__ZLVRawBeaconData, __ZLVTime::TimePoint>> _codecSelectionHistory;
    __ZLVTime::Duration _window{}; // guarded by _mutex
};
