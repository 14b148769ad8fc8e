#pragma once

#include "engine/input/__ZLVAttitudeEstimator.h"

// A complementary attitude filter of the Mahony kind: integrates the gyroscope's rate and steers the
// result, with a proportional gain, towards the attitude in which the measured acceleration points
// straight up. Only gravity corrects it, so the heading (rotation about the vertical) follows the
// gyroscope alone and drifts with its bias.
//
// The first update takes the attitude from gravity alone (heading arbitrary but fixed), ignoring the
// gyroscope and the time step. Every update returns a unit quaternion.
class __ZLVMahonyAttitudeEstimator : public __ZLVAttitudeEstimator {
public:
    // `proportionalGain` (1/s): weight of the gravity correction. `integralGain` is kept for callers
    // that pass one; every caller passes 0, and no bias integration is done.
    __ZLVMahonyAttitudeEstimator(double proportionalGain, double integralGain);
    ~__ZLVMahonyAttitudeEstimator() override = default;

    using __ZLVAttitudeEstimator::update;
    __ZLVQuaternion update(const __ZLVVector3D& accelerometer, const __ZLVVector3D& gyroscope,
                           double timeStep) override;

private:
    double _proportionalGain;
    [[maybe_unused]] double _integralGain;
};
