/*
 * Checks a Kalman filter against hand-computed numbers, and against the same recursion written
 * independently in Eigen. A filter is sized by its state, measurement and control counts, and
 * predict and update both change the state and error covariance it holds, so the order of calls
 * within a test matters. The remaining tests cover the control term, a failing update and copying
 * by assignment.
 */
#include "engine/input/__ZLVKalmanFilter.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

TEST(KalmanFilterTest, ScalarExample) {
    // The expected numbers rest on the constructor's defaults: state 0, error covariance 1,
    // measurement noise 0.1, process noise 0.001, and 1 for transition and observation.
    __ZLVKalmanFilter filter(1, 1, 0);
    const __ZLVMatrix& state = filter.update(__ZLVMatrix(1, 1, {1.0}));
    // S = 1 + 0.1, K = 1 / 1.1.
    EXPECT_NEAR(state(0, 0), 0.90909090909090906, 1e-15);
    // (1 - K) * 1 = 0.1 / 1.1.
    EXPECT_NEAR(filter.getErrorCovariance()(0, 0), 0.090909090909090939, 1e-15);
    const __ZLVMatrix& predicted = filter.predict();
    EXPECT_NEAR(predicted(0, 0), 0.90909090909090906, 1e-15);
    // Predicting adds the process noise: 0.0909 + 0.001 = 0.0919.
    EXPECT_NEAR(filter.getErrorCovariance()(0, 0), 0.091909090909090939, 1e-15);
}

TEST(KalmanFilterTest, ControlInput) {
    // Without a control part the control vector is ignored.
    __ZLVKalmanFilter withoutControl(1, 1, 0);
    withoutControl.getState()(0, 0) = 2;
    EXPECT_EQ(withoutControl.predict(__ZLVMatrix(1, 1, {5.0}))(0, 0), 2);

    __ZLVKalmanFilter withControl(1, 1, 1);
    withControl.getState()(0, 0) = 2;
    withControl.getControlMatrix()(0, 0) = 3;
    // 1 * 2 + 3 * 5 = 17. The filter keeps this as its state, which the next call starts from.
    EXPECT_EQ(withControl.predict(__ZLVMatrix(1, 1, {5.0}))(0, 0), 17);
    // An empty control vector skips the control term.
    EXPECT_EQ(withControl.predict()(0, 0), 17);
}

TEST(KalmanFilterTest, ConstantVelocityTrackMatchesTheTextbookEquations) {
    // Two states (position, velocity), one position measurement, as the inertial navigator uses it.
    const double dt = 0.1;
    __ZLVKalmanFilter filter(2, 1, 0);
    // Values are given row by row, so the position gains dt * velocity.
    filter.setTransitionMatrix(__ZLVMatrix(2, 2, {1, dt, 0, 1}));
    filter.setObservationMatrix(__ZLVMatrix(1, 2, {1, 0}));
    filter.setProcessNoiseCovariance(__ZLVMatrix(2, 2, {0.01, 0, 0, 0.02}));
    filter.setMeasurementNoiseCovariance(__ZLVMatrix(1, 1, {0.5}));

    Eigen::Matrix2d f;
    f << 1, dt, 0, 1;
    Eigen::RowVector2d h(1, 0);
    Eigen::Matrix2d q = Eigen::Vector2d(0.01, 0.02).asDiagonal();
    const double r = 0.5;
    // The filter's own start is never set here, so x and p must repeat its defaults: zero state,
    // identity covariance.
    Eigen::Vector2d x = Eigen::Vector2d::Zero();
    Eigen::Matrix2d p = Eigen::Matrix2d::Identity();

    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0, 0.7);
    for (int step = 0; step < 200; ++step) {
        x = f * x;
        p = f * p * f.transpose() + q;
        filter.predict();

        // Both sides get the same z, so their agreement does not depend on the random sequence.
        // The deviation 0.7 gives a variance of 0.49, close to r.
        const double z = 1.5 * step * dt + noise(rng);
        // With one measurement s is a plain number, and a division replaces the matrix inverse.
        const double s = h * p * h.transpose() + r;
        const Eigen::Vector2d k = p * h.transpose() / s;
        x = x + k * (z - h * x);
        p = p - k * (h * p);
        const __ZLVMatrix& state = filter.update(__ZLVMatrix(1, 1, {z}));

        ASSERT_NEAR(state(0, 0), x(0), 1e-11) << step;
        ASSERT_NEAR(state(1, 0), x(1), 1e-11) << step;
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                ASSERT_NEAR(filter.getErrorCovariance()(i, j), p(i, j), 1e-12) << step;
            }
        }
    }
    // The velocity settles near the true 1.5 m/s.
    EXPECT_NEAR(filter.getState()(1, 0), 1.5, 0.3);
}

TEST(KalmanFilterTest, SingularInnovationThrowsAfterTheCopy) {
    __ZLVKalmanFilter filter(1, 1, 0);
    // With both covariances 0, S = 0 + 0 has no inverse.
    filter.getErrorCovariance()(0, 0) = 0;
    filter.setMeasurementNoiseCovariance(__ZLVMatrix(1, 1, {0.0}));
    filter.getState()(0, 0) = 4;
    EXPECT_THROW(filter.update(__ZLVMatrix(1, 1, {1.0})), std::logic_error);
    // The throw comes before the state is written.
    EXPECT_EQ(filter.getState()(0, 0), 4);
    // A measurement of the wrong size meets the matrix's own check.
    __ZLVKalmanFilter other(2, 1, 0);
    // The observation matrix is 1x2, so the predicted measurement is 1x1 and cannot be combined
    // with a 2x1 one. std::range_error is not a std::logic_error, which keeps the two failures
    // distinguishable.
    EXPECT_THROW(other.update(__ZLVMatrix(2, 1)), std::range_error);
}

TEST(KalmanFilterTest, AssignmentCopiesEverything) {
    __ZLVKalmanFilter embedded;
    EXPECT_EQ(embedded.getState().rows(), 0);
    __ZLVKalmanFilter built(2, 1, 1);
    built.getState()(1, 0) = 3;
    built.getTransitionMatrix()(0, 1) = 0.5;
    // The target starts with empty matrices, so assignment has to take over the dimensions as well
    // as the values.
    embedded = built;
    EXPECT_EQ(embedded.getState()(1, 0), 3);
    EXPECT_EQ(embedded.getTransitionMatrix()(0, 1), 0.5);
    EXPECT_EQ(embedded.getControlMatrix().rows(), 2);
    EXPECT_EQ(embedded.getProcessNoiseCovariance()(1, 1), 0.001);
    EXPECT_EQ(embedded.getMeasurementNoiseCovariance()(0, 0), 0.1);
    EXPECT_EQ(embedded.getErrorCovariance()(0, 0), 1);
    // Independent copies.
    embedded.getState()(1, 0) = 9;
    EXPECT_EQ(built.getState()(1, 0), 3);
}

} // namespace
