#include "engine/input/__ZLVMahonyAttitudeEstimator.h"

#include "engine/core/ZLVMath.h"

#include <cmath>

__ZLVMahonyAttitudeEstimator::__ZLVMahonyAttitudeEstimator(double proportionalGain, double integralGain)
    : _proportionalGain(proportionalGain), _integralGain(integralGain) {}

__ZLVQuaternion __ZLVMahonyAttitudeEstimator::update(const __ZLVVector3D& accelerometer,
                                                     const __ZLVVector3D& gyroscope, double timeStep) {
    if (!_estimateReady) {
        _estimate = ZLV::rotationFromGravity(accelerometer);
        _estimateReady = true;
        return _estimate;
    }
    const double w = _estimate.getW();
    const double x = _estimate.getX();
    const double y = _estimate.getY();
    const double z = _estimate.getZ();
    double gx = gyroscope.getX();
    double gy = gyroscope.getY();
    double gz = gyroscope.getZ();

    const double ax0 = accelerometer.getX();
    const double ay0 = accelerometer.getY();
    const double az0 = accelerometer.getZ();
    if (!(ax0 == 0.0 && ay0 == 0.0 && az0 == 0.0)) {
        const double norm = std::sqrt(ax0 * ax0 + ay0 * ay0 + az0 * az0);
        const double ax = ax0 / norm;
        const double ay = ay0 / norm;
        const double az = az0 / norm;
        // Half the up direction, in the device's axes, that the estimate predicts (its third row).
        const double vx = x * z - w * y;
        const double vy = w * x + y * z;
        const double vz = w * w - 0.5 + z * z;
        // The rotation that would turn the predicted vertical onto the measured one.
        gx += _proportionalGain * (ay * vz - az * vy);
        gy += _proportionalGain * (az * vx - ax * vz);
        gz += _proportionalGain * (ax * vy - ay * vx);
    }
    const double h = 0.5 * timeStep;
    gx *= h;
    gy *= h;
    gz *= h;
    // q + q * (0, g) dt / 2: the rate is in the device's axes.
    const __ZLVQuaternion next(w - x * gx - y * gy - z * gz, x + w * gx + y * gz - z * gy,
                               y + w * gy - x * gz + z * gx, z + w * gz + x * gy - y * gx);
    _estimate = next.normalized();
    return _estimate;
}
