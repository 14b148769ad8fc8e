/*
 * Sums a distance term times a recency weight over the readings held; update refreshes the
 * weights, drops what has expired and then sums.
 */
#include "engine/input/__ZLVBeaconCoverageEstimator.h"

#include <cmath>
#include <utility>

#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/__ZLVLogger.h"

namespace {

constexpr int32_t kCoverageWindowDurationItem = 29;
constexpr int32_t kCoverageDistanceExponentItem = 31;

} // namespace

// The configuration member is declared before the collection and so is set first, which lets the
// window be read from it. Without a configuration the window is 0.
__ZLVBeaconCoverageEstimator::__ZLVBeaconCoverageEstimator(
    std::shared_ptr<__ZLVConfigurationSection> configuration)
    : _configuration(std::move(configuration)),
      _beacons(_configuration ? _configuration->getFloat(kCoverageWindowDurationItem) : 0.0) {}

void __ZLVBeaconCoverageEstimator::setConfiguration(
    std::shared_ptr<__ZLVConfigurationSection> configuration) {
    _configuration = std::move(configuration);
}

void __ZLVBeaconCoverageEstimator::feedBeaconData(const __ZLVInternalBeaconData& beacon) {
    _beacons.addBeacon(beacon);
}

double __ZLVBeaconCoverageEstimator::update(__ZLVTime::TimePoint now) {
    _beacons.updateWeights(now);
    _beacons.removeExpiredBeacons();
    return calculateCoverageMetric();
}

double __ZLVBeaconCoverageEstimator::calculateCoverageMetric() const {
    // Without a configuration the exponent is 0, each exp term is 1 and the result is the plain
    // sum of weights.
    const double exponent = _configuration ? _configuration->getFloat(kCoverageDistanceExponentItem) : 0.0;
    double coverage = 0.0;
    for (const auto& beacon : _beacons.getBeacons()) {
        // With exponent -0.1, a beacon at 10 m with weight 1 and one at 20 m with weight 0.5 give
        // about 0.368 + 0.068 = 0.436.
        coverage += std::exp(beacon.getDistance() * exponent) * beacon.getWeight();
    }
    ZLV_LOG_VERBOSE("Beacon coverage: %f", coverage);
    return coverage;
}
