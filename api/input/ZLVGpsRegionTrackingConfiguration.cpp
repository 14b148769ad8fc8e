/*
 * Builds immutable geofence requests and folds several of them into one. Both the factory and the
 * merge collect regions in a set before handing it to the private constructor, so a region's
 * identity is settled by the set's equality rather than by code here.
 */
#include "api/input/ZLVGpsRegionTrackingConfiguration.h"

#include <utility>

#include "api/ZLVLogger.h"

ZLVGpsRegionTrackingConfiguration::ZLVGpsRegionTrackingConfiguration(std::unordered_set<ZLVRegion> gpsRegions,
                                                                     bool isForegroundTrackingEnabled,
                                                                     bool isBackgroundTrackingEnabled)
    : _isForegroundTrackingEnabled(isForegroundTrackingEnabled),
      _isBackgroundTrackingEnabled(isBackgroundTrackingEnabled), _gpsRegions(std::move(gpsRegions)) {}

std::shared_ptr<ZLVGpsRegionTrackingConfiguration>
ZLVGpsRegionTrackingConfiguration::initWithGpsRegions(const std::vector<ZLVCircularRegion>& gpsRegions,
                                                      bool isForegroundTrackingEnabled,
                                                      bool isBackgroundTrackingEnabled) {
    std::unordered_set<ZLVRegion> regions;
    // An insert leaves an equal element in place, so of two input regions with the same identifier
    // the earlier one stays, with its centre and radius.
    for (const ZLVCircularRegion& region : gpsRegions) {
        regions.insert(ZLVRegion(region));
    }
    return std::shared_ptr<ZLVGpsRegionTrackingConfiguration>(new ZLVGpsRegionTrackingConfiguration(
        std::move(regions), isForegroundTrackingEnabled, isBackgroundTrackingEnabled));
}

std::shared_ptr<ZLVGpsRegionTrackingConfiguration> ZLVGpsRegionTrackingConfiguration::mergeConfigurations(
    const std::vector<std::shared_ptr<ZLVGpsRegionTrackingConfiguration>>& configurations) {
    if (configurations.empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Empty gps region scan configurations to be merged.");
        return nullptr;
    }
    // A single null entry is returned as null. Two or more entries that are all null give an empty
    // region set with both switches off.
    if (configurations.size() == 1) {
        ZLV_PUBLIC_LOG_VERBOSE("%@", "Only 1 gps region scan configuration to merge.");
        return configurations.front();
    }
    std::unordered_set<ZLVRegion> regions;
    bool foreground = false;
    bool background = false;
    for (const auto& configuration : configurations) {
        if (!configuration) {
            continue;
        }
        // The order of the configurations matters when they share an identifier: if the first has
        // a region of 100 m and the second one of 200 m under the same identifier, the merged set
        // keeps 100 m.
        regions.insert(configuration->gpsRegions().begin(), configuration->gpsRegions().end());
        foreground =
            highestBetweenTrackInBackground(foreground, configuration->isForegroundTrackingEnabled());
        background =
            highestBetweenTrackInBackground(background, configuration->isBackgroundTrackingEnabled());
    }
    return std::shared_ptr<ZLVGpsRegionTrackingConfiguration>(
        new ZLVGpsRegionTrackingConfiguration(std::move(regions), foreground, background));
}

std::string ZLVGpsRegionTrackingConfiguration::description() const {
    // Gives the number of regions, not their identifiers, which keeps the text short for large
    // sets.
    return std::string("ZLVGpsRegionTrackingConfiguration: foreground (") +
           (_isForegroundTrackingEnabled ? "1" : "0") + ") | background (" +
           (_isBackgroundTrackingEnabled ? "1" : "0") + ") | regions (" + std::to_string(_gpsRegions.size()) +
           ")";
}
