#pragma once

#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVKalmanFilter.h"

#include <deque>
#include <utility>

// A Kalman filter that also corrects a window of past states with every new measurement.
//
// The caller predicts through the base filter as usual, then calls `smooth` instead of `update`. Row i
// of the lagged states holds the estimate of the state i updates ago; every update corrects each row
// with its own innovation (z - H row), through the fixed-lag gains built from the prior covariance, so
// row 0 is always the ordinary filtered state. The output is the row of the oldest update whose time is
// still inside the window (counted back from the newest update): with updates 1 s or more apart and a
// 1 s window it is the filtered state itself.
//
// A plain value that one thread owns (the portal activity detector, on the fusion engine's queue).
class __ZLVFixedLagSmoother : public __ZLVKalmanFilter {
public:
    // State size n, measurement size m, control size c as for the base filter; `lag` rows of past
    // states (at least 1); `window` how far back (microseconds) an update still counts for the output.
    __ZLVFixedLagSmoother(int n, int m, int c, int lag, __ZLVTime::Duration window);
    ~__ZLVFixedLagSmoother() override = default;

    __ZLVFixedLagSmoother(const __ZLVFixedLagSmoother&) = default;
    __ZLVFixedLagSmoother& operator=(const __ZLVFixedLagSmoother&) = default;

    // Measurement update with z (m x 1) taken at `time`, then the lagged correction. Returns the
    // smoothed state (n x 1), a reference into the smoother valid until the next call. Updates must come
    // in time order.
    __ZLVMatrix& smooth(const __ZLVMatrix& measurement, __ZLVTime::TimePoint time);

    // Updates still inside the window, the newest included.
    int historySize() const { return static_cast<int>(_history.size()); }

private:
    int _lag;
    // (update index, time) of each update inside the window, oldest first.
    std::deque<std::pair<int, __ZLVTime::TimePoint>> _history;
    __ZLVTime::Duration _window;
    int _updateCount = 0;
    // lag x n: row i is the estimate of the state i updates ago.
    __ZLVMatrix _laggedStates;
    // n x 1
    __ZLVMatrix _output;
};
