/*
 * Each barometer sample refreshes the smoothed vertical speed and then advances the probability
 * chain; each raw position refreshes the nearest portal distance, advances the same chain and then
 * compares the usage probability with 0.5. Speed and distance are kept between calls, so either
 * input is weighed with the latest value of the other. The listener is called from the position
 * path only: a crossing caused by a barometer sample takes effect with the next position, if it
 * still holds then.
 */
#include "engine/positioning/__ZLVPortalActivityDetector.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVRawPosition.h"
#include "engine/positioning/__ZLVPortalDetectorListener.h"
#include "engine/routing/__ZLVInternalPortalNode.h"

#include <cmath>

namespace {

constexpr int kPortalDetectorLag = 50;
const __ZLVTime::Duration kPortalDetectorWindow{1'000'000};
// Far beyond any threshold: the distance evidence is then 1, so without a known portal each update
// sets the usage probability to 0.
constexpr double kPortalDetectorNoDistance = 1e9;
// The chance of staying in either state from one step to the next.
constexpr double kPortalDetectorStay = 0.95;
// Beyond this distance evidence the distance alone says "not in a portal".
constexpr double kPortalDetectorFarEvidence = 0.95;

// Used by the constructor and by reset(), so that both begin from the same covariance. The state
// has two components, altitude and vertical speed, of which the altitude is measured.
__ZLVFixedLagSmoother portalDetectorSmoother() {
    __ZLVFixedLagSmoother smoother(2, 1, 0, kPortalDetectorLag, kPortalDetectorWindow);
    // Altitude unknown, vertical speed known to be near 0 at the start.
    smoother.getErrorCovariance() = __ZLVMatrix(2, 2, {10000.0, 0.0, 0.0, 0.0001});
    return smoother;
}

} // namespace

// A null configuration is replaced by a default one, so the settings can be read without a null
// check.
__ZLVPortalActivityDetector::__ZLVPortalActivityDetector(std::shared_ptr<__ZLVConfiguration> configuration,
                                                         const PortalNodes& portalNodes,
                                                         std::weak_ptr<__ZLVPortalDetectorListener> listener)
    : _configuration(configuration ? std::move(configuration) : std::make_shared<__ZLVConfiguration>(false)),
      _portalNodes(portalNodes), _listener(std::move(listener)), _smoother(portalDetectorSmoother()),
      _minimumPortalDistance(kPortalDetectorNoDistance) {}

__ZLVPortalActivityDetector::~__ZLVPortalActivityDetector() = default;

void __ZLVPortalActivityDetector::setPortalNodes(const PortalNodes& portalNodes) {
    _portalNodes = portalNodes;
    // The probabilities and the nearest distance were gathered with the old nodes and say nothing
    // about the new ones.
    reset();
}

void __ZLVPortalActivityDetector::reset() {
    _smoother = portalDetectorSmoother();
    _probabilityNotInPortal = 0.5;
    _probabilityInPortal = 0.5;
    _chainInitialized = false;
    _verticalSpeed = 0.0;
    _inPortal = false;
    _minimumPortalDistance = kPortalDetectorNoDistance;
    // With no previous time the next sample skips the prediction, so the gap across the reset is
    // not used as a time step.
    _previousBarometerTime = __ZLVTime::TimePoint{};
}

void __ZLVPortalActivityDetector::onBarometerUpdate(const __ZLVBarometerData& data) {
    if (data.getRelativeAltitude() == ZLV::kUnsetReal) {
        ZLV_LOG_VERBOSE("Barometer sample without relative altitude ignored");
        return;
    }
    _relativeAltitude = data.getRelativeAltitude();
    _barometerTime = data.getTimestamp();
    // The speed has to be computed first, since the chain takes it as evidence.
    calculateVerticalSpeed();
    updatePortalUsageProbability();
}

void __ZLVPortalActivityDetector::calculateVerticalSpeed() {
    const std::shared_ptr<__ZLVConfigurationSection> section =
        _configuration->getPositionManagerConfiguration();
    if (__ZLVTime::isValid(_previousBarometerTime)) {
        const double dt = __ZLVTime::toSeconds(_barometerTime - _previousBarometerTime);
        const double sigma = section->getFloat("verticalSpeedNoiseSigma");
        const double q = sigma * sigma;
        // Constant velocity: the predicted altitude is the old one plus dt times the speed, and
        // the speed stays.
        _smoother.setTransitionMatrix(__ZLVMatrix(2, 2, {1.0, dt, 0.0, 1.0}));
        const double dt2 = dt * dt;
        // Noise of a random acceleration with deviation sigma held over dt. For sigma 1 and dt 0.1
        // s the entries are 0.000025 (altitude), 0.0005 (mixed) and 0.01 (speed).
        _smoother.setProcessNoiseCovariance(
            __ZLVMatrix(2, 2, {q * dt2 * dt2 / 4.0, q * dt2 * dt / 2.0, q * dt2 * dt / 2.0, q * dt2}));
        _smoother.predict();
    }
    const double noise = section->getFloat("altitudeMeasNoiseSigma");
    _smoother.setMeasurementNoiseCovariance(__ZLVMatrix(1, 1, noise * noise));
    const __ZLVMatrix& smoothed = _smoother.smooth(__ZLVMatrix(1, 1, _relativeAltitude), _barometerTime);
    _verticalSpeed = smoothed(1, 0);
    _previousBarometerTime = _barometerTime;
    ZLV_LOG_VERBOSE("Vertical speed %f", _verticalSpeed);
}

void __ZLVPortalActivityDetector::updateNearbyPortals(const __ZLVRawPosition& position) {
    if (_portalNodes.empty()) {
        return;
    }
    const double threshold =
        _configuration->getPositionManagerConfiguration()->getFloat("portalDistanceThresholdInMeters");
    // Started afresh for each position: if no portal lies on its level the distance stays at 1e9,
    // and this very position ends an ongoing usage.
    _minimumPortalDistance = kPortalDetectorNoDistance;
    _nearbyPortals.clear();
    const __ZLVPoint point(position.getX(), position.getY());
    for (const auto& [id, node] : _portalNodes) {
        if (!node) {
            continue;
        }
        const __ZLVInternalPosition nodePosition = node->getPosition();
        if (nodePosition.getLevelIndex() != position.getLevel()) {
            continue;
        }
        double distance = point.distanceTo(nodePosition.getPoint());
        // Makes a usage harder to end than to start. With a 5 m threshold, a portal 8 m away
        // counts as 4 m and stays near during a usage, but is not near before one.
        if (_inPortal) {
            distance /= 2.0;
        }
        if (distance < threshold) {
            _nearbyPortals.push_back(nodePosition);
        }
        _minimumPortalDistance = std::min(_minimumPortalDistance, distance);
    }
}

double __ZLVPortalActivityDetector::notInPortalLikelihood(double verticalSpeed, double minimumPortalDistance,
                                                          const __ZLVConfigurationSection& section) {
    // The sign is dropped, so going up and going down count alike. At exactly the configured
    // minimum speed the evidence is 0.5 and favours neither state.
    const double speedEvidence =
        ZLV::logistic(std::abs(verticalSpeed), 3.0, section.getFloat("minimumVerticalSpeedInPortal"), 1.0);
    const double distanceEvidence =
        ZLV::logistic(minimumPortalDistance, 1.0, section.getFloat("portalDistanceThresholdInMeters"), 1.0);
    return distanceEvidence >= kPortalDetectorFarEvidence ? distanceEvidence : 1.0 - speedEvidence;
}

void __ZLVPortalActivityDetector::updatePortalUsageProbability() {
    const double e = notInPortalLikelihood(_verticalSpeed, _minimumPortalDistance,
                                           *_configuration->getPositionManagerConfiguration());
    // Prediction of the chain, left out for the first evidence, which meets the starting 0.5 and
    // 0.5 directly. From 0.2 and 0.8 it gives 0.95 * 0.2 + 0.05 * 0.8 = 0.23 and 0.77.
    if (_chainInitialized) {
        const double notIn = kPortalDetectorStay * _probabilityNotInPortal +
                             (1.0 - kPortalDetectorStay) * _probabilityInPortal;
        const double in = (1.0 - kPortalDetectorStay) * _probabilityNotInPortal +
                          kPortalDetectorStay * _probabilityInPortal;
        _probabilityNotInPortal = notIn;
        _probabilityInPortal = in;
    } else {
        _chainInitialized = true;
    }
    // Bayes step: with 0.5 and 0.5 and e = 0.2 the products 0.1 and 0.4 become 0.2 and 0.8. The
    // prediction leaves each state at least 0.05, so for e from 0 to 1 the sum is not zero and a
    // state that fell to 0 can recover.
    const double notIn = _probabilityNotInPortal * e;
    const double in = _probabilityInPortal * (1.0 - e);
    const double sum = notIn + in;
    _probabilityNotInPortal = notIn / sum;
    _probabilityInPortal = in / sum;
}

void __ZLVPortalActivityDetector::onPositionUpdate(const __ZLVRawPosition& position) {
    updateNearbyPortals(position);
    updatePortalUsageProbability();
    ZLV_LOG_VERBOSE("Portal Usage Probability: %f", _probabilityInPortal);

    // The usage flag changes even when the listener has expired. For a live listener, the position
    // that starts a usage brings the start call and then the nearby portals; the one that ends it
    // brings the end call only.
    const std::shared_ptr<__ZLVPortalDetectorListener> listener = _listener.lock();
    if (_probabilityInPortal >= 0.5 && !_inPortal) {
        _inPortal = true;
        if (listener) {
            listener->onPortalUsageStarted();
        }
    } else if (_probabilityInPortal < 0.5 && _inPortal) {
        _inPortal = false;
        if (listener) {
            listener->onPortalUsageEnded();
        }
    }
    if (_inPortal && listener) {
        listener->onNearbyPortalsUpdated(_nearbyPortals);
    }
}
