/*
 * Holds one reading per beacon and ages them by weight. Expiry looks only at the stored weight, so
 * callers run updateWeights before removeExpiredBeacons.
 */
#include "engine/input/__ZLVBeaconCollection.h"

#include <algorithm>
#include <chrono>
#include <cmath>

__ZLVBeaconCollection::__ZLVBeaconCollection(double window) : _window(window) {
    _beacons.max_load_factor(1.0F);
}

void __ZLVBeaconCollection::addBeacon(const __ZLVInternalBeaconData& beacon) {
    // The last reading added wins, whatever its timestamp.
    _beacons.insert_or_assign(beacon.getIdentity(), beacon);
}

void __ZLVBeaconCollection::updateWeights(__ZLVTime::TimePoint now) {
    for (auto& [identity, beacon] : _beacons) {
        const auto microseconds =
            std::chrono::duration_cast<std::chrono::microseconds>(now - beacon.getTimestamp()).count();
        const double age = static_cast<double>(microseconds) / 1'000'000.0;
        // With a window of 10 seconds, an age of 4 gives 0.6 and an age of 12 gives 0.
        const double weight = std::max(1.0 - age / _window, 0.0);
        // std::max returns its first argument when that is not a number, so the case has to be
        // caught here.
        beacon.setWeight(std::isnan(weight) ? 0.0 : weight);
    }
}

void __ZLVBeaconCollection::removeExpiredBeacons() {
    // A reading added since the last updateWeights is judged by the weight it arrived with.
    std::erase_if(_beacons, [](const auto& entry) { return entry.second.getWeight() <= 0.0; });
}

std::vector<__ZLVInternalBeaconData> __ZLVBeaconCollection::getBeacons() const {
    std::vector<__ZLVInternalBeaconData> beacons;
    beacons.reserve(_beacons.size());
    for (const auto& [identity, beacon] : _beacons) {
        beacons.push_back(beacon);
    }
    return beacons;
}

std::vector<__ZLVInternalBeaconData> __ZLVBeaconCollection::getBeaconsOnLevel(int32_t levelIndex) const {
    std::vector<__ZLVInternalBeaconData> beacons;
    for (const auto& [identity, beacon] : _beacons) {
        if (beacon.getInternalPosition().getLevelIndex() == levelIndex) {
            beacons.push_back(beacon);
        }
    }
    return beacons;
}
