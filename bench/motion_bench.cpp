// The motion pipeline on the three real phone walks (tests/fixtures/walks).
// - Cost: nanoseconds and heap allocations per motion sample through the inertial navigator (attitude
//   estimator, step detector, speed filter, displacement), beside the same arithmetic written with Eigen's
//   fixed-size types and preallocated buffers. Both run the samples without the phone's orientation, so
//   that the attitude estimator works on every sample; the reference's walked distance and displacement
//   are checked against ours.
// - Quality, the figures to improve: per walk, the walked distance over the surveyed one and the mean
//   heading error along the surveyed legs (degrees), with the phone's orientation and with the estimated
//   attitude (whose heading zero is arbitrary and is fitted out first).
#include "engine/input/__ZLVInertialNavigator.h"
#include "tests/support/PhoneWalks.h"

#include "tests/support/AllocationCounter.h"
#include <Eigen/Dense>
#include <Eigen/Geometry>

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

// Replays recorded walks through the navigator and through an Eigen reference, measuring time,
// allocations and tracking quality. The walks are loaded once and picked by the benchmark's
// argument. In the reference, onSample drives everything: attitude first, then heading and step
// detection, then position, then the speed filter, which turns the distance added by detected
// steps into a speed for the next sample. The Eigen benchmark first runs both pipelines side by
// side and gives up if they differ, so a change to the navigator's arithmetic has to be repeated
// in the reference.
const std::vector<phone_walks::Walk>& walks() {
    static const std::vector<phone_walks::Walk> loaded = [] {
        std::vector<phone_walks::Walk> result;
        for (const char* name : phone_walks::kNames) {
            result.push_back(phone_walks::load(ZELVOR_FIXTURES_DIR "/walks", name));
        }
        return result;
    }();
    return loaded;
}

// The reference: the navigator's arithmetic, sample for sample, in Eigen fixed-size types with buffers
// that are allocated once.
class EigenMotionPipeline {
public:
    EigenMotionPipeline() {
        // At most about 4 s of samples stay in the series, so 4,096 entries last up to roughly
        // 1,000 samples a second without growing. Clearing and erasing keep the capacity.
        _series.reserve(4096);
        _peaks.reserve(256);
        _boundaries.reserve(256);
    }

    void onSample(const Eigen::Vector3d& accelerometer, const Eigen::Vector3d& gyroscope, int64_t time) {
        // A previous time of 0 means that no sample has come yet. The first sample merely sets the
        // clock, and later ones with an equal or earlier time are dropped, so dt below is always
        // positive.
        if (_previousTime != 0 && time <= _previousTime) {
            return;
        }
        if (_previousTime != 0) {
            // Times are in microseconds: samples 10,000 apart give dt = 0.01 s.
            const double dt = static_cast<double>(time - _previousTime) / 1e6;
            // The attitude must be brought up to date first, since both heading() and stepSample()
            // rotate with it.
            updateAttitude(accelerometer, gyroscope, dt);
            _heading = heading();
            stepSample(accelerometer, time);
            // The move uses the speed left by the previous sample, because the filter runs
            // afterwards. Swapping the two would shift the track against the navigator's and upset
            // the comparison.
            _x += dt * _speed * std::cos(_heading);
            _y += dt * _speed * std::sin(_heading);
            if (_filterActive) {
                // The state is (distance, speed), and this matrix advances the distance by dt
                // times the speed. Prediction starts after the first correction; until then the
                // speed is 0.
                Eigen::Matrix2d f;
                f << 1.0, dt, 0.0, 1.0;
                Eigen::Matrix2d q;
                q << kSpeedNoise * kSpeedNoise * dt * dt, 0.0, 0.0, kSpeedNoise * kSpeedNoise;
                _state = f * _state;
                _covariance = f * _covariance * f.transpose() + q;
                // The clamp applies to the speed that is used, not to the state, which may go
                // negative and recover.
                _speed = std::max(0.0, _state(1));
            }
            _sinceCorrection += dt;
            if (_sinceCorrection >= kCorrectionPeriod) {
                const Eigen::RowVector2d h(1.0, 0.0);
                const double s = h * _covariance * h.transpose() + kMeasurementNoise * kMeasurementNoise;
                // The first correction meets the identity covariance: s = 1 + 1 = 2 and the gain
                // is (0.5, 0), so a distance of 0.6 moves the state to (0.3, 0) and leaves the
                // speed at 0. The speed responds once predictions have linked it to the distance
                // in the covariance.
                const Eigen::Vector2d gain = _covariance * h.transpose() / s;
                _state += gain * (_distance - h * _state);
                _covariance -= gain * (h * _covariance);
                _speed = std::max(0.0, _state(1));
                _sinceCorrection = 0.0;
                _filterActive = true;
            }
        }
        _previousTime = time;
    }

    double distance() const { return _distance; }
    double x() const { return _x; }
    double y() const { return _y; }

private:
    struct Point {
        double value;
        int64_t time;
    };

    static constexpr double kSpeedNoise = 0.1;
    static constexpr double kMeasurementNoise = 1.0;
    static constexpr double kCorrectionPeriod = 0.2;

    void updateAttitude(const Eigen::Vector3d& accelerometer, const Eigen::Vector3d& gyroscope, double dt) {
        if (!_attitudeReady) {
            // The first attitude comes from the accelerometer alone. The rows are the world axes
            // seen from the phone: p is up, q is perpendicular to it, and w completes a
            // right-handed set. A reading of (0, 0, 9.8) gives the identity. If p lies along the
            // phone's x axis, the formula for q would yield a zero vector, so the y axis is taken.
            const Eigen::Vector3d p = accelerometer.normalized();
            const Eigen::Vector3d q = (p.y() == 0.0 && p.z() == 0.0)
                                          ? Eigen::Vector3d(0.0, 1.0, 0.0)
                                          : Eigen::Vector3d(0.0, p.z(), -p.y()).normalized();
            const Eigen::Vector3d w = q.cross(p).normalized();
            Eigen::Matrix3d r;
            r.row(0) = w;
            r.row(1) = q;
            r.row(2) = p;
            _attitude = Eigen::Quaterniond(r);
            _attitudeReady = true;
            return;
        }
        Eigen::Vector3d rate = gyroscope;
        // A reading of exactly zero has no direction, so the gyroscope is then integrated alone.
        if (!accelerometer.isZero(0.0)) {
            const Eigen::Vector3d up = _attitude.conjugate() * Eigen::Vector3d::UnitZ();
            // The cross product turns the estimated up towards the measured one, at 0.5 times the
            // sine of the angle between them: 10 degrees apart gives about 0.087 rad/s. It has no
            // part about the estimated vertical, so it does not correct the heading.
            rate += accelerometer.normalized().cross(0.5 * up);
        }
        const Eigen::Quaterniond delta(0.0, rate.x() * 0.5 * dt, rate.y() * 0.5 * dt, rate.z() * 0.5 * dt);
        // A first-order integration step, which lengthens the quaternion slightly; without
        // normalizing, it would soon stop being a pure rotation.
        _attitude.coeffs() += (_attitude * delta).coeffs();
        _attitude.normalize();
    }

    double heading() const {
        const Eigen::Matrix3d r = _attitude.toRotationMatrix();
        // The limit is the cosine of 45 degrees. With the phone more upright than that, its y axis
        // has little horizontal length left, so the heading follows the negative z axis instead.
        if (std::fabs(r(2, 2)) <= 0.7071067812) {
            return std::atan2(-r(1, 2), -r(0, 2));
        }
        // Flat or nearly so, the heading is that of the phone's y axis, reversed when the z axis
        // points down. The identity attitude gives atan2(1, 0), a quarter turn, which onSample
        // walks along positive y.
        const double s = r(2, 2) < 0 ? -1.0 : 1.0;
        return std::atan2(s * r(1, 1), s * r(0, 1));
    }

    void stepSample(const Eigen::Vector3d& accelerometer, int64_t time) {
        // Rotated into world axes, a phone at rest reads about (0, 0, 9.80665), so subtracting
        // that leaves the motion alone.
        const Eigen::Vector3d free = _attitude * accelerometer - Eigen::Vector3d(0.0, 0.0, 9.80665);
        _window[_windowEnd % kWindowCapacity] = {free, time};
        ++_windowEnd;
        // An entry exactly 200 ms old is dropped too. The newest entry always stays, so the mean
        // below never divides by zero.
        while (_windowBegin < _windowEnd && _window[_windowBegin % kWindowCapacity].time <= time - 200000) {
            ++_windowBegin;
        }
        Eigen::Vector3d sum = Eigen::Vector3d::Zero();
        for (size_t i = _windowBegin; i < _windowEnd; ++i) {
            sum += _window[i % kWindowCapacity].vector;
        }
        const double value = sum.z() / static_cast<double>(_windowEnd - _windowBegin);
        _series.push_back({value, time});
        if (_series.size() < 2) {
            return;
        }
        const double prev = _series[_series.size() - 2].value;
        // Rising through 0.1 opens a candidate peak and falling back through it closes the
        // candidate. The value -999 means that nothing above 0.3 has been seen, so a weaker hump
        // is discarded on closing. Peaks must also stay below 5.0 and lie over 250 ms after the
        // last one stored.
        if (prev < 0.1 && value > 0.1) {
            _peakStart = time;
            _peak = {-999.0, 0};
        } else if (prev > 0.1 && value < 0.1 && _peakStart != 0) {
            if ((_peaks.empty() || _peak.time - _peaks.back().time > 250000) && _peak.value < 5.0 &&
                _peak.value != -999.0) {
                _peaks.push_back(_peak);
            }
            _peakStart = 0;
        }
        if (value > 0.3 && _peakStart != 0 && value > _peak.value) {
            _peak = {value, time};
        }
        // Valleys mirror the peaks, but closing one also triggers the step evaluation between it
        // and the valley before. The first valley has no predecessor, so its interval starts at
        // time 0.
        if (prev > -0.1 && value < -0.1) {
            _valleyStart = time;
            _valley = {999.0, 0};
        } else if (prev < -0.1 && value > -0.1 && _valleyStart != 0) {
            if ((!_hasValley || _valley.time - _lastValley.time > 250000) && _valley.value > -5.0 &&
                _valley.value != 999.0) {
                evaluate(_hasValley ? _lastValley : Point{0.0, 0}, _valley);
                _lastValley = _valley;
                _hasValley = true;
            }
            _valleyStart = 0;
        }
        if (value < -0.3 && _valleyStart != 0 && value < _valley.value) {
            _valley = {value, time};
        }
        // Trimming waits until the series spans over 4 s and then cuts it to about 3 s, so the
        // erase does not run at each sample. One sample older than the cut is kept, and the series
        // never becomes empty.
        if (_series.front().time < time - 4000000) {
            size_t keep = 0;
            while (keep + 1 < _series.size() && _series[keep + 1].time < time - 3000000) {
                ++keep;
            }
            _series.erase(_series.begin(), _series.begin() + static_cast<std::ptrdiff_t>(keep));
            size_t peak = 0;
            while (peak < _peaks.size() && _peaks[peak].time < time - 3000000) {
                ++peak;
            }
            _peaks.erase(_peaks.begin(), _peaks.begin() + static_cast<std::ptrdiff_t>(peak));
        }
    }

    // Finds the lowest local minimum strictly between two times, or null. The first and last
    // samples lack a neighbour and are skipped; on a flat bottom such as 3, 1, 1, 3 the first 1
    // counts. The pointer goes into _series, so it must be copied before the series changes.
    const Point* lowestMinimum(int64_t after, int64_t before) const {
        const Point* lowest = nullptr;
        for (size_t i = 1; i + 1 < _series.size(); ++i) {
            const Point& p = _series[i];
            if (p.time > after && p.time < before && p.value < _series[i - 1].value &&
                p.value <= _series[i + 1].value && (lowest == nullptr || p.value < lowest->value)) {
                lowest = &p;
            }
        }
        return lowest;
    }

    void evaluate(const Point& from, const Point& to) {
        _boundaries.clear();
        _boundaries.push_back(from);
        _boundaries.push_back(to);
        // Index of the boundary to the left of the peak being examined; it moves on with each
        // insertion. The closing valley stays last, so f + 1 is always valid.
        size_t f = 0;
        for (const Point& p : _peaks) {
            if (p.time <= from.time || p.time >= to.time) {
                continue;
            }
            const int64_t before = p.time - _boundaries[f].time;
            const int64_t after = _boundaries[f + 1].time - p.time;
            // More than 600 ms from a boundary suggests a missed valley, but a peak under 1.0 that
            // is far from both sides is too weak to split the interval.
            if (before > 600000 && after > 600000 && p.value < 1.0) {
                continue;
            }
            if (before > 600000) {
                const Point* m = lowestMinimum(p.time - 600000, p.time);
                if (m != nullptr && (m->value < -0.5 || p.value > 1.0)) {
                    // Take valleys at 10.0 and 11.8 s and a peak of 1.5 at 10.9 s. Both sides are
                    // 0.9 s, so minima are sought from 10.3 to 10.9 s and from 10.9 to 11.5 s. If
                    // they lie at 10.7 and 11.2 s, the boundaries become 10.0, 10.7, 11.2 and
                    // 11.8, and the middle part alone holds the peak and counts as a step.
                    _boundaries.insert(_boundaries.begin() + static_cast<std::ptrdiff_t>(++f), *m);
                }
            }
            if (after > 600000) {
                const Point* m = lowestMinimum(p.time, p.time + 600000);
                if (m != nullptr && (m->value < -0.5 || p.value > 1.0)) {
                    _boundaries.insert(_boundaries.begin() + static_cast<std::ptrdiff_t>(++f), *m);
                }
            }
        }
        for (size_t i = 0; i + 1 < _boundaries.size(); ++i) {
            const Point& c = _boundaries[i];
            const Point& d = _boundaries[i + 1];
            // A part longer than 2 s is taken as a pause, not a step.
            if (d.time - c.time > 2000000) {
                continue;
            }
            bool holdsPeak = false;
            for (const Point& p : _peaks) {
                holdsPeak = holdsPeak || (p.time > c.time && p.time < d.time);
            }
            if (!holdsPeak) {
                continue;
            }
            double highest = -999.0;
            double lowest = 999.0;
            for (const Point& p : _series) {
                if (p.time >= c.time && p.time <= d.time) {
                    highest = std::max(highest, p.value);
                    lowest = std::min(lowest, p.value);
                }
            }
            if (highest > lowest) {
                // The step length grows with the fourth root of the swing: a range of 1 gives 0.51
                // m, a range of 4 about 0.72 m.
                _distance += 0.51 * std::pow(highest - lowest, 0.25);
            }
        }
        // The newest sample stays because the next call needs it as prev. Clearing the peaks keeps
        // a step from being counted twice.
        _series.erase(_series.begin(), _series.end() - 1);
        _peaks.clear();
    }

    struct WindowEntry {
        Eigen::Vector3d vector;
        int64_t time;
    };
    // Entries are addressed by ever-growing indices modulo this size. The 200 ms window must fit,
    // which holds up to 320 samples a second.
    static constexpr size_t kWindowCapacity = 64;

    Eigen::Quaterniond _attitude = Eigen::Quaterniond::Identity();
    bool _attitudeReady = false;
    double _heading = 0.0;
    WindowEntry _window[kWindowCapacity];
    size_t _windowBegin = 0;
    size_t _windowEnd = 0;
    std::vector<Point> _series;
    std::vector<Point> _peaks;
    std::vector<Point> _boundaries;
    Point _peak{-999.0, 0};
    Point _valley{999.0, 0};
    Point _lastValley{0.0, 0};
    bool _hasValley = false;
    int64_t _peakStart = 0;
    int64_t _valleyStart = 0;
    double _distance = 0.0;
    Eigen::Vector2d _state = Eigen::Vector2d::Zero();
    Eigen::Matrix2d _covariance = Eigen::Matrix2d::Identity();
    bool _filterActive = false;
    double _sinceCorrection = 0.0;
    double _speed = 0.0;
    double _x = 0.0;
    double _y = 0.0;
    int64_t _previousTime = 0;
};

struct EigenSample {
    Eigen::Vector3d accelerometer;
    Eigen::Vector3d gyroscope;
    int64_t time;
};

std::vector<EigenSample> eigenSamples(const phone_walks::Walk& walk) {
    std::vector<EigenSample> result;
    for (const auto& s : walk.withoutOrientation) {
        // Each sample must carry both an accelerometer and a gyroscope reading, as both are
        // dereferenced unchecked. The time count is passed on unscaled, and onSample reads it as
        // microseconds.
        const auto& a = *s.getAccelerometer();
        const auto& g = *s.getGyroscope();
        result.push_back({{a.getX(), a.getY(), a.getZ()},
                          {g.getX(), g.getY(), g.getZ()},
                          s.getTimestamp().time_since_epoch().count()});
    }
    return result;
}

// Runs a fresh pipeline over the walk's samples per iteration (construction and destruction untimed)
// and reports the time and heap allocations per sample and the distance walked.
template <typename Make, typename Run>
void runMotionPipeline(benchmark::State& state, size_t sampleCount, Make make, Run run) {
    int64_t allocations = 0;
    int64_t samples = 0;
    double distance = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pipeline = make();
        state.ResumeTiming();
        const int64_t before = processAllocationCount();
        distance = run(*pipeline);
        allocations += processAllocationCount() - before;
        samples += static_cast<int64_t>(sampleCount);
        state.PauseTiming();
        // Destroys the pipeline while the clock is stopped; left to the end of the scope, that
        // would be timed.
        pipeline.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(samples);
    // An inverted rate is seconds per sample: 10,000 samples in 1 ms come out as 1e-7, printed as
    // 100n.
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_sample"] = static_cast<double>(allocations) / static_cast<double>(samples);
    state.counters["distance_m"] = distance;
}

void BM_MotionPipelineZelvor(benchmark::State& state) {
    const phone_walks::Walk& walk = walks()[static_cast<size_t>(state.range(0))];
    state.SetLabel(walk.name);
    runMotionPipeline(
        state, walk.withoutOrientation.size(),
        [] { return std::make_unique<__ZLVInertialNavigator>(nullptr); },
        [&walk](__ZLVInertialNavigator& navigator) {
            for (const auto& sample : walk.withoutOrientation) {
                navigator.onSensorDataUpdated(sample);
            }
            // Reading the position as well keeps the displacement work from being optimized away.
            benchmark::DoNotOptimize(navigator.getX());
            return navigator.getDistance();
        });
}

void BM_MotionPipelineEigen(benchmark::State& state) {
    const phone_walks::Walk& walk = walks()[static_cast<size_t>(state.range(0))];
    state.SetLabel(walk.name);
    const std::vector<EigenSample> input = eigenSamples(walk);
    // The reference must compute what the navigator computes.
    {
        EigenMotionPipeline reference;
        __ZLVInertialNavigator navigator(nullptr);
        // Index i addresses the same sample in both lists, since eigenSamples converts one for
        // one. Distance and position may differ by at most a millionth of a metre.
        for (size_t i = 0; i < input.size(); ++i) {
            reference.onSample(input[i].accelerometer, input[i].gyroscope, input[i].time);
            navigator.onSensorDataUpdated(walk.withoutOrientation[i]);
        }
        if (std::fabs(reference.distance() - navigator.getDistance()) > 1e-6 ||
            std::hypot(reference.x() - navigator.getX(), reference.y() - navigator.getY()) > 1e-6) {
            state.SkipWithError("the Eigen reference disagrees with the navigator");
            return;
        }
    }
    runMotionPipeline(
        state, input.size(), [] { return std::make_unique<EigenMotionPipeline>(); },
        [&input](EigenMotionPipeline& pipeline) {
            for (const auto& sample : input) {
                pipeline.onSample(sample.accelerometer, sample.gyroscope, sample.time);
            }
            benchmark::DoNotOptimize(pipeline.x());
            return pipeline.distance();
        });
}

// Not a speed: the quality figures of one walk, computed once.
void BM_WalkFigures(benchmark::State& state) {
    const phone_walks::Walk& walk = walks()[static_cast<size_t>(state.range(0))];
    state.SetLabel(walk.name);
    phone_walks::Run withOrientation;
    phone_walks::Run estimated;
    for (auto _ : state) {
        withOrientation = phone_walks::run(walk.withOrientation, walk.waypoints);
        estimated = phone_walks::run(walk.withoutOrientation, walk.waypoints);
    }
    // A ratio of 1 is a perfect distance; 0.95 means 5% too short.
    state.counters["distance_ratio"] = withOrientation.stepDistance / walk.walkedMetres;
    state.counters["heading_error_deg"] = ZLV::toDegrees(phone_walks::meanHeadingError(withOrientation, 0.0));
    state.counters["estimated_distance_ratio"] = estimated.stepDistance / walk.walkedMetres;
    state.counters["estimated_heading_error_deg"] =
        ZLV::toDegrees(phone_walks::meanHeadingError(estimated, phone_walks::bestHeadingOffset(estimated)));
}

} // namespace

// The range includes both ends, so the arguments 0, 1 and 2 index walks(), which must hold at
// least three entries.
BENCHMARK(BM_MotionPipelineZelvor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionPipelineEigen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkFigures)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
