#pragma once

#include <memory>

#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVBeaconCollection.h"

class __ZLVConfigurationSection;

// Turns the recent beacon readings of one building into one beacon coverage number: the sum over the
// readings of the last `beaconCoverageWindowDuration` seconds of exp(e * distance) * weight, with e =
// `beaconCoverageDistanceExponent` (default -0.1) and the distance in metres. Near, recent beacons
// raise it; far or old ones add little.
//
// THE NUMBER IS NOT BOUNDED: each reading adds up to its weight (which can exceed 1 for a reading from
// the future), so several near beacons give more than 1. One beacon at 10 m with weight 1 gives exp(-1),
// about 0.368. An empty estimator gives 0.
//
// The window is read once, at construction; a later configuration changes only the exponent.
// Not locked: its owner uses it from one queue.
class __ZLVBeaconCoverageEstimator {
public:
    // The position-manager section of the configuration.
    explicit __ZLVBeaconCoverageEstimator(std::shared_ptr<__ZLVConfigurationSection> configuration);

    void setConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);
    void feedBeaconData(const __ZLVInternalBeaconData& beacon);
    // Ages the readings for `now`, drops the expired ones and returns the coverage.
    double update(__ZLVTime::TimePoint now);
    // The coverage of the readings held, with their current weights (verbose "Beacon coverage: %f").
    double calculateCoverageMetric() const;

private:
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
    __ZLVBeaconCollection _beacons;
};
