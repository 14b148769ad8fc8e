#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/__ZLVUuid.h"

// What one client asks of the platform's beacon ranging: the proximity UUIDs to look for (one beacon
// region each) and whether to go on in the background. Immutable.
//
// The class-level merge combines the requests of several clients into the one the location-services
// coordinator applies: the UUIDs by union (a UUID counted once, its text compared without case), the
// background wish by logical or.
class ZLVBeaconTrackingConfiguration {
public:
    static std::shared_ptr<ZLVBeaconTrackingConfiguration> initWithUuids(std::unordered_set<__ZLVUuid> uuids,
                                                                         bool isBackgroundTrackingEnabled);

    // None, with the warning "Empty beacon scan configurations to be merged.", for no configuration;
    // the very object for one; otherwise a new configuration folded from all of them in order.
    static std::shared_ptr<ZLVBeaconTrackingConfiguration>
    mergeConfigurations(const std::vector<std::shared_ptr<ZLVBeaconTrackingConfiguration>>& configurations);
    // Adds each of `uuids` whose text no UUID of `merged` has, case ignored.
    static void updateMergedUuids(std::unordered_set<__ZLVUuid>& merged,
                                  const std::unordered_set<__ZLVUuid>& uuids);
    static bool highestBetweenTrackInBackground(bool first, bool second) { return first || second; }

    bool isBackgroundTrackingEnabled() const { return _isBackgroundTrackingEnabled; }
    const std::unordered_set<__ZLVUuid>& uuids() const { return _uuids; }

    // "ZLVBeaconTrackingConfiguration: background (<0|1>) | uuids (<uuid>, ...)", UUIDs in text order.
    std::string description() const;

private:
    ZLVBeaconTrackingConfiguration(std::unordered_set<__ZLVUuid> uuids, bool isBackgroundTrackingEnabled);

    const bool _isBackgroundTrackingEnabled;
    const std::unordered_set<__ZLVUuid> _uuids;
};
