#pragma once

#include "engine/input/__ZLVMatrix.h"

// A linear Kalman filter over __ZLVMatrix: state size n, measurement size m, control size c.
// A plain value that one thread owns at a time. Size mismatches throw the matrix's exceptions and
// leave the filter with whatever steps had completed.
class __ZLVKalmanFilter {
public:
    // n = m = c = 0 and every matrix empty; owners assign a fully constructed filter later.
    __ZLVKalmanFilter() = default;
    // State and predicted state zero, F identity, B zero (empty when c is 0), H ones on the main
    // diagonal, Q 0.001 and R 0.1 on the diagonal, P identity, predicted covariance and gain zero.
    __ZLVKalmanFilter(int n, int m, int c);
    virtual ~__ZLVKalmanFilter() = default;

    __ZLVKalmanFilter(const __ZLVKalmanFilter&) = default;
    __ZLVKalmanFilter& operator=(const __ZLVKalmanFilter&) = default;

    // x = F x (+ B u when u has rows and c > 0); P = (F P) F^T + Q. Returns the predicted state.
    __ZLVMatrix& predict(const __ZLVMatrix& control);
    __ZLVMatrix& predict();
    // From the latest state and covariance: K = P H^T (H P H^T + R)^-1, x += K (z - H x),
    // P -= K (H P). Returns the state. A singular innovation covariance throws std::logic_error.
    __ZLVMatrix& update(const __ZLVMatrix& measurement);

    __ZLVMatrix& getState() { return _state; }
    __ZLVMatrix& getTransitionMatrix() { return _transition; }
    __ZLVMatrix& getControlMatrix() { return _control; }
    __ZLVMatrix& getProcessNoiseCovariance() { return _processNoise; }
    __ZLVMatrix& getMeasurementNoiseCovariance() { return _measurementNoise; }
    __ZLVMatrix& getErrorCovariance() { return _errorCovariance; }

    // Each copies the given matrix with its size, unchecked.
    void setTransitionMatrix(const __ZLVMatrix& matrix) { _transition = matrix; }
    void setObservationMatrix(const __ZLVMatrix& matrix) { _observation = matrix; }
    void setProcessNoiseCovariance(const __ZLVMatrix& matrix) { _processNoise = matrix; }
    void setMeasurementNoiseCovariance(const __ZLVMatrix& matrix) { _measurementNoise = matrix; }

protected:
    int _n = 0;
    int _m = 0;
    int _c = 0;
    __ZLVMatrix _predictedState;
    __ZLVMatrix _state;
    __ZLVMatrix _transition;
    __ZLVMatrix _control;
    __ZLVMatrix _observation;
    __ZLVMatrix _processNoise;
    __ZLVMatrix _measurementNoise;
    __ZLVMatrix _predictedErrorCovariance;
    __ZLVMatrix _errorCovariance;
    __ZLVMatrix _gain;
};
