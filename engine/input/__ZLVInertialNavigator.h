#pragma once

#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVAttitudeReference.h"
#include "engine/input/__ZLVKalmanFilter.h"

#include <cstdint>
#include <memory>

class __ZLVAttitudeEstimator;
class __ZLVConfiguration;
class __ZLVConfigurationSection;
class __ZLVInertialData;
class __ZLVStepDetector;

// Dead reckoning from motion samples: a heading, a walking speed and a running planar displacement.
//
// Frame: the reference frame of the device attitude (z up; x fixed while the platform's updates run, or
// chosen by the attitude estimator's first sample when the samples bring no orientation). When the
// samples say that frame is referenced to north, getAttitudeReference tells where its x axis points;
// the estimator's own frame is never referenced. The heading
// (radians) is the angle of the walking direction from that frame's x axis towards its y axis; the
// displacement (x, y) is in metres along those axes, a running total since construction.
//
// Speed: a two-state Kalman filter (distance walked, speed) whose measurement is the step detector's
// running distance, corrected every inertialNavigatorCorrectionPeriod seconds and predicted at every
// sample once the first correction has run. The displacement grows by speed x time step along the
// heading at every sample, with the speed of the previous sample. The settings (position-manager
// configuration: shouldAllowLandscapeDeviceOrientations, inertialSpeedNoiseSigma,
// inertialMeasurementNoiseSigma, inertialNavigatorCorrectionPeriod, and the step detector's
// stepDistanceCoefficient) are read at each use.
//
// Samples must come in increasing time order: one whose time is not after the previous accepted one
// changes nothing. The attitude is the last usable orientation a sample brought (a zero or non-finite
// quaternion is none); until one arrives, the attitude estimator's, from accelerometer and gyroscope.
//
// Belongs to one owner (the fusion engine) and runs on its queue; no locks.
class __ZLVInertialNavigator {
public:
    // A null configuration reads the catalogue defaults.
    explicit __ZLVInertialNavigator(std::shared_ptr<__ZLVConfiguration> configuration);
    ~__ZLVInertialNavigator();

    __ZLVInertialNavigator(const __ZLVInertialNavigator&) = delete;
    __ZLVInertialNavigator& operator=(const __ZLVInertialNavigator&) = delete;

    // Takes one motion sample.
    void onSensorDataUpdated(const __ZLVInertialData& data);

    // Displacement (metres) since construction.
    double getX() const { return _x; }
    double getY() const { return _y; }
    // Heading (radians); ZLV::kUnsetReal before the first one.
    double getHeading() const { return _heading; }
    // The reference of the frame the heading is in: that of the last sample whose orientation was used,
    // none while the attitude estimator supplies the attitude.
    const __ZLVAttitudeReference& getAttitudeReference() const { return _attitudeReference; }
    bool isInitialized() const { return _initialized; }
    // Walking speed (metres per second), never negative; 0 until the speed filter's first correction.
    double getSpeed() const { return _speed; }
    // Whether the speed filter has had its first correction.
    bool isSpeedFilterActive() const { return _filterActive; }
    // The step detector's running distance at the last sample (metres).
    double getDistance() const { return _distance; }

private:
    void updateHeading();
    void updatePosition();

    std::shared_ptr<__ZLVConfiguration> _configuration;
    std::shared_ptr<__ZLVConfigurationSection> _positionSection;
    // Item identifiers of the settings, looked up once.
    int32_t _landscapeItem;
    int32_t _speedNoiseItem;
    int32_t _measurementNoiseItem;
    int32_t _correctionPeriodItem;

    std::shared_ptr<__ZLVStepDetector> _stepDetector;
    std::shared_ptr<__ZLVAttitudeEstimator> _attitudeEstimator;
    std::shared_ptr<const __ZLVVector3D> _gyroscope;
    std::shared_ptr<const __ZLVVector3D> _accelerometer;
    std::shared_ptr<const __ZLVQuaternion> _orientation;
    bool _initialized = false;
    // Device orientation class (1 to 4) that the landscape-aware heading keeps between samples.
    int32_t _deviceOrientationIndex = 0;
    std::shared_ptr<const __ZLVQuaternion> _attitude;
    __ZLVAttitudeReference _attitudeReference;
    double _speed = 0.0;
    double _heading;
    double _distance = 0.0;
    // Seconds since the previous sample.
    double _timeStep = 0.0;
    __ZLVTime::TimePoint _timestamp{};
    __ZLVTime::TimePoint _previousTimestamp{};
    __ZLVKalmanFilter _speedFilter;
    bool _filterActive = false;
    // Seconds accumulated since the last correction.
    double _timeSinceCorrection = 0.0;
    double _x = 0.0;
    double _y = 0.0;
};
