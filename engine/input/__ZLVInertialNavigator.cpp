/*
 * Turns motion samples into a heading and a planar displacement. Each accepted sample first
 * settles the attitude and the heading, then feeds the step detector, moves the displacement and
 * runs the speed filter; that order matters because the displacement uses the fresh heading and
 * the step detector the fresh attitude. The step detector's distance reaches the speed only
 * through the filter's periodic corrections. The state carried between samples is unguarded, so
 * calls must not overlap.
 */
#include "engine/input/__ZLVInertialNavigator.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVMahonyAttitudeEstimator.h"
#include "engine/input/__ZLVStepDetector.h"

#include <algorithm>
#include <cmath>

namespace {

// The attitude estimator's gains: gravity pulls with weight 1, no bias integration.
constexpr double kNavigatorProportionalGain = 1.0;
constexpr double kNavigatorIntegralGain = 0.0;

// An orientation that cannot be a rotation (zero or non-finite) counts as none.
bool navigatorIsUsableOrientation(const __ZLVQuaternion& q) {
    // One sum covers every bad case: a NaN or infinite component makes it non-finite, and four
    // zeros make it 0. The length need not be 1: (2, 0, 0, 0) gives 4 and passes.
    const double squaredNorm =
        q.getW() * q.getW() + q.getX() * q.getX() + q.getY() * q.getY() + q.getZ() * q.getZ();
    return std::isfinite(squaredNorm) && squaredNorm > 0.0;
}

} // namespace

// The section is read from the member _configuration, which cannot be null, and the item
// identifiers from that section, so these members must stay declared in this order.
__ZLVInertialNavigator::__ZLVInertialNavigator(std::shared_ptr<__ZLVConfiguration> configuration)
    : _configuration(configuration ? std::move(configuration) : std::make_shared<__ZLVConfiguration>(false)),
      _positionSection(_configuration->getPositionManagerConfiguration()),
      _landscapeItem(_positionSection->getKey("shouldAllowLandscapeDeviceOrientations", true)),
      _speedNoiseItem(_positionSection->getKey("inertialSpeedNoiseSigma", true)),
      _measurementNoiseItem(_positionSection->getKey("inertialMeasurementNoiseSigma", true)),
      _correctionPeriodItem(_positionSection->getKey("inertialNavigatorCorrectionPeriod", true)),
      _stepDetector(std::make_shared<__ZLVStepDetector>(_configuration)),
      _attitudeEstimator(
          std::make_shared<__ZLVMahonyAttitudeEstimator>(kNavigatorProportionalGain, kNavigatorIntegralGain)),
      _heading(ZLV::kUnsetReal), _speedFilter(2, 1, 0) {
    // The measurement is the distance alone; speed is inferred from how the distance changes.
    _speedFilter.setObservationMatrix(__ZLVMatrix(1, 2, {1.0, 0.0}));
}

__ZLVInertialNavigator::~__ZLVInertialNavigator() = default;

void __ZLVInertialNavigator::onSensorDataUpdated(const __ZLVInertialData& data) {
    // The rejections here return before any member is written, so the step of the next accepted
    // sample spans the gap.
    if (!data.hasAccelerometer()) {
        ZLV_LOG_ERROR("Device does not have accelerometer, inertial navigator won't work");
        return;
    }
    const bool orientationUsable =
        data.hasOrientation() && data.getType() == 0 && navigatorIsUsableOrientation(*data.orientation());
    if (!orientationUsable && !data.hasGyroscope()) {
        ZLV_LOG_ERROR("Critical orientation sensors are missing, inertial navigator won't work");
        return;
    }
    const __ZLVTime::TimePoint timestamp = data.getTimestamp();
    // A negative or zero time step would integrate a wrong displacement and corrupt the speed filter.
    if (__ZLVTime::isValid(_previousTimestamp) && timestamp <= _previousTimestamp) {
        ZLV_LOG_DEBUG("Inertial sample out of time order ignored");
        return;
    }
    // _orientation is not cleared again: once a usable one has come, later samples without one
    // keep the heading on it and the estimator is no longer asked.
    if (orientationUsable) {
        _orientation = data.orientation();
        _attitudeReference = data.getAttitudeReference();
    } else {
        _gyroscope = data.gyroscope();
    }
    _timestamp = timestamp;
    _accelerometer = data.accelerometer();
    // The first accepted sample has nothing to measure a step from, so it is just stored; heading
    // and displacement start with the second.
    if (__ZLVTime::isValid(_previousTimestamp)) {
        // The count is in microseconds: 20000 gives 0.02 s.
        _timeStep = static_cast<double>((_timestamp - _previousTimestamp).count()) / 1000000.0;
        updateHeading();
        updatePosition();
    }
    _previousTimestamp = _timestamp;
}

void __ZLVInertialNavigator::updateHeading() {
    if (_orientation) {
        _attitude = _orientation;
    } else {
        // With no orientation held, this sample passed the check above through its gyroscope, so
        // both pointers are set.
        _attitude = std::make_shared<const __ZLVQuaternion>(
            _attitudeEstimator->update(*_accelerometer, *_gyroscope, _timeStep));
    }
    if (_positionSection->getBoolean(_landscapeItem)) {
        const auto [index, heading] =
            ZLV::headingFromRotationForOrientation(_deviceOrientationIndex, *_attitude);
        // Fed back at the next sample, so the choice of orientation class can depend on the
        // previous one.
        _deviceOrientationIndex = index;
        _heading = heading;
    } else {
        _heading = ZLV::headingFromRotation(*_attitude);
    }
    _initialized = true;
}

void __ZLVInertialNavigator::updatePosition() {
    _stepDetector->processSample(_accelerometer, _attitude, _timestamp);
    _distance = _stepDetector->getDistance();

    _x += _timeStep * _speed * std::cos(_heading);
    _y += _timeStep * _speed * std::sin(_heading);

    if (_filterActive) {
        const double s = _positionSection->getFloat(_speedNoiseItem);
        __ZLVMatrix& transition = _speedFilter.getTransitionMatrix();
        transition(0, 0) = 1.0;
        transition(0, 1) = _timeStep;
        transition(1, 0) = 0.0;
        transition(1, 1) = 1.0;
        __ZLVMatrix& processNoise = _speedFilter.getProcessNoiseCovariance();
        // With s = 0.5 and a step of 0.02 s, this is 0.0001 for the distance and 0.25 for the
        // speed.
        processNoise(0, 0) = s * s * _timeStep * _timeStep;
        processNoise(0, 1) = 0.0;
        processNoise(1, 0) = 0.0;
        processNoise(1, 1) = s * s;
        const __ZLVMatrix& predicted = _speedFilter.predict();
        // The clamp applies to the speed used here; the filter's own state may stay negative.
        _speed = std::max(0.0, predicted(1, 0));
    }

    _timeSinceCorrection += _timeStep;
    if (_timeSinceCorrection >= _positionSection->getFloat(_correctionPeriodItem)) {
        const double r = _positionSection->getFloat(_measurementNoiseItem);
        _speedFilter.getMeasurementNoiseCovariance()(0, 0) = r * r;
        // In the first correction the covariance is still the identity, with no link between
        // distance and speed, so the speed stays 0. The later predictions build that link.
        const __ZLVMatrix& state = _speedFilter.update(__ZLVMatrix(1, 1, _distance));
        _speed = std::max(0.0, state(1, 0));
        // The excess is dropped: with a period of 0.5 s and steps of 0.2 s, corrections come every
        // 0.6 s.
        _timeSinceCorrection = 0.0;
        _filterActive = true;
    }
}
