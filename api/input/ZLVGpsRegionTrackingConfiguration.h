#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/location/ZLVCircularRegion.h"
#include "platform/location/ZLVRegion.h"

// What one client asks of the platform's circular region monitoring: the regions (geofences) and in
// which application states. Immutable. Regions are a set as the platform tells them apart, by
// identifier: of two regions with one identifier the set keeps one.
//
// The class-level merge combines the requests of several clients: the regions by union, the two
// switches by logical or.
class ZLVGpsRegionTrackingConfiguration {
public:
    static std::shared_ptr<ZLVGpsRegionTrackingConfiguration>
    initWithGpsRegions(const std::vector<ZLVCircularRegion>& gpsRegions, bool isForegroundTrackingEnabled,
                       bool isBackgroundTrackingEnabled);

    // None, with the warning "Empty gps region scan configurations to be merged.", for no configuration;
    // the very object for one; otherwise a new configuration folded in order.
    static std::shared_ptr<ZLVGpsRegionTrackingConfiguration> mergeConfigurations(
        const std::vector<std::shared_ptr<ZLVGpsRegionTrackingConfiguration>>& configurations);
    static bool highestBetweenTrackInBackground(bool first, bool second) { return first || second; }

    bool isForegroundTrackingEnabled() const { return _isForegroundTrackingEnabled; }
    bool isBackgroundTrackingEnabled() const { return _isBackgroundTrackingEnabled; }
    // Circular regions only.
    const std::unordered_set<ZLVRegion>& gpsRegions() const { return _gpsRegions; }

    std::string description() const;

private:
    ZLVGpsRegionTrackingConfiguration(std::unordered_set<ZLVRegion> gpsRegions,
                                      bool isForegroundTrackingEnabled, bool isBackgroundTrackingEnabled);

    const bool _isForegroundTrackingEnabled;
    const bool _isBackgroundTrackingEnabled;
    const std::unordered_set<ZLVRegion> _gpsRegions;
};
