#include "engine/input/__ZLVStepDetector.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kStandardGravity = 9.80665;
constexpr int64_t kStartMicroseconds = 1'700'000'000'000'000;
// The series is written on a 50 ms grid: the 0.2 s smoothing window then holds the last four samples.
constexpr int64_t kGridMicroseconds = 50000;

__ZLVTime::TimePoint stepTime(int64_t microseconds) {
    return __ZLVTime::TimePoint(__ZLVTime::Duration(kStartMicroseconds + microseconds));
}

// Feeds a detector, lying flat with the identity attitude, the accelerometer readings whose smoothed
// vertical acceleration is exactly the wanted series.
class SeriesWriter {
public:
    explicit SeriesWriter(__ZLVStepDetector& detector) : _detector(detector) {}

    void write(double value) {
        const size_t count = std::min<size_t>(_raw.size() + 1, 4);
        double raw = value * static_cast<double>(count);
        for (size_t i = 1; i < count; ++i) {
            raw -= _raw[_raw.size() - i];
        }
        _raw.push_back(raw);
        _detector.processSample(std::make_shared<const __ZLVVector3D>(0.0, 0.0, raw + kStandardGravity),
                                _identity,
                                stepTime(static_cast<int64_t>(_raw.size() - 1) * kGridMicroseconds));
    }

    // Writes the series over [0, end] seconds: 0 except at the given grid times (seconds).
    void writeSeries(const std::map<double, double>& points, double end) {
        const int last = static_cast<int>(std::lround(end * 20));
        for (int i = 0; i <= last; ++i) {
            double value = 0.0;
            for (const auto& [time, wanted] : points) {
                if (std::lround(time * 20) == i) {
                    value = wanted;
                }
            }
            write(value);
        }
    }

private:
    __ZLVStepDetector& _detector;
    std::shared_ptr<const __ZLVQuaternion> _identity = std::make_shared<const __ZLVQuaternion>();
    std::vector<double> _raw;
};

double stepLength(double swing, double coefficient = 1.0) {
    return 0.51 * coefficient * std::pow(swing, 0.25);
}

// Two valleys (the first one at 1.0 s) and what lies between them: whether a step is found, and its length.
TEST(StepDetectorTest, StepsBetweenValleys) {
    struct Case {
        const char* what;
        std::map<double, double> series;
        double expected;
        double coefficient = 1.0;
    };
    const Case cases[] = {
        {"a peak of 1.2 between valleys 0.8 s apart",
         {{1.0, -1.0},
          {1.25, 0.05},
          {1.3, 0.2},
          {1.35, 0.7},
          {1.4, 1.2},
          {1.45, 0.5},
          {1.5, 0.05},
          {1.8, -1.0}},
         stepLength(2.2)},
        {"the same with stepDistanceCoefficient 2",
         {{1.0, -1.0},
          {1.25, 0.05},
          {1.3, 0.2},
          {1.35, 0.7},
          {1.4, 1.2},
          {1.45, 0.5},
          {1.5, 0.05},
          {1.8, -1.0}},
         stepLength(2.2, 2.0),
         2.0},
        {"a peak of 1.0 halfway", {{1.0, -1.0}, {1.4, 1.0}, {1.8, -1.0}}, stepLength(2.0)},
        {"an excursion that never passes 0.3",
         {{1.0, -1.0}, {1.3, 0.2}, {1.4, 0.25}, {1.5, 0.05}, {1.8, -1.0}},
         0.0},
        {"a peak of 5.5", {{1.0, -1.0}, {1.35, 3.0}, {1.4, 5.5}, {1.45, 3.0}, {1.8, -1.0}}, 0.0},
        {"no peak", {{1.0, -1.0}, {1.8, -1.0}}, 0.0},
        {"valleys 2.5 s apart, no local minimum near the peak", {{1.0, -1.0}, {2.25, 1.0}, {3.5, -1.0}}, 0.0},
        // The first valley's own point is gone once it is accepted; -1.5 at 1.1 s then is the low point of
        // the stretch unless a boundary cuts it off. The dip 0.2 s after the first valley is too close to be
        // a valley itself, but is a local minimum within 0.6 s before the peak, which lies 0.7 s after the
        // first valley.
        {"a deep local minimum before a far peak becomes a boundary",
         {{1.0, -2.0}, {1.1, -1.5}, {1.2, -0.6}, {1.7, 0.8}, {2.2, -0.45}},
         stepLength(0.8 + 0.6)},
        {"a shallow one does not",
         {{1.0, -2.0}, {1.1, -1.5}, {1.2, -0.4}, {1.7, 0.8}, {2.2, -0.45}},
         stepLength(0.8 + 1.5)},
        {"before a strong peak, any local minimum does",
         {{1.0, -2.0}, {1.1, -1.5}, {1.2, -0.4}, {1.7, 1.5}, {2.2, -0.45}},
         stepLength(1.5 + 0.45)},
        // Without any local minimum to cut at, the stretch stays whole and still counts.
        {"a strong far peak with no local minimum before it",
         {{1.0, -1.0},
          {1.1, 0.01},
          {1.15, 0.02},
          {1.2, 0.03},
          {1.25, 0.04},
          {1.3, 0.05},
          {1.35, 0.06},
          {1.4, 0.07},
          {1.45, 0.08},
          {1.5, 0.09},
          {1.55, 0.2},
          {1.6, 0.5},
          {1.65, 1.0},
          {1.7, 1.5},
          {2.1, -1.0}},
         stepLength(1.5 + 1.0)},
    };
    for (const Case& c : cases) {
        auto configuration = std::make_shared<__ZLVConfiguration>(true);
        ASSERT_TRUE(configuration->getPositionManagerConfiguration()->setFloat("stepDistanceCoefficient",
                                                                               c.coefficient, false));
        __ZLVStepDetector detector(configuration);
        SeriesWriter writer(detector);
        // The first valley closes a stretch from time 0: it never adds a step by itself.
        writer.writeSeries(c.series, 1.15);
        EXPECT_EQ(detector.getDistance(), 0.0) << c.what;
        writer.writeSeries({}, 0.0);
        writer.writeSeries(c.series, 4.0);
        EXPECT_NEAR(detector.getDistance(), c.expected, 1e-9) << c.what;
    }
}

TEST(StepDetectorTest, AStepWithoutVariationHasNoLength) {
    __ZLVStepDetector detector(nullptr);
    SeriesWriter writer(detector);
    writer.writeSeries({}, 0.2);
    LogCapture log;
    EXPECT_EQ(detector.calculateDistance({0.0, stepTime(0)}, {0.0, stepTime(200000)}), 0.0);
    EXPECT_TRUE(log.contains("Step detector might be working incorrectly 0.000000 0.000000 5"));
}

TEST(StepDetectorTest, SamplesOutOfTimeOrderAreIgnored) {
    __ZLVStepDetector detector(nullptr);
    auto up = std::make_shared<const __ZLVVector3D>(0.0, 0.0, kStandardGravity);
    auto identity = std::make_shared<const __ZLVQuaternion>();
    detector.processSample(up, identity, stepTime(100000));
    detector.processSample(up, identity, stepTime(120000));
    const size_t retained = detector.getRetainedSampleCount();
    detector.processSample(up, identity, stepTime(120000));
    detector.processSample(up, identity, stepTime(60000));
    detector.processSample(nullptr, identity, stepTime(140000));
    detector.processSample(up, nullptr, stepTime(160000));
    EXPECT_EQ(detector.getRetainedSampleCount(), retained);
    detector.processSample(up, identity, stepTime(180000));
    EXPECT_EQ(detector.getRetainedSampleCount(), retained + 2);
}

// A phone that lies still for an hour never closes a step; the detector still forgets what no step can use.
TEST(StepDetectorTest, MemoryStaysBoundedWhileNoStepIsClosed) {
    struct Case {
        const char* what;
        double bias;
        double noise;
    };
    const Case cases[] = {
        {"still, sensor noise only", 0.0, 0.03},
        {"still with a bias below the rest band (one endless negative excursion)", -0.2, 0.03},
        {"jolts in both directions that pass for peaks", 0.0, 1.0},
    };
    for (const Case& c : cases) {
        __ZLVStepDetector detector(nullptr);
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0.0, c.noise);
        auto identity = std::make_shared<const __ZLVQuaternion>();
        size_t most = 0;
        for (int64_t i = 0; i < 3600 * 50; ++i) {
            detector.processSample(
                std::make_shared<const __ZLVVector3D>(noise(random), noise(random),
                                                      kStandardGravity + c.bias + noise(random)),
                identity, stepTime(i * 20000));
            most = std::max(most, detector.getRetainedSampleCount());
        }
        // At 50 Hz: at most 4 s of series (200 points), the 0.2 s window and a handful of extrema.
        EXPECT_LE(most, 250u) << c.what;
    }
}

} // namespace
