#pragma once

#include <unordered_set>
#include <vector>

#include "engine/core/__ZLVTime.h"
#include "platform/location/ZLVBeacon.h"
#include "platform/location/ZLVCircularRegion.h"
#include "platform/location/ZLVLocationFix.h"
#include "platform/location/ZLVRegion.h"

// What the debug object repeats of the location-services coordinator's events to its debug listeners.
// Every operation is optional (an empty default). Called through the debug object's listener set: one
// task per listener on the platform's default-priority global queue.
class ZLVZelvorDebugDelegate {
public:
    virtual ~ZLVZelvorDebugDelegate() = default;

    // A ranged beacon and its time stamp, as the coordinator gave them.
    virtual void debugCoreLocationDidRangeBeacon(const ZLVBeacon& beacon, __ZLVTime::TimePoint timestamp) {
        (void)beacon;
        (void)timestamp;
    }
    virtual void debugCoreLocationDidUpdateLocations(const std::vector<ZLVLocationFix>& locations) {
        (void)locations;
    }
    virtual void debugCoreLocationDidEnterRegion(const ZLVRegion& region) { (void)region; }
    virtual void debugCoreLocationDidExitRegion(const ZLVRegion& region) { (void)region; }
    // The platform accuracy value (metres or one of its "best" markers) of the started tracking.
    virtual void debugCoreLocationDidStartGpsLocationTracking(double accuracy) { (void)accuracy; }
    // The regions of the started region tracking.
    virtual void debugCoreLocationDidStartMonitoringGpsRegions(const std::unordered_set<ZLVRegion>& regions) {
        (void)regions;
    }
    // The circular regions the platform's location manager monitors.
    virtual void debugCoreLocationCurrentMonitoredGpsRegions(const std::vector<ZLVCircularRegion>& regions) {
        (void)regions;
    }
};
