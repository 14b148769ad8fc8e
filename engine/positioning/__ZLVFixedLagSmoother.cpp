/*
 * Extends the Kalman measurement update with a pass that corrects stored past states, then picks
 * the row whose age fits the time window. Each call shifts the rows, so it must follow exactly one
 * prediction.
 */
#include "engine/positioning/__ZLVFixedLagSmoother.h"

#include <algorithm>

// _lag is declared before _laggedStates, so the clamped value sizes the matrix.
__ZLVFixedLagSmoother::__ZLVFixedLagSmoother(int n, int m, int c, int lag, __ZLVTime::Duration window)
    : __ZLVKalmanFilter(n, m, c), _lag(std::max(1, lag)), _window(window), _laggedStates(_lag, n),
      _output(n, 1) {}

__ZLVMatrix& __ZLVFixedLagSmoother::smooth(const __ZLVMatrix& measurement, __ZLVTime::TimePoint time) {
    // The base update keeps the prior state and covariance in _predictedState and
    // _predictedErrorCovariance, and the ordinary gain in _gain.
    update(measurement);

    _history.emplace_back(_updateCount, time);
    ++_updateCount;
    const __ZLVTime::TimePoint newest = _history.back().second;
    // An update exactly one window old is dropped. With a 1 s window and updates at 0, 0.5 and 1
    // s, two remain, and the output is row 1, the state at 0.5 s, if lag is at least 2.
    while (!_history.empty() && _history.front().second <= newest - _window) {
        _history.pop_front();
    }

    // Shifted from the last row up; the other direction would copy row 0 into every row.
    for (int row = _lag - 1; row > 0; --row) {
        for (int column = 0; column < _n; ++column) {
            _laggedStates(row, column) = _laggedStates(row - 1, column);
        }
    }
    for (int column = 0; column < _n; ++column) {
        _laggedStates(0, column) = _predictedState(column, 0);
    }

    const __ZLVMatrix observationT = _observation.transpose();
    const __ZLVMatrix innovationCovariance =
        _observation * _predictedErrorCovariance * observationT + _measurementNoise;
    const __ZLVMatrix gainFactor = observationT * innovationCovariance.inverse();
    // Must be computed before the loop, which overwrites _gain.
    const __ZLVMatrix propagation = (_transition - _gain * _observation).transpose();
    __ZLVMatrix crossCovariance = _predictedErrorCovariance;

    __ZLVMatrix row(_n, 1);
    // Early on, only as many rows as there were updates hold a state.
    const int rows = std::min(_lag, _updateCount);
    for (int i = 0; i < rows; ++i) {
        _gain = crossCovariance * gainFactor;
        crossCovariance = crossCovariance * propagation;
        for (int column = 0; column < _n; ++column) {
            row(column, 0) = _laggedStates(i, column);
        }
        const __ZLVMatrix corrected = row + _gain * (measurement - _observation * row);
        for (int column = 0; column < _n; ++column) {
            _laggedStates(i, column) = corrected(column, 0);
        }
    }

    const int outputRow = std::max(0, std::min(_lag, static_cast<int>(_history.size())) - 1);
    for (int column = 0; column < _n; ++column) {
        _output(column, 0) = _laggedStates(outputRow, column);
    }
    return _output;
}
