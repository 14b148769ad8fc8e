// The fixed-lag smoother against an Eigen transcription of the same recurrence, and the window rule:
// updates 1 s apart leave the ordinary filtered state, updates 0.25 s apart the state of three updates
// back corrected by the three later measurements.
#include "engine/positioning/__ZLVFixedLagSmoother.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

// Number of past states kept. The smoother and the Eigen oracle must use the same value, or they
// would cap the lag at different rows.
constexpr int kSmootherTestLag = 50;
// One second in microseconds; the oracle repeats it as a literal in its trimming loop, so the two
// have to change together.
const __ZLVTime::Duration kSmootherTestWindow{1'000'000};
constexpr double kSmootherTestSpeedSigma = 0.05;
constexpr double kSmootherTestAltitudeSigma = 0.4;

// Rounds to whole microseconds, so 0.25 s becomes exactly 250'000 and samples on the window's edge
// are compared without floating-point doubt.
__ZLVTime::TimePoint smootherTestTime(double seconds) {
    return __ZLVTime::TimePoint(__ZLVTime::Duration(1'700'000'000'000'000 + std::llround(seconds * 1e6)));
}

// The altitude model of the portal detector: state (altitude, vertical speed), altitude measured.
struct EigenLagSmoother {
    Eigen::Vector2d x = Eigen::Vector2d::Zero();
    // Altitude starts practically unknown and speed almost certainly zero. The first altitude gain
    // is 10000 / (10000 + 0.16), about 0.99998, so the first measurement all but sets the
    // altitude.
    Eigen::Matrix2d p = Eigen::Vector2d(10000.0, 0.0001).asDiagonal();
    // The starting f and q do not affect the first update: no predict precedes it, and with count
    // at 1 the product with b is never used for a row.
    Eigen::Matrix2d f = Eigen::Matrix2d::Identity();
    Eigen::Matrix2d q = Eigen::Matrix2d::Identity() * 0.001;
    Eigen::RowVector2d h{1.0, 0.0};
    double r = kSmootherTestAltitudeSigma * kSmootherTestAltitudeSigma;
    // The index is the age in updates: rows[0] belongs to the current update, rows[3] to the one
    // three updates back.
    std::vector<Eigen::Vector2d> rows =
        std::vector<Eigen::Vector2d>(kSmootherTestLag, Eigen::Vector2d::Zero());
    std::deque<long long> times; // microseconds, as the smoother sees them
    int count = 0;

    // Has to run before smooth for every update but the first, because smooth reads f again for
    // its lag recursion. With dt = 1, q is 0.0025 times (0.25, 0.5, 0.5, 1).
    void predict(double dt) {
        const double s = kSmootherTestSpeedSigma * kSmootherTestSpeedSigma;
        f << 1.0, dt, 0.0, 1.0;
        q << s * std::pow(dt, 4) / 4, s * std::pow(dt, 3) / 2, s * std::pow(dt, 3) / 2, s * dt * dt;
        x = f * x;
        p = f * p * f.transpose() + q;
    }

    Eigen::Vector2d smooth(double z, double time) {
        // The lag recursion below needs the predicted state and covariance, which the correction
        // of x and p is about to overwrite.
        const Eigen::Vector2d prior = x;
        const Eigen::Matrix2d priorCovariance = p;
        const double innovationCovariance = (h * priorCovariance * h.transpose())(0, 0) + r;
        const Eigen::Vector2d gain = priorCovariance * h.transpose() / innovationCovariance;
        x = prior + gain * (z - h * prior);
        p = priorCovariance - gain * h * priorCovariance;

        times.push_back(std::llround(time * 1e6));
        ++count;
        // A sample exactly one second old is dropped. At 0.25 s spacing, the sample at 1.0 s
        // removes the one at 0.0 s and four remain. The newest always stays, so the returned index
        // cannot fall below zero.
        while (!times.empty() && times.front() <= times.back() - 1'000'000) {
            times.pop_front();
        }
        // Runs from the oldest row down so that each row is copied before it is overwritten; the
        // last one falls off.
        for (int i = kSmootherTestLag - 1; i > 0; --i) {
            rows[i] = rows[i - 1];
        }
        // Stored uncorrected: the pass for i = 0 applies the ordinary gain, since c * a then
        // equals priorCovariance * h^T / innovationCovariance, and so yields the filtered state.
        rows[0] = prior;
        const Eigen::Vector2d a = h.transpose() / innovationCovariance;
        const Eigen::Matrix2d b = (f - gain * h).transpose();
        Eigen::Matrix2d c = priorCovariance;
        // Stops at count so that rows no update has filled yet stay untouched.
        for (int i = 0; i < std::min(kSmootherTestLag, count); ++i) {
            const Eigen::Vector2d k = c * a;
            c = c * b;
            rows[i] = rows[i] + k * (z - h * rows[i]);
        }
        return rows[std::min<int>(kSmootherTestLag, static_cast<int>(times.size())) - 1];
    }
};

// The three lists run in parallel, with one entry per update.
struct SmootherRun {
    std::vector<Eigen::Vector2d> smoothed;
    std::vector<Eigen::Vector2d> filtered;
    std::vector<int> historySizes;
};

// Climbs at 0.5 m/s from the fifth second on, with a deterministic wobble as measurement noise.
double smootherTestAltitude(double t) {
    return (t > 5.0 ? 0.5 * (t - 5.0) : 0.0) + 0.3 * std::sin(7.3 * t);
}

// Mirrors the oracle step by step: same initial covariance, no predict before the first
// measurement, and matrices renewed from each dt before predict.
SmootherRun runSmoother(const std::vector<double>& times) {
    __ZLVFixedLagSmoother smoother(2, 1, 0, kSmootherTestLag, kSmootherTestWindow);
    smoother.getErrorCovariance() = __ZLVMatrix(2, 2, {10000.0, 0.0, 0.0, 0.0001});
    smoother.setMeasurementNoiseCovariance(
        __ZLVMatrix(1, 1, kSmootherTestAltitudeSigma * kSmootherTestAltitudeSigma));
    smoother.setObservationMatrix(__ZLVMatrix(1, 2, {1.0, 0.0}));
    SmootherRun run;
    for (size_t i = 0; i < times.size(); ++i) {
        if (i > 0) {
            const double dt = times[i] - times[i - 1];
            const double s = kSmootherTestSpeedSigma * kSmootherTestSpeedSigma;
            smoother.setTransitionMatrix(__ZLVMatrix(2, 2, {1.0, dt, 0.0, 1.0}));
            smoother.setProcessNoiseCovariance(__ZLVMatrix(
                2, 2,
                {s * std::pow(dt, 4) / 4, s * std::pow(dt, 3) / 2, s * std::pow(dt, 3) / 2, s * dt * dt}));
            smoother.predict();
        }
        // The values are copied out before the next call, so the recorded run does not depend on
        // what this reference is bound to.
        const __ZLVMatrix& out =
            smoother.smooth(__ZLVMatrix(1, 1, smootherTestAltitude(times[i])), smootherTestTime(times[i]));
        run.smoothed.emplace_back(out(0, 0), out(1, 0));
        run.filtered.emplace_back(smoother.getState()(0, 0), smoother.getState()(1, 0));
        run.historySizes.push_back(smoother.historySize());
    }
    return run;
}

std::vector<Eigen::Vector2d> runOracle(const std::vector<double>& times) {
    EigenLagSmoother oracle;
    std::vector<Eigen::Vector2d> out;
    for (size_t i = 0; i < times.size(); ++i) {
        if (i > 0) {
            oracle.predict(times[i] - times[i - 1]);
        }
        out.push_back(oracle.smooth(smootherTestAltitude(times[i]), times[i]));
    }
    return out;
}

std::vector<double> evenTimes(double spacing, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        // Multiplying instead of summing keeps rounding errors from building up along the run.
        times.push_back(i * spacing);
    }
    return times;
}

// The tolerance is absolute near zero and relative for large values: 1e-9 at 0 m, 5e-9 at 4 m. The
// size check returns early, before an index could run past the shorter list.
void expectSame(const std::vector<Eigen::Vector2d>& actual, const std::vector<Eigen::Vector2d>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i](0), expected[i](0), 1e-9 * (1.0 + std::abs(expected[i](0)))) << "update " << i;
        EXPECT_NEAR(actual[i](1), expected[i](1), 1e-9 * (1.0 + std::abs(expected[i](1)))) << "update " << i;
    }
}

TEST(FixedLagSmootherTest, UpdatesOneSecondApartGiveTheFilteredState) {
    // 1.0 s lies exactly on the window's edge and 1.5 s beyond it; both must leave a single
    // sample.
    for (const double spacing : {1.0, 1.5}) {
        const std::vector<double> times = evenTimes(spacing, 20);
        const SmootherRun run = runSmoother(times);
        for (size_t i = 0; i < times.size(); ++i) {
            EXPECT_EQ(run.historySizes[i], 1) << spacing << " s, update " << i;
            // Exact equality on purpose: with one sample in the window, the smoothed row must
            // match the filter's state bit for bit.
            EXPECT_EQ(run.smoothed[i], run.filtered[i]) << spacing << " s, update " << i;
        }
        expectSame(run.smoothed, runOracle(times));
    }
}

TEST(FixedLagSmootherTest, UpdatesAQuarterSecondApartGiveTheStateOfThreeUpdatesBack) {
    const std::vector<double> times = evenTimes(0.25, 60);
    const SmootherRun run = runSmoother(times);
    for (size_t i = 0; i < times.size(); ++i) {
        // The history grows 1, 2, 3, 4 and then stays at 4. The first four outputs therefore all
        // estimate update 0, and update 4 is the first to move on, to update 1.
        EXPECT_EQ(run.historySizes[i], static_cast<int>(std::min<size_t>(i + 1, 4))) << i;
    }
    expectSame(run.smoothed, runOracle(times));
    // Three later measurements moved the lagged estimate away from what the filter said at the time.
    EXPECT_GT((run.smoothed[40] - run.filtered[37]).norm(), 1e-6);
    // While climbing, the smoothed vertical speed settles near the true 0.5 m/s.
    EXPECT_NEAR(run.smoothed.back()(1), 0.5, 0.15);
}

TEST(FixedLagSmootherTest, IrregularSpacingAndALongRunFollowTheOracle) {
    std::vector<double> times;
    double t = 0.0;
    // 300 updates far exceed the 50 rows, so old rows fall off, while the one-second window holds
    // only about 14 samples at the mean spacing of 0.07 s.
    for (int i = 0; i < 300; ++i) {
        times.push_back(t);
        t += 0.02 + 0.05 * (1.0 + std::sin(1.7 * i)); // 0.02 s to 0.12 s: up to 50 rows in play
    }
    const SmootherRun run = runSmoother(times);
    expectSame(run.smoothed, runOracle(times));
}

} // namespace
