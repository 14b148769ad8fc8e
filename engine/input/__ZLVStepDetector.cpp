#include "engine/input/__ZLVStepDetector.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/__ZLVLogger.h"

#include <cmath>

namespace {

using StepTime = __ZLVTime::TimePoint;
using StepDuration = __ZLVTime::Duration;

constexpr double kStepStandardGravity = 9.80665;
// The series leaves the rest band (+-0.1 m/s^2) to start an excursion; a peak or valley must reach
// beyond +-0.3 and stay within +-5.0.
constexpr double kStepExcursionThreshold = 0.1;
constexpr double kStepExtremumThreshold = 0.3;
constexpr double kStepExtremumLimit = 5.0;
// Markers of "no extremum yet" in the excursion candidates.
constexpr double kStepNoPeak = -999.0;
constexpr double kStepNoValley = 999.0;
// Two peaks (or two valleys) closer than this are one.
constexpr StepDuration kStepMinimumExtremumSpacing{250000};
// A peak farther than this from a boundary may get a local minimum as an extra boundary on that side.
constexpr StepDuration kStepBoundarySearch{600000};
// A local minimum becomes a boundary when below this, or when the peak is above kStepStrongPeak.
constexpr double kStepDeepMinimum = -0.5;
constexpr double kStepStrongPeak = 1.0;
// A weak peak far from both boundaries is skipped.
constexpr double kStepWeakPeak = 1.0;
// Steps longer than this never count.
constexpr StepDuration kStepLongest{2000000};
constexpr double kStepLengthFactor = 0.51;
// While no valley closes a step, points older than this are of no use: a pending step ends at the
// valley of the current or a later negative excursion (which lasts well under a second while walking)
// and starts at most kStepLongest before it.
constexpr StepDuration kStepRetention{3000000};
// Forgetting runs once the oldest point is this much older than what is kept (not on every sample).
constexpr StepDuration kStepForgetSlack{1000000};

const char* const kStepDistanceCoefficientKey = "stepDistanceCoefficient";

} // namespace

__ZLVStepDetector::__ZLVStepDetector(std::shared_ptr<__ZLVConfiguration> configuration)
    : _configuration(configuration ? std::move(configuration) : std::make_shared<__ZLVConfiguration>(false)),
      _positionSection(_configuration->getPositionManagerConfiguration()),
      // Looked up once: reading by identifier at each step costs no text handling.
      _stepDistanceCoefficientItem(_positionSection->getKey(kStepDistanceCoefficientKey, true)),
      _peakCandidate{kStepNoPeak, StepTime{}}, _valleyCandidate{kStepNoValley, StepTime{}} {
    _series.reserve(256);
}

void __ZLVStepDetector::processSample(const std::shared_ptr<const __ZLVVector3D>& accelerometer,
                                      const std::shared_ptr<const __ZLVQuaternion>& attitude,
                                      StepTime timestamp) {
    if (!accelerometer || !attitude) {
        return;
    }
    // A sample out of time order would make the window and every time difference below wrong.
    if (__ZLVTime::isValid(_timestamp) && timestamp <= _timestamp) {
        return;
    }
    _accelerometer = accelerometer;
    _attitude = attitude;
    _timestamp = timestamp;

    const __ZLVVector3D rotated = attitude->rotateVector(*accelerometer);
    const __ZLVVector3D free = rotated + __ZLVVector3D(0.0, 0.0, -kStepStandardGravity);
    _window.emplace_back(free, timestamp);
    while (!_window.empty() && _window.front().second <= timestamp - _windowLength) {
        _window.pop_front();
    }
    __ZLVVector3D sum;
    for (const auto& [vector, time] : _window) {
        sum = sum + vector;
    }
    const __ZLVVector3D average = sum / static_cast<double>(_window.size());
    _series.push_back({average.getZ(), timestamp});

    if (_series.size() < 2) {
        return;
    }
    const double previous = _series[_series.size() - 2].value;
    const double current = _series.back().value;
    trackPeaks(previous, current, timestamp);
    if (trackValleys(previous, current, timestamp)) {
        return;
    }
    forgetStalePoints();
}

void __ZLVStepDetector::trackPeaks(double previous, double current, StepTime time) {
    if (previous < kStepExcursionThreshold && current > kStepExcursionThreshold) {
        _positiveExcursionStart = time;
        _peakCandidate = {kStepNoPeak, StepTime{}};
    } else if (previous > kStepExcursionThreshold && current < kStepExcursionThreshold &&
               __ZLVTime::isValid(_positiveExcursionStart)) {
        const bool spaced = _peaks.empty() ||
                            _peakCandidate.timestamp - _peaks.back().timestamp > kStepMinimumExtremumSpacing;
        if (spaced && _peakCandidate.value < kStepExtremumLimit && _peakCandidate.value != kStepNoPeak) {
            _peaks.push_back(_peakCandidate);
        }
        _positiveExcursionStart = StepTime{};
    }
    if (current > kStepExtremumThreshold && __ZLVTime::isValid(_positiveExcursionStart) &&
        current > _peakCandidate.value) {
        _peakCandidate = {current, time};
    }
}

bool __ZLVStepDetector::trackValleys(double previous, double current, StepTime time) {
    bool appended = false;
    if (previous > -kStepExcursionThreshold && current < -kStepExcursionThreshold) {
        _negativeExcursionStart = time;
        _valleyCandidate = {kStepNoValley, StepTime{}};
    } else if (previous < -kStepExcursionThreshold && current > -kStepExcursionThreshold &&
               __ZLVTime::isValid(_negativeExcursionStart)) {
        const bool spaced = _valleys.empty() || _valleyCandidate.timestamp - _valleys.back().timestamp >
                                                    kStepMinimumExtremumSpacing;
        if (spaced && _valleyCandidate.value > -kStepExtremumLimit &&
            _valleyCandidate.value != kStepNoValley) {
            _valleys.push_back(_valleyCandidate);
            completeBoundaries();
            evaluateSteps();
            appended = true;
        }
        _negativeExcursionStart = StepTime{};
    }
    if (current < -kStepExtremumThreshold && __ZLVTime::isValid(_negativeExcursionStart) &&
        current < _valleyCandidate.value) {
        _valleyCandidate = {current, time};
    }
    return appended;
}

void __ZLVStepDetector::completeBoundaries() {
    if (_valleys.size() == 1) {
        // The first valley closes a stretch that starts at time 0: too long to count by itself.
        _valleys.insert(_valleys.begin(), __ZLVSample{0.0, StepTime{}});
    }
    const __ZLVSample from = _valleys[_valleys.size() - 2];
    const __ZLVSample to = _valleys.back();
    _boundaries.clear();
    _boundaries.push_back(from);
    _boundaries.push_back(to);

    size_t f = 0;
    for (const __ZLVSample& peak : _peaks) {
        if (!(peak.timestamp > from.timestamp && peak.timestamp < to.timestamp)) {
            continue;
        }
        const StepDuration before = peak.timestamp - _boundaries[f].timestamp;
        const StepDuration after = _boundaries[f + 1].timestamp - peak.timestamp;
        if (before > kStepBoundarySearch && after > kStepBoundarySearch && peak.value < kStepWeakPeak) {
            continue;
        }
        if (before > kStepBoundarySearch) {
            const __ZLVSample* minimum =
                lowestLocalMinimum(peak.timestamp - kStepBoundarySearch, peak.timestamp);
            // Without a local minimum nearby there is nothing to split the stretch at.
            if (minimum != nullptr && (minimum->value < kStepDeepMinimum || peak.value > kStepStrongPeak)) {
                _boundaries.insert(_boundaries.begin() + static_cast<std::ptrdiff_t>(f + 1), *minimum);
                ++f;
            }
        }
        if (after > kStepBoundarySearch) {
            const __ZLVSample* minimum =
                lowestLocalMinimum(peak.timestamp, peak.timestamp + kStepBoundarySearch);
            if (minimum != nullptr && (minimum->value < kStepDeepMinimum || peak.value > kStepStrongPeak)) {
                _boundaries.insert(_boundaries.begin() + static_cast<std::ptrdiff_t>(f + 1), *minimum);
                ++f;
            }
        }
    }
}

void __ZLVStepDetector::evaluateSteps() {
    if (_boundaries.size() < 2) {
        return;
    }
    for (size_t i = 0; i + 1 < _boundaries.size(); ++i) {
        const __ZLVSample& from = _boundaries[i];
        const __ZLVSample& to = _boundaries[i + 1];
        if (to.timestamp - from.timestamp > kStepLongest) {
            continue;
        }
        bool holdsPeak = false;
        for (const __ZLVSample& peak : _peaks) {
            if (peak.timestamp > from.timestamp && peak.timestamp < to.timestamp) {
                holdsPeak = true;
                break;
            }
        }
        if (holdsPeak) {
            _distance += calculateDistance(from, to);
        }
    }
    _boundaries.erase(_boundaries.begin(), _boundaries.end() - 1);
    _series.erase(_series.begin(), _series.end() - 1);
    _valleys.erase(_valleys.begin(), _valleys.end() - 1);
    _peaks.clear();
}

const __ZLVStepDetector::__ZLVSample* __ZLVStepDetector::lowestLocalMinimum(StepTime after,
                                                                            StepTime before) const {
    const __ZLVSample* lowest = nullptr;
    for (size_t i = 1; i + 1 < _series.size(); ++i) {
        const __ZLVSample& point = _series[i];
        if (point.timestamp <= after || point.timestamp >= before) {
            continue;
        }
        const bool isMinimum = point.value < _series[i - 1].value && point.value <= _series[i + 1].value;
        if (isMinimum && (lowest == nullptr || point.value < lowest->value)) {
            lowest = &point;
        }
    }
    return lowest;
}

double __ZLVStepDetector::calculateDistance(const __ZLVSample& from, const __ZLVSample& to) const {
    double highest = -999.0;
    double lowest = 999.0;
    for (const __ZLVSample& point : _series) {
        if (point.timestamp >= from.timestamp && point.timestamp <= to.timestamp) {
            highest = std::max(highest, point.value);
            lowest = std::min(lowest, point.value);
        }
    }
    if (highest > lowest) {
        const double k = kStepLengthFactor * _positionSection->getFloat(_stepDistanceCoefficientItem);
        return k * std::pow(highest - lowest, 0.25);
    }
    ZLV_LOG_WARNING("Step detector might be working incorrectly %f %f %zu", highest, lowest, _series.size());
    return 0.0;
}

void __ZLVStepDetector::forgetStalePoints() {
    const StepTime horizon = _timestamp - kStepRetention;
    if (_series.size() < 2 || _series.front().timestamp >= horizon - kStepForgetSlack) {
        return;
    }
    // Keep one point before the horizon: the first kept point's neighbour in the local-minimum test.
    auto keep = _series.begin();
    while (keep + 1 != _series.end() && (keep + 1)->timestamp < horizon) {
        ++keep;
    }
    _series.erase(_series.begin(), keep);
    auto firstPeak = _peaks.begin();
    while (firstPeak != _peaks.end() && firstPeak->timestamp < horizon) {
        ++firstPeak;
    }
    _peaks.erase(_peaks.begin(), firstPeak);
}

size_t __ZLVStepDetector::getRetainedSampleCount() const {
    return _series.size() + _window.size() + _peaks.size() + _valleys.size() + _boundaries.size();
}
