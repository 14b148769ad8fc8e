#include "engine/input/__ZLVAttitudeEstimator.h"

#include "engine/input/__ZLVMatrix.h"

#include <cmath>

namespace {

// Below this squared length (0.981^2, a tenth of g) the accelerometer says nothing about the vertical.
constexpr double kAttitudeMinimumSquaredAcceleration = 0.962361;
// Below this length of magnetometer x accelerometer the two are too close to parallel to give east.
constexpr double kAttitudeMinimumEastLength = 0.1;
// The share of the way towards each new magnetic orientation.
constexpr double kAttitudeMagneticSmoothing = 0.02;

__ZLVVector3D attitudeCross(const __ZLVVector3D& a, const __ZLVVector3D& b) {
    return {a.getY() * b.getZ() - a.getZ() * b.getY(), a.getZ() * b.getX() - a.getX() * b.getZ(),
            a.getX() * b.getY() - a.getY() * b.getX()};
}

double attitudeLength(const __ZLVVector3D& v) {
    return std::sqrt(v.getX() * v.getX() + v.getY() * v.getY() + v.getZ() * v.getZ());
}

} // namespace

__ZLVQuaternion __ZLVAttitudeEstimator::update(const __ZLVVector3D& accelerometer,
                                               const __ZLVVector3D& gyroscope,
                                               const __ZLVVector3D& /*magnetometer*/, double timeStep) {
    return update(accelerometer, gyroscope, timeStep);
}

__ZLVQuaternion
__ZLVAttitudeEstimator::orientationFromAccelerometerAndMagnetometer(const __ZLVVector3D& accelerometer,
                                                                    const __ZLVVector3D& magnetometer) {
    const double squaredAcceleration = accelerometer.getX() * accelerometer.getX() +
                                       accelerometer.getY() * accelerometer.getY() +
                                       accelerometer.getZ() * accelerometer.getZ();
    if (squaredAcceleration < kAttitudeMinimumSquaredAcceleration) {
        return {};
    }
    const __ZLVVector3D east = attitudeCross(magnetometer, accelerometer);
    const double eastLength = attitudeLength(east);
    if (eastLength < kAttitudeMinimumEastLength) {
        return {};
    }
    const __ZLVVector3D h = east / eastLength;
    const __ZLVVector3D a = accelerometer / std::sqrt(squaredAcceleration);
    const __ZLVVector3D north = attitudeCross(a, h);
    const __ZLVMatrix rotation(3, 3,
                               {h.getX(), h.getY(), h.getZ(), north.getX(), north.getY(), north.getZ(),
                                a.getX(), a.getY(), a.getZ()});
    const __ZLVQuaternion measured = __ZLVQuaternion::fromRotationMatrix(rotation);
    if (!_magneticEstimateReady) {
        _magneticEstimate = measured;
        _magneticEstimateReady = true;
        return measured;
    }
    _magneticEstimate = __ZLVQuaternion::lerp(_magneticEstimate, measured, kAttitudeMagneticSmoothing);
    return _magneticEstimate;
}
