#pragma once

#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVVector3D.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class __ZLVConfiguration;
class __ZLVConfigurationSection;

// Finds walking steps in the device's vertical acceleration and adds up the distance walked.
//
// Frame and units: each accelerometer reading (device axes, m/s^2, gravity included, reading upwards at
// rest) is turned by the attitude of the same moment into the attitude's reference frame (z up), gravity
// (9.80665 m/s^2) is taken off, and the vertical component, averaged over the last 0.2 s, forms the
// series. Times are microseconds; durations in the rules below are seconds.
//
// A step is the stretch between two step boundaries (acceleration valleys, or local minima added near a
// peak that lies more than 0.6 s from its valleys) that holds an acceleration peak and lasts AT MOST 2 s.
// Its length is 0.51 x stepDistanceCoefficient (position-manager configuration, read at each step) x
// (highest - lowest value of the series within it)^(1/4) metres.
//
// Samples must come in increasing time order: one whose time is not after the previous sample's is
// ignored. Memory stays bounded: while no valley closes a step (a device lying still), the series and
// the peaks keep only their last 3 s to 4 s, all that a pending step can still use.
//
// Belongs to one owner and is used from that owner's thread only; no locks.
class __ZLVStepDetector {
public:
    // One point of the series: vertical acceleration (m/s^2, gravity removed, positive upwards) and time.
    struct __ZLVSample {
        double value;
        __ZLVTime::TimePoint timestamp;
    };

    // A null configuration reads the catalogue defaults.
    explicit __ZLVStepDetector(std::shared_ptr<__ZLVConfiguration> configuration);

    // Takes one motion sample with the attitude of that moment (device to a z-up frame). A sample with an
    // empty member, or not after the previous sample in time, is ignored.
    void processSample(const std::shared_ptr<const __ZLVVector3D>& accelerometer,
                       const std::shared_ptr<const __ZLVQuaternion>& attitude,
                       __ZLVTime::TimePoint timestamp);
    // Metres walked since construction; never decreases.
    double getDistance() const { return _distance; }
    // The length (metres) of the step from `from` to `to`, from the series points between their times
    // (both included). 0, with a warning, when the series does not vary there.
    double calculateDistance(const __ZLVSample& from, const __ZLVSample& to) const;

    // How many points the detector holds (series, window, peaks, valleys and boundaries together); for
    // checking that its memory stays bounded.
    size_t getRetainedSampleCount() const;

private:
    void trackPeaks(double previous, double current, __ZLVTime::TimePoint time);
    // True when a valley was appended.
    bool trackValleys(double previous, double current, __ZLVTime::TimePoint time);
    void completeBoundaries();
    void evaluateSteps();
    // The lowest local minimum of the series strictly between the two times, if any.
    const __ZLVSample* lowestLocalMinimum(__ZLVTime::TimePoint after, __ZLVTime::TimePoint before) const;
    // Drops what no pending step can use any more.
    void forgetStalePoints();

    std::shared_ptr<__ZLVConfiguration> _configuration;
    std::shared_ptr<__ZLVConfigurationSection> _positionSection;
    int32_t _stepDistanceCoefficientItem;
    double _distance = 0.0;
    std::vector<__ZLVSample> _series;
    std::deque<std::pair<__ZLVVector3D, __ZLVTime::TimePoint>> _window;
    __ZLVTime::Duration _windowLength{200000};
    std::vector<__ZLVSample> _peaks;
    std::vector<__ZLVSample> _valleys;
    std::vector<__ZLVSample> _boundaries;
    __ZLVSample _peakCandidate;
    __ZLVSample _valleyCandidate;
    __ZLVTime::TimePoint _positiveExcursionStart{};
    __ZLVTime::TimePoint _negativeExcursionStart{};
    std::shared_ptr<const __ZLVVector3D> _accelerometer;
    std::shared_ptr<const __ZLVQuaternion> _attitude;
    __ZLVTime::TimePoint _timestamp{};
};
