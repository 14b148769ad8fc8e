/*
 * Runs a linear Kalman filter in two steps that share one state and covariance. Each predict or
 * update starts from whatever the last call left, so several predictions may precede a correction,
 * and a correction may come first.
 */
#include "engine/input/__ZLVKalmanFilter.h"

__ZLVKalmanFilter::__ZLVKalmanFilter(int n, int m, int c)
    : _n(n), _m(m), _c(c), _predictedState(n, 1), _state(n, 1), _transition(__ZLVMatrix::identity(n, n)),
      _control(c > 0 ? __ZLVMatrix(n, c) : __ZLVMatrix()), _observation(__ZLVMatrix::identity(m, n)),
      _processNoise(__ZLVMatrix::diagonal(n, n, 0.001)), _measurementNoise(__ZLVMatrix::diagonal(m, m, 0.1)),
      _predictedErrorCovariance(n, n), _errorCovariance(__ZLVMatrix::identity(n, n)), _gain(n, m) {}

__ZLVMatrix& __ZLVKalmanFilter::predict(const __ZLVMatrix& control) {
    _predictedState = _transition * _state;
    if (control.rows() > 0 && _c > 0) {
        _predictedState = _predictedState + _control * control;
    }
    _predictedErrorCovariance = _transition * _errorCovariance * _transition.transpose() + _processNoise;
    // The prediction becomes the current estimate, so repeated calls advance it further without a
    // measurement.
    _state = _predictedState;
    _errorCovariance = _predictedErrorCovariance;
    return _predictedState;
}

__ZLVMatrix& __ZLVKalmanFilter::predict() {
    return predict(__ZLVMatrix());
}

__ZLVMatrix& __ZLVKalmanFilter::update(const __ZLVMatrix& measurement) {
    _predictedState = _state;
    _predictedErrorCovariance = _errorCovariance;
    const __ZLVMatrix observationT = _observation.transpose();
    const __ZLVMatrix t = _predictedErrorCovariance * observationT;
    // With P = 1, H = 1 and R = 0.1 this is 1.1 and the gain 0.909: a measurement of 2 moves a
    // state of 0 to 1.82, and P falls to 0.091.
    const __ZLVMatrix s = _observation * t + _measurementNoise;
    _gain = t * s.inverse();
    _state = _predictedState + _gain * (measurement - _observation * _predictedState);
    _errorCovariance = _predictedErrorCovariance - _gain * (_observation * _predictedErrorCovariance);
    return _state;
}
