/*
 * Keeps the fusion state on one timer queue, where posted jobs and the periodic tick take turns
 * and so need no lock among themselves. Sensor jobs advance the navigator; position jobs leave at
 * most one pending raw position, which a tick consumes by creating, reseeding or updating the
 * particle filter. The filter's average transform then maps the navigator's point to the reported
 * position. A reset drops filter, navigator and portal detector together, and the cycle begins
 * again with the next raw position.
 */
#include "engine/positioning/__ZLVFusionEngine.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"
#include "engine/core/__ZLVTransform2D.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVInertialNavigator.h"
#include "engine/input/__ZLVRawPosition.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/positioning/__ZLVFusionEngineListener.h"
#include "engine/positioning/__ZLVFusionParticleFilter.h"
#include "engine/positioning/__ZLVPortalActivityDetector.h"
#include "engine/routing/__ZLVInternalPortalNode.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kFusionEngineQueueName = "FusionEngineQueue";
// The catalogue's process period, used when the configured one is not above 0.
constexpr double kFusionEngineDefaultProcessPeriod = 0.1;

// Replaces a null configuration with a new object, so the rest of the engine can dereference
// _configuration without a check.
std::shared_ptr<__ZLVConfiguration>
fusionEngineConfiguration(std::shared_ptr<__ZLVConfiguration> configuration) {
    return configuration ? std::move(configuration) : std::make_shared<__ZLVConfiguration>(false);
}

double fusionEngineProcessPeriod(const __ZLVConfiguration& configuration) {
    const double period =
        configuration.getPositionManagerConfiguration()->getFloat("fusionEngineProcessPeriod");
    // The negated comparison also catches NaN, which would pass a plain test for period <= 0; the
    // second test catches infinity.
    if (!(period > 0.0) || !std::isfinite(period)) {
        ZLV_LOG_WARNING("fusionEngineProcessPeriod %f is not above 0, using %.1f", period,
                        kFusionEngineDefaultProcessPeriod);
        return kFusionEngineDefaultProcessPeriod;
    }
    return period;
}

// period / processPeriod rounded half away from zero, at least 1.
int fusionEngineRatio(const __ZLVConfiguration& configuration, const char* key, double processPeriod) {
    const double quotient = configuration.getPositionManagerConfiguration()->getFloat(key) / processPeriod;
    const double rounded = std::round(quotient);
    // Written as a negation so that NaN ends here too. With a process period of 0.1 s, a
    // configured 1 s gives 10 ticks, while 0.04 s rounds to 0 and is raised to 1. A ratio of 0
    // would make the tick's modulo divide by zero.
    if (!(rounded >= 1.0)) {
        ZLV_LOG_WARNING("%s gives a tick ratio of %f, using 1", key, rounded);
        return 1;
    }
    // The cap keeps the conversion inside the range of int; a larger double, or infinity, would
    // make the cast undefined.
    return static_cast<int>(std::min(rounded, 1e9));
}

// How far a north-referenced heading may be off when its source gives no accuracy: the magnetometer
// indoors, next to steel and motors, is commonly 10 to 30 degrees off.
constexpr double kFusionDefaultReferencedHeadingAccuracy = 0.35;

// The rotation from the navigator's frame onto the site frame (x east, y north) that the navigator's
// attitude reference implies, and its spread; unset values when the frame is arbitrary.
std::pair<double, double> fusionEngineRotationPrior(const __ZLVInertialNavigator& navigator) {
    const __ZLVAttitudeReference& reference = navigator.getAttitudeReference();
    if (!reference.isNorthReferenced()) {
        return {ZLV::kUnsetReal, ZLV::kUnsetReal};
    }
    // An accuracy that is unset, zero, negative or not finite falls back to the default spread, so
    // a north-referenced frame always yields a usable positive one.
    const double accuracy = reference.headingAccuracy;
    return {ZLV::normalizeAngle(reference.xAxisDirection),
            accuracy != ZLV::kUnsetReal && accuracy > 0.0 && std::isfinite(accuracy)
                ? accuracy
                : kFusionDefaultReferencedHeadingAccuracy};
}

// The site-frame heading a new cloud starts from: the navigator's through the prior rotation, or any
// (unset) without a prior.
double fusionEngineSeedHeading(double navigatorHeading, double priorRotation) {
    return priorRotation != ZLV::kUnsetReal ? ZLV::normalizeAngle(navigatorHeading + priorRotation)
                                            : ZLV::kUnsetReal;
}

} // namespace

// The members are initialized in declaration order: _configuration comes first because the
// navigator and the initial accuracy are read from it. The queue is made last, once the ratios and
// the process period its timer needs are known, since its tick uses this object.
__ZLVFusionEngine::__ZLVFusionEngine(std::shared_ptr<__ZLVConfiguration> configuration,
                                     __ZLVFusionEngineListener* listener, const __ZLVRandom& random)
    : _configuration(fusionEngineConfiguration(std::move(configuration))), _listener(listener),
      _random(random), _inertialNavigator(std::make_shared<__ZLVInertialNavigator>(_configuration)),
      _accuracy(_configuration->getPositionManagerConfiguration()->getFloat("fusionICInitialAccuracy")),
      _level(ZLV::kUnset) {
    computeRatios();
    _queue = std::make_shared<__ZLVTimerDispatchQueue>(kFusionEngineQueueName,
                                                       __ZLVTime::toDuration(_processPeriod), false,
                                                       [this] { processMeasurements(__ZLVTime::now()); });
}

__ZLVFusionEngine::__ZLVFusionEngine(std::shared_ptr<__ZLVConfiguration> configuration,
                                     __ZLVFusionEngineListener* listener)
    : __ZLVFusionEngine(std::move(configuration), listener, __ZLVRandom()) {}

__ZLVFusionEngine::~__ZLVFusionEngine() {
    // The tick and the jobs use this object: the worker must end before the
    // members go.
    _queue->stop();
}

// The ratios are numbers of ticks, so the process period has to be settled first and all three
// recomputed together whenever the configuration changes.
void __ZLVFusionEngine::computeRatios() {
    _processPeriod = fusionEngineProcessPeriod(*_configuration);
    _outputRatio = fusionEngineRatio(*_configuration, "fusionEngineOutputPeriod", _processPeriod);
    _correctionRatio = fusionEngineRatio(*_configuration, "fusionEngineCorrectionPeriod", _processPeriod);
}

// Leaves _running as it is: a started engine goes on ticking and builds a new filter from the next
// raw position.
void __ZLVFusionEngine::reset() {
    _queue->dispatchSync([this] { resetOnQueue(); });
}

void __ZLVFusionEngine::start() {
    _queue->dispatchSync([this] {
        _running = true;
        _queue->resumeTimer();
    });
}

// Clearing _running makes feeds queued behind this job do nothing, so they cannot refill the state
// that was just reset.
void __ZLVFusionEngine::stop() {
    _queue->dispatchSync([this] {
        _running = false;
        _queue->pauseTimer();
        resetOnQueue();
    });
}

// Reset and start share one job, so no feed can run between them.
void __ZLVFusionEngine::restart() {
    _queue->dispatchSync([this] {
        resetOnQueue();
        _running = true;
        _queue->resumeTimer();
    });
}

void __ZLVFusionEngine::updateConfiguration(std::shared_ptr<__ZLVConfiguration> configuration) {
    // The null replacement happens in the capture, before the job is posted. In the job the order
    // matters: computeRatios reads the new configuration, the timer takes the new period, and the
    // reset comes last because it builds the navigator from that configuration. Filter and
    // detector made with the old one are dropped.
    _queue->dispatch([this, configuration = fusionEngineConfiguration(std::move(configuration))] {
        _configuration = configuration;
        computeRatios();
        _queue->setTimerPeriod(__ZLVTime::toDuration(_processPeriod));
        resetOnQueue();
    });
}

// The trees are kept in the engine as well as handed to the present filter, because they survive a
// reset and the next filter is built with them.
void __ZLVFusionEngine::updateBspTrees(const BspTrees& bspTrees) {
    _queue->dispatch([this, bspTrees] {
        _bspTrees = bspTrees;
        if (_particleFilter) {
            _particleFilter->updateBspTrees(_bspTrees);
        }
    });
}

// Kept for the same reason as the trees: the detector is remade with each filter.
void __ZLVFusionEngine::updatePortalNodes(const PortalNodes& portalNodes) {
    _queue->dispatch([this, portalNodes] {
        _portalNodes = portalNodes;
        if (_portalDetector) {
            _portalDetector->setPortalNodes(_portalNodes);
        }
    });
}

// Samples that arrive before a filter exists, or while portal detection is disabled, are dropped,
// since there is no detector to take them.
void __ZLVFusionEngine::feedBarometerData(const __ZLVBarometerData& data) {
    _queue->dispatch([this, data] {
        if (_running && _portalDetector) {
            _portalDetector->onBarometerUpdate(data);
        }
    });
}

void __ZLVFusionEngine::feedSensorData(const __ZLVInertialData& data) {
    _queue->dispatch([this, data] {
        if (_running) {
            _inertialNavigator->onSensorDataUpdated(data);
        }
    });
}

// A newer position replaces one still pending. If three arrive between two corrections, the
// detector gets all three and the filter only the last. The level is taken over at once, so the
// next output already carries it, even before the position has corrected the filter.
void __ZLVFusionEngine::feedRawPosition(const __ZLVRawPosition& position) {
    _queue->dispatch([this, position] {
        if (!_running || !position.isValid()) {
            return;
        }
        _pendingRawPosition = std::make_shared<__ZLVRawPosition>(position);
        _level = position.getLevel();
        if (_portalDetector) {
            _portalDetector->onPositionUpdate(position);
        }
    });
}

__ZLVTime::TimePoint __ZLVFusionEngine::getLastResetTime() const {
    std::lock_guard lock(_resetMutex);
    return _lastResetTime;
}

void __ZLVFusionEngine::stopQueue() {
    _queue->stop();
}

// A tick either creates the filter, corrects it, or only reports. With a correction ratio of 10
// and an output ratio of 5, tick 5 reports from the existing transform, while tick 10 corrects
// first and then reports. Creation is not tied to the correction ratio: it happens on the first
// tick with an initialized navigator and a pending position. The count keeps running while the
// navigator is not ready and across resets.
void __ZLVFusionEngine::processMeasurements(__ZLVTime::TimePoint now) {
    ++_tickCount;
    if (!_inertialNavigator->isInitialized()) {
        return;
    }
    if (_particleFilter) {
        if (_tickCount % _correctionRatio != 0) {
            if (_tickCount % _outputRatio == 0) {
                calculateFusionPosition();
            }
            return;
        }
        // Read anew at each correction, so that the filter follows the reference the navigator
        // reports now, and drops the prior when the frame is no longer north-referenced.
        const auto [priorRotation, priorSpread] = fusionEngineRotationPrior(*_inertialNavigator);
        if (priorRotation != ZLV::kUnsetReal) {
            _particleFilter->setRotationPrior(priorRotation, priorSpread);
        } else {
            _particleFilter->clearRotationPrior();
        }
        // Measured rather than taken from the nominal period, so a late tick gives a longer dt.
        // The creation branch sets the starting time, so the first dt never counts from the zero
        // time left by a reset.
        const double dt = __ZLVTime::toSeconds(now - _lastCorrectionTime);
        _particleFilter->predict(_inertialNavigator->getX(), _inertialNavigator->getY(),
                                 _inertialNavigator->getHeading(), dt);
        _lastCorrectionTime = now;
        // With a limit of 5 s and a filter made at 100 s, a position handled at 103 s redraws the
        // cloud, while one handled at 105 s weighs it, since the limit itself is no longer young.
        if (_pendingRawPosition && isFilterYoung(now)) {
            const double navigatorHeading = _inertialNavigator->getHeading();
            _particleFilter->reseed(__ZLVPoint(_pendingRawPosition->getX(), _pendingRawPosition->getY()),
                                    __ZLVPoint(_inertialNavigator->getX(), _inertialNavigator->getY()),
                                    fusionEngineSeedHeading(navigatorHeading, priorRotation),
                                    navigatorHeading, priorSpread);
            _pendingRawPosition.reset();
        } else if (_pendingRawPosition) {
            _particleFilter->update(_pendingRawPosition->getLevel(), _pendingRawPosition->getX(),
                                    _pendingRawPosition->getY());
            // Cleared after use, so that one raw position never corrects the filter twice.
            _pendingRawPosition.reset();
        } else {
            _particleFilter->updateWithoutMeasurement();
        }
    } else {
        if (!_pendingRawPosition) {
            return;
        }
        ZLV_LOG_VERBOSE("Initializing fusion filter");
        // A navigator frame referenced to north gives the rotation up to the reference's accuracy;
        // otherwise it may be anything.
        const double navigatorHeading = _inertialNavigator->getHeading();
        const auto [priorRotation, priorSpread] = fusionEngineRotationPrior(*_inertialNavigator);
        _particleFilter = std::make_shared<__ZLVFusionParticleFilter>(
            _configuration, _bspTrees, __ZLVPoint(_pendingRawPosition->getX(), _pendingRawPosition->getY()),
            __ZLVPoint(_inertialNavigator->getX(), _inertialNavigator->getY()), _random,
            fusionEngineSeedHeading(navigatorHeading, priorRotation), navigatorHeading, priorSpread);
        // The constructor only receives the heading and spread for the first cloud; the rotation
        // prior is set separately, as at each correction.
        if (priorRotation != ZLV::kUnsetReal) {
            _particleFilter->setRotationPrior(priorRotation, priorSpread);
        }
        if (_configuration->getPositionManagerConfiguration()->getBoolean("isPortalDetectionEnabled")) {
            // The detector gets a weak pointer to the filter, so it does not keep a filter alive
            // that the engine has dropped. The setting is read only here, when a filter is made.
            _portalDetector = std::make_shared<__ZLVPortalActivityDetector>(
                _configuration, _portalNodes, std::weak_ptr<__ZLVPortalDetectorListener>(_particleFilter));
        }
        _lastCorrectionTime = now;
        _filterStartTime = now;
        _pendingRawPosition.reset();
    }
    // Reported after creation and after each correction; ticks that only output have returned
    // above.
    if (_listener) {
        _listener->onFusionEngineUpdatedState(_particleFilter->getAverageParticle().getTransform());
    }
    if (_tickCount % _outputRatio == 0) {
        calculateFusionPosition();
    }
}

bool __ZLVFusionEngine::isFilterYoung(__ZLVTime::TimePoint now) const {
    return __ZLVTime::toSeconds(now - _filterStartTime) <
           _configuration->getPositionManagerConfiguration()->getFloat(
               "requiredDurationBeforeInitialRawPosition");
}

// Needs an existing filter: the tick calls it only after finding or making one.
void __ZLVFusionEngine::calculateFusionPosition() {
    const std::shared_ptr<__ZLVConfigurationSection> section =
        _configuration->getPositionManagerConfiguration();
    const __ZLVTransform2D transform = _particleFilter->getAverageParticle().getTransform();
    const __ZLVPoint point =
        transform.apply(__ZLVPoint(_inertialNavigator->getX(), _inertialNavigator->getY()));
    const double heading = transform.applyToAngle(_inertialNavigator->getHeading());
    // Convergence latches: once an output had a valid heading, later ones keep it whatever the
    // accuracy does, until a reset clears _lastFusionPosition.
    const double headingAccuracy = _particleFilter->getHeadingAccuracy();
    // A NaN accuracy fails the comparison and never ends the convergence.
    const bool hasValidHeading =
        _lastFusionPosition.hasValidHeading() ||
        headingAccuracy <= section->getFloat("fusionHeadingAccuracyThresholdForConvergence");

    double accuracy = 2.0 * _particleFilter->getAccuracy();
    if (!hasValidHeading) {
        // Until convergence the accuracy is widened and given a floor. With a filter accuracy of
        // 3, a multiplier of 1.5 and a minimum of 10, it becomes 2 * 3 * 1.5 = 9 and is raised to
        // 10.
        accuracy = std::max(accuracy * section->getFloat("fusionICAccuracyMultiplier"),
                            section->getFloat("fusionICMinimumAccuracy"));
    }
    const double k = section->getFloat("fusionAccuracySmoothingCoefficient");
    // Exponential smoothing: with k = 0.2, a previous value of 10 and a new one of 5, the result
    // is 0.8 * 10 + 0.2 * 5 = 9. The first output blends with the configured initial accuracy.
    _accuracy = (1.0 - k) * _accuracy + k * accuracy;

    double x = point.getX();
    double y = point.getY();
    // The first output has no predecessor to blend with and is the mapped point itself.
    if (_lastFusionPosition.getX() != ZLV::kUnsetReal && _lastFusionPosition.getY() != ZLV::kUnsetReal) {
        // The smoothing damps the filter's corrections, not the walk: the last output first moves as the
        // navigator moved since then, so a walker is not trailed by the smoothing's time constant.
        const __ZLVPoint walked = point - transform.apply(_lastOutputNavigatorPoint);
        // Both navigator points go through the current transform, so their difference holds the
        // walk alone; a shift of the transform stays in the part being damped.
        const double c = section->getFloat(hasValidHeading ? "fusionSmoothingCoefficient"
                                                           : "fusionICSmoothingCoefficient");
        // With c = 0.25, a last output at 10, a walk of 1 and a mapped point at 12, x becomes 0.25
        // * 12 + 0.75 * 11 = 11.25. Without the walk term it would be 10.5 and lag behind.
        x = c * x + (1.0 - c) * (_lastFusionPosition.getX() + walked.getX());
        y = c * y + (1.0 - c) * (_lastFusionPosition.getY() + walked.getY());
    }
    // Stored only after the blend, which still needs the previous output's point.
    _lastOutputNavigatorPoint = __ZLVPoint(_inertialNavigator->getX(), _inertialNavigator->getY());
    // The smoothed coordinates are stored, so the next output blends from them. The heading is
    // reported unsmoothed.
    _lastFusionPosition = __ZLVFusionPosition(_level, hasValidHeading, __ZLVTime::now(), x, y, _accuracy,
                                              heading, headingAccuracy);
    if (_listener) {
        _listener->onFusionEngineCalculatedPosition(_lastFusionPosition);
    }
}

// Must run on the queue. Configuration, trees, portal nodes, the running flag and the tick count
// are kept.
void __ZLVFusionEngine::resetOnQueue() {
    _particleFilter.reset();
    // The filter estimates a transform out of this navigator's frame, so neither can be replaced
    // without the other.
    _inertialNavigator = std::make_shared<__ZLVInertialNavigator>(_configuration);
    _portalDetector.reset();
    _lastFusionPosition = __ZLVFusionPosition();
    _accuracy = _configuration->getPositionManagerConfiguration()->getFloat("fusionICInitialAccuracy");
    _level = ZLV::kUnset;
    _lastCorrectionTime = __ZLVTime::TimePoint{};
    _pendingRawPosition.reset();
    // The stamp comes last, after the old state is gone, so positions calculated before the reset
    // carry an earlier time. The lock covers only this stamp, which other threads read through
    // getLastResetTime.
    std::lock_guard lock(_resetMutex);
    _lastResetTime = __ZLVTime::now();
}
