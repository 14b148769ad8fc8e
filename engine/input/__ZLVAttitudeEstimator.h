#pragma once

#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVVector3D.h"

// Estimates the device's attitude, as a unit quaternion from the device's axes to a reference frame whose
// z axis points up (against gravity), from motion-sensor readings. Inputs are in the device's axes:
// accelerometer in m/s^2 with gravity included and reading upwards at rest, gyroscope in rad/s,
// magnetometer in any unit (only its direction counts); time steps in seconds.
//
// Stateful: an estimator belongs to one owner and is used from that owner's thread only. Nothing is ever
// reset; a new estimator is made instead.
class __ZLVAttitudeEstimator {
public:
    virtual ~__ZLVAttitudeEstimator() = default;

    // Advances the estimate by one sample and returns it.
    virtual __ZLVQuaternion update(const __ZLVVector3D& accelerometer, const __ZLVVector3D& gyroscope,
                                   double timeStep) = 0;
    // The same with a magnetometer; this base ignores the magnetometer.
    virtual __ZLVQuaternion update(const __ZLVVector3D& accelerometer, const __ZLVVector3D& gyroscope,
                                   const __ZLVVector3D& magnetometer, double timeStep);
    // The orientation whose x axis points along magnetometer x accelerometer (east), y along up x east
    // (magnetic north) and z up, smoothed: each accepted reading moves the held estimate 2 % of the way
    // towards it (component by component, not normalised). An accelerometer shorter than 0.981 m/s^2, or
    // a field nearly parallel to it, gives the identity and changes nothing.
    virtual __ZLVQuaternion orientationFromAccelerometerAndMagnetometer(const __ZLVVector3D& accelerometer,
                                                                        const __ZLVVector3D& magnetometer);

protected:
    // The orientation that the gyroscope update maintains.
    __ZLVQuaternion _estimate;
    // The smoothed accelerometer-and-magnetometer orientation.
    __ZLVQuaternion _magneticEstimate;
    bool _magneticEstimateReady = false;
    bool _estimateReady = false;
};
