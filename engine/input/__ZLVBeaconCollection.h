#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVBeaconIdentity.h"
#include "engine/positioning/__ZLVInternalBeaconData.h"

// The latest reading of every beacon heard within a sliding time window, keyed by beacon identity, each
// with a recency weight that falls linearly from 1 to 0 across the window.
//
// Weights change only in updateWeights: weight = max(1 - age / window, 0), age in seconds from the
// reading's timestamp to the given time. There is no upper clamp: a reading from the future weighs more
// than 1. A weight that is not a number (a window of 0 with an age of 0) becomes 0.
//
// Not locked: one owner uses it from one queue at a time.
class __ZLVBeaconCollection {
public:
    // `window` in seconds, fixed for the collection's life.
    explicit __ZLVBeaconCollection(double window);

    // Stores the reading under its identity, replacing the one held for that beacon (weight included).
    void addBeacon(const __ZLVInternalBeaconData& beacon);
    // Recomputes every weight for `now`.
    void updateWeights(__ZLVTime::TimePoint now);
    // Drops readings whose weight is 0 or less (a weight that is not a number is kept).
    void removeExpiredBeacons();

    // Copies, in the map's order.
    std::vector<__ZLVInternalBeaconData> getBeacons() const;
    std::vector<__ZLVInternalBeaconData> getBeaconsOnLevel(int32_t levelIndex) const;

    void clear() { _beacons.clear(); }
    bool isEmpty() const { return _beacons.empty(); }
    double getWindow() const { return _window; } // seconds

private:
    double _window; // seconds
    std::unordered_map<__ZLVBeaconIdentity, __ZLVInternalBeaconData> _beacons;
};
