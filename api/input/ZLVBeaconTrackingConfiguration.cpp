/*
 * Holds one beacon request and folds several into one. The merge starts from an empty set and a
 * background wish of false, then runs the requests through the two helpers, leaving the source
 * objects unchanged. The finished set is moved into a new object.
 */
#include "api/input/ZLVBeaconTrackingConfiguration.h"

#include <algorithm>
#include <utility>

#include "api/ZLVLogger.h"
#include "api/categories/ZLVStringZelvor.h"

ZLVBeaconTrackingConfiguration::ZLVBeaconTrackingConfiguration(std::unordered_set<__ZLVUuid> uuids,
                                                               bool isBackgroundTrackingEnabled)
    : _isBackgroundTrackingEnabled(isBackgroundTrackingEnabled), _uuids(std::move(uuids)) {}

std::shared_ptr<ZLVBeaconTrackingConfiguration>
ZLVBeaconTrackingConfiguration::initWithUuids(std::unordered_set<__ZLVUuid> uuids,
                                              bool isBackgroundTrackingEnabled) {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<ZLVBeaconTrackingConfiguration>(
        new ZLVBeaconTrackingConfiguration(std::move(uuids), isBackgroundTrackingEnabled));
}

std::shared_ptr<ZLVBeaconTrackingConfiguration> ZLVBeaconTrackingConfiguration::mergeConfigurations(
    const std::vector<std::shared_ptr<ZLVBeaconTrackingConfiguration>>& configurations) {
    if (configurations.empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Empty beacon scan configurations to be merged.");
        return nullptr;
    }
    if (configurations.size() == 1) {
        ZLV_PUBLIC_LOG_VERBOSE("%@", "Only 1 beacon scan configuration to merge.");
        // This is the shared object itself, or null if the single entry is null.
        return configurations.front();
    }
    std::unordered_set<__ZLVUuid> uuids;
    bool background = false;
    for (const auto& configuration : configurations) {
        // Null entries are skipped; a list of two or more that holds nothing else still gives a
        // configuration, with no UUIDs and background off.
        if (!configuration) {
            continue;
        }
        updateMergedUuids(uuids, configuration->uuids());
        background =
            highestBetweenTrackInBackground(background, configuration->isBackgroundTrackingEnabled());
    }
    return initWithUuids(std::move(uuids), background);
}

// Compares each candidate with the UUIDs held so far, so the work grows with the product of both
// sizes. On a match the UUID already in `merged` stays and the newcomer is dropped: {A, B} with
// {B, C} gives {A, B, C}.
void ZLVBeaconTrackingConfiguration::updateMergedUuids(std::unordered_set<__ZLVUuid>& merged,
                                                       const std::unordered_set<__ZLVUuid>& uuids) {
    for (const __ZLVUuid& uuid : uuids) {
        const std::string text = uuid.toString();
        const bool known = std::any_of(merged.begin(), merged.end(), [&](const __ZLVUuid& held) {
            return ZLVStringZelvor::zlv_isEqualToStringIgnoringCase(held.toString(), text);
        });
        if (!known) {
            merged.insert(uuid);
        }
    }
}

std::string ZLVBeaconTrackingConfiguration::description() const {
    std::vector<std::string> texts;
    for (const __ZLVUuid& uuid : _uuids) {
        texts.push_back(uuid.toString());
    }
    // The set has no defined order; sorting makes configurations with the same content print
    // alike.
    std::sort(texts.begin(), texts.end());
    std::string text = "ZLVBeaconTrackingConfiguration: background (";
    text += _isBackgroundTrackingEnabled ? "1" : "0";
    text += ") | uuids (";
    for (size_t i = 0; i < texts.size(); ++i) {
        text += (i == 0 ? "" : ", ") + texts[i];
    }
    return text + ")";
}
