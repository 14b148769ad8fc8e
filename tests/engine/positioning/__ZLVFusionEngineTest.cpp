// The fusion engine on its own queue, driven by a manual clock: every tick is one advance of the clock
// by the process period followed by a synchronous call, which returns only after the due tick has run.
// The navigator's own input is a synthetic walk; a twin navigator fed the same samples, and a twin
// particle filter made from the same seed, give the values the engine must report.
#include "engine/positioning/__ZLVFusionEngine.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVTransform2D.h"
#include "engine/input/__ZLVAttitudeReference.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVInertialNavigator.h"
#include "engine/input/__ZLVRawPosition.h"
#include "engine/positioning/__ZLVFusionEngineListener.h"
#include "engine/positioning/__ZLVFusionParticleFilter.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kFusionTestSeed = 42u;
constexpr double kFusionTestGravity = 9.80665;

struct RecordingFusionListener : __ZLVFusionEngineListener {
    mutable std::mutex mutex;
    std::vector<__ZLVFusionPosition> positions;
    std::vector<__ZLVTransform2D> states;

    void onFusionEngineCalculatedPosition(const __ZLVFusionPosition& position) override {
        std::lock_guard lock(mutex);
        positions.push_back(position);
    }
    void onFusionEngineUpdatedState(const __ZLVTransform2D& transform) override {
        std::lock_guard lock(mutex);
        states.push_back(transform);
    }
    size_t positionCount() const {
        std::lock_guard lock(mutex);
        return positions.size();
    }
    size_t stateCount() const {
        std::lock_guard lock(mutex);
        return states.size();
    }
    __ZLVFusionPosition lastPosition() const {
        std::lock_guard lock(mutex);
        return positions.back();
    }
    __ZLVFusionPosition positionAt(size_t index) const {
        std::lock_guard lock(mutex);
        return positions.at(index);
    }
    __ZLVTransform2D lastState() const {
        std::lock_guard lock(mutex);
        return states.back();
    }
};

// The phone lies flat, turned 0.3 rad in its attitude's frame (described by `reference`); after half a
// second it walks at two steps per second.
__ZLVInertialData walkingSample(int index, const __ZLVAttitudeReference& reference = {}) {
    const double t = index * 0.02;
    const double acceleration = t >= 0.5 ? -1.5 * std::cos(4.0 * ZLV::kPi * t) : 0.0;
    return __ZLVInertialData(
        0, std::make_shared<const __ZLVVector3D>(0.0, 0.0, kFusionTestGravity + acceleration), nullptr,
        nullptr, std::make_shared<const __ZLVQuaternion>(std::cos(0.15), 0.0, 0.0, std::sin(0.15)),
        __ZLVTime::TimePoint(__ZLVTime::Duration(1'700'000'000'000'000 + int64_t{index} * 20000)), reference);
}

class FusionEngineTest : public ::testing::Test {
protected:
    void makeEngine(const std::vector<std::pair<std::string, double>>& settings = {}) {
        configuration = std::make_shared<__ZLVConfiguration>(true);
        for (const auto& [key, value] : settings) {
            ASSERT_TRUE(configuration->getPositionManagerConfiguration()->setFloat(key, value, false)) << key;
        }
        configuration->getPositionManagerConfiguration()->setInteger("fusionNumberOfParticles", 500, false);
        twin = std::make_unique<__ZLVInertialNavigator>(configuration);
        engine = std::make_unique<__ZLVFusionEngine>(configuration, &listener, __ZLVRandom(kFusionTestSeed));
    }

    // Feeds the next `count` walking samples to the engine and the twin.
    void walk(int count, const __ZLVAttitudeReference& reference = {}) {
        for (int i = 0; i < count; ++i, ++sampleIndex) {
            const __ZLVInertialData sample = walkingSample(sampleIndex, reference);
            engine->feedSensorData(sample);
            twin->onSensorDataUpdated(sample);
        }
    }

    // One process period: everything fed so far runs first (start waits for the queue and restarts the
    // countdown), then the clock reaches the next tick, which runs before the second start's job.
    void tick() {
        engine->start();
        clock.advanceMilliseconds(100);
        engine->start();
    }

    __ZLVRawPosition raw(double x, double y, int32_t level) const {
        return __ZLVRawPosition(__ZLVRawPosition::kBeaconType, level, __ZLVTime::now(), x, y, 4.0);
    }

    ManualClock clock;
    LogCapture log;
    RecordingFusionListener listener;
    std::shared_ptr<__ZLVConfiguration> configuration;
    std::unique_ptr<__ZLVInertialNavigator> twin;
    std::unique_ptr<__ZLVFusionEngine> engine;
    int sampleIndex = 0;
};

TEST_F(FusionEngineTest, TheFilterIsMadeAtTheFirstTickThatFindsTheNavigatorReadyAndARawPosition) {
    makeEngine();
    engine->start();
    tick();
    engine->feedRawPosition(raw(3.0, 4.0, 1)); // pending until the navigator is ready
    tick();
    EXPECT_EQ(listener.stateCount(), 0u);
    walk(2);
    ASSERT_TRUE(twin->isInitialized());
    tick();
    ASSERT_EQ(listener.stateCount(), 1u);
    ASSERT_EQ(listener.positionCount(), 1u);

    // The same seed, configuration and inputs make the same filter.
    const __ZLVFusionParticleFilter expected(
        configuration, {}, __ZLVPoint(3.0, 4.0), __ZLVPoint(twin->getX(), twin->getY()),
        __ZLVRandom(kFusionTestSeed), ZLV::kUnsetReal, twin->getHeading());
    const __ZLVTransform2D transform = listener.lastState();
    const __ZLVTransform2D expectedTransform = expected.getAverageParticle().getTransform();
    EXPECT_DOUBLE_EQ(transform.getRotation(), expectedTransform.getRotation());
    EXPECT_DOUBLE_EQ(transform.getScale(), expectedTransform.getScale());

    const __ZLVFusionPosition first = listener.lastPosition();
    // Not smoothed: the navigator's point through the average transform.
    const __ZLVPoint mapped = transform.apply(__ZLVPoint(twin->getX(), twin->getY()));
    EXPECT_NEAR(first.getX(), mapped.getX(), 1e-9);
    EXPECT_NEAR(first.getY(), mapped.getY(), 1e-9);
    EXPECT_EQ(first.getLevel(), 1);
    // Initial convergence: a = max(2 x accuracy x 1, 10), smoothed from 20 with 0.05.
    const double a = std::max(2.0 * expected.getAccuracy(), 10.0);
    EXPECT_NEAR(first.getAccuracy(), 0.95 * 20.0 + 0.05 * a, 1e-9);
    EXPECT_NEAR(first.getHeadingAccuracy(), expected.getHeadingAccuracy(), 1e-12);
    EXPECT_FALSE(first.hasValidHeading()); // rotations spread over the whole circle
    EXPECT_NEAR(ZLV::angleDifference(first.getHeading(), transform.applyToAngle(twin->getHeading())), 0.0,
                1e-12);
    EXPECT_EQ(first.getTimestamp(), __ZLVTime::now());
}

TEST_F(FusionEngineTest, BetweenCorrectionsTheOutputFollowsTheNavigator) {
    makeEngine({{"fusionICSmoothingCoefficient", 1.0}, {"fusionSmoothingCoefficient", 1.0}});
    engine->start();
    walk(2);
    engine->feedRawPosition(raw(0.0, 0.0, 0));
    tick(); // tick 1 makes the filter
    ASSERT_EQ(listener.stateCount(), 1u);
    for (int tickCount = 2; tickCount <= 25; ++tickCount) {
        walk(5); // 0.1 s of walking per tick
        if (tickCount == 15) {
            engine->feedRawPosition(raw(0.5, 0.2, 3));
        }
        tick();
        // A correction every tenth tick, counted from the engine's first tick.
        EXPECT_EQ(listener.stateCount(), 1u + tickCount / 10) << tickCount;
        const __ZLVPoint mapped = listener.lastState().apply(__ZLVPoint(twin->getX(), twin->getY()));
        const __ZLVFusionPosition output = listener.lastPosition();
        EXPECT_NEAR(output.getX(), mapped.getX(), 1e-9) << tickCount;
        EXPECT_NEAR(output.getY(), mapped.getY(), 1e-9) << tickCount;
        // The level of the latest raw position, also before the correction that uses it.
        EXPECT_EQ(output.getLevel(), tickCount >= 15 ? 3 : 0) << tickCount;
    }
    EXPECT_EQ(listener.positionCount(), 25u);
    EXPECT_GT(std::hypot(twin->getX(), twin->getY()), 0.1) << "the navigator walked";
}

// Two raw positions between corrections: the tenth tick predicts with the time since the filter was made
// and updates with the later position only, exactly as a filter from the same seed does.
TEST_F(FusionEngineTest, ACorrectionUsesTheNewestRawPositionAndTheTimeSinceTheLast) {
    // No young filter: the first correction already weighs the raw position in.
    makeEngine({{"requiredDurationBeforeInitialRawPosition", 0.0}});
    engine->start();
    walk(2);
    engine->feedRawPosition(raw(2.0, 1.0, 0));
    tick(); // tick 1 makes the filter from this raw position, which is then used up
    __ZLVFusionParticleFilter expected(configuration, {}, __ZLVPoint(2.0, 1.0),
                                       __ZLVPoint(twin->getX(), twin->getY()), __ZLVRandom(kFusionTestSeed),
                                       ZLV::kUnsetReal, twin->getHeading());
    for (int tickCount = 2; tickCount <= 10; ++tickCount) {
        walk(5);
        if (tickCount == 5) {
            engine->feedRawPosition(raw(50.0, 50.0, 0));
        }
        if (tickCount == 7) {
            engine->feedRawPosition(raw(4.0, 3.0, 0));
        }
        tick();
    }
    ASSERT_EQ(listener.stateCount(), 2u);
    expected.predict(twin->getX(), twin->getY(), twin->getHeading(), 0.9);
    expected.update(0, 4.0, 3.0);
    const __ZLVTransform2D actual = listener.lastState();
    const __ZLVTransform2D want = expected.getAverageParticle().getTransform();
    EXPECT_NEAR(actual.getTranslation().getX(), want.getTranslation().getX(), 1e-9);
    EXPECT_NEAR(actual.getTranslation().getY(), want.getTranslation().getY(), 1e-9);
    EXPECT_NEAR(actual.getRotation(), want.getRotation(), 1e-12);
    EXPECT_NEAR(actual.getScale(), want.getScale(), 1e-12);

    // The next correction has no raw position: walls only (none here), the weights carry on.
    for (int tickCount = 11; tickCount <= 20; ++tickCount) {
        walk(5);
        tick();
    }
    ASSERT_EQ(listener.stateCount(), 3u);
    expected.predict(twin->getX(), twin->getY(), twin->getHeading(), 1.0);
    expected.updateWithoutMeasurement();
    EXPECT_NEAR(listener.lastState().getRotation(),
                expected.getAverageParticle().getTransform().getRotation(), 1e-12);
}

// The raw engine's first positions rest on the readings of requiredDurationBeforeInitialRawPosition
// (2 s) and each later one on the same readings and more: until 2 s after the filter was made, a raw
// position draws the cloud anew around it (no translation error here: exactly onto it), however far it
// lies from the last; from then on it weighs in, and one far position moves the cloud little.
TEST_F(FusionEngineTest, AYoungFilterIsDrawnAnewAroundEachRawPositionThenWeighted) {
    makeEngine({{"fusionInitialTranslationError", 0.0}});
    engine->start();
    walk(2); // the navigator is ready and stands still from now on
    engine->feedRawPosition(raw(0.0, 0.0, 0));
    tick(); // tick 1 makes the filter
    const __ZLVPoint navigator(twin->getX(), twin->getY());
    const auto cloudAt = [&] { return listener.lastState().apply(navigator); };
    const std::vector<std::pair<int, __ZLVPoint>> rawPositions = {
        {5, {20.0, 0.0}},  // used at tick 10, 0.9 s after the start: young
        {15, {20.0, 5.0}}, // at tick 20, 1.9 s: young
        {25, {50.0, 5.0}}, // at tick 30, 2.9 s: weighed in
    };
    for (int tickCount = 2; tickCount <= 30; ++tickCount) {
        for (const auto& [at, point] : rawPositions) {
            if (tickCount == at) {
                engine->feedRawPosition(raw(point.getX(), point.getY(), 0));
            }
        }
        tick();
        if (tickCount == 10 || tickCount == 20) {
            SCOPED_TRACE(tickCount);
            const __ZLVPoint want = tickCount == 10 ? __ZLVPoint(20.0, 0.0) : __ZLVPoint(20.0, 5.0);
            EXPECT_NEAR(cloudAt().distanceTo(want), 0.0, 1e-6);
        }
    }
    ASSERT_EQ(listener.stateCount(), 4u);
    EXPECT_LT(cloudAt().distanceTo({20.0, 5.0}), 5.0);
    EXPECT_GT(cloudAt().distanceTo({50.0, 5.0}), 25.0);
}

// The smoothing damps corrections, not the walk: the last output is first moved as the navigator moved,
// then blended with the new point (0.1 of it).
TEST_F(FusionEngineTest, OutputsAreSmoothedAfterTheFirstWithoutTrailingTheWalk) {
    makeEngine();
    engine->start();
    walk(100); // under way: the speed filter has had its first correction
    engine->feedRawPosition(raw(10.0, 0.0, 0));
    tick();
    const __ZLVPoint navigatorAtFirst(twin->getX(), twin->getY());
    walk(50);
    tick();
    ASSERT_EQ(listener.positionCount(), 2u);
    const __ZLVFusionPosition first = listener.positionAt(0);
    const __ZLVTransform2D transform = listener.lastState();
    const __ZLVPoint mapped = transform.apply(__ZLVPoint(twin->getX(), twin->getY()));
    const __ZLVPoint walked = mapped - transform.apply(navigatorAtFirst);
    ASSERT_GT(std::hypot(walked.getX(), walked.getY()), 0.5) << "the navigator walked";
    EXPECT_NEAR(listener.lastPosition().getX(), 0.1 * mapped.getX() + 0.9 * (first.getX() + walked.getX()),
                1e-9);
    EXPECT_NEAR(listener.lastPosition().getY(), 0.1 * mapped.getY() + 0.9 * (first.getY() + walked.getY()),
                1e-9);
}

// Raw positions along the navigator's own track turned by `rotation` (what the navigator's frame is
// turned by against the site frame) and moved 20 m east: the track the filter has to find.
class FusionEngineTrackTest : public FusionEngineTest {
protected:
    // Walks `seconds` (ten ticks each), with a raw position on the true track every second unless
    // `silent`; returns the outputs' largest distance from the true point.
    double walkSeconds(int seconds, double rotation, const __ZLVAttitudeReference& reference,
                       bool silent = false) {
        double worst = 0.0;
        for (int second = 0; second < seconds; ++second) {
            for (int step = 0; step < 10; ++step) {
                walk(5, reference);
                if (step == 9 && !silent) {
                    const __ZLVPoint truth = trueTrack(rotation);
                    engine->feedRawPosition(raw(truth.getX(), truth.getY(), 1));
                }
                tick();
                worst = std::max(
                    worst, listener.lastPosition().getY() == ZLV::kUnsetReal
                               ? 0.0
                               : trueTrack(rotation).distanceTo(__ZLVPoint(listener.lastPosition().getX(),
                                                                           listener.lastPosition().getY())));
            }
        }
        return worst;
    }
    __ZLVPoint trueTrack(double rotation) const {
        return __ZLVTransform2D(20.0, 0.0, rotation, 1.0).apply(__ZLVPoint(twin->getX(), twin->getY()));
    }
    void startWalking(double rotation, const __ZLVAttitudeReference& reference) {
        makeEngine();
        engine->start();
        walk(30, reference);
        const __ZLVPoint truth = trueTrack(rotation);
        engine->feedRawPosition(raw(truth.getX(), truth.getY(), 1));
        tick();
        ASSERT_EQ(listener.stateCount(), 1u);
    }
};

// A phone whose attitude is referenced to north tells the filter the rotation of its track up to the
// reference's accuracy: the rotation is found within three seconds, whichever way the frame's x axis
// points. An arbitrary frame leaves the whole circle open for much longer.
TEST_F(FusionEngineTrackTest, ANorthReferencedHeadingFindsTheTrackRotationWithinSeconds) {
    struct Case {
        const char* name;
        __ZLVAttitudeReference reference;
        double rotation; // of the navigator's frame against the site frame
        bool converged;
    };
    const std::vector<Case> cases = {
        {"East-North-Up frame", {0.0, ZLV::kUnsetReal}, 0.0, true},
        {"x axis north, accuracy 0.2 rad", {ZLV::kPi / 2, 0.2}, ZLV::kPi / 2, true},
        {"arbitrary frame", {}, 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sampleIndex = 0;
        listener.positions.clear();
        listener.states.clear();
        startWalking(c.rotation, c.reference);
        walkSeconds(3, c.rotation, c.reference);
        const __ZLVFusionPosition last = listener.lastPosition();
        EXPECT_EQ(last.hasValidHeading(), c.converged);
        if (c.converged) {
            EXPECT_LT(std::abs(ZLV::angleDifference(listener.lastState().getRotation(), c.rotation)), 0.2);
            EXPECT_LT(last.getHeadingAccuracy(), 0.5);
        } else {
            EXPECT_GT(last.getHeadingAccuracy(), 0.5);
        }
    }
}

// Twenty seconds without a raw position: dead reckoning carries on, and the accuracy it publishes grows
// with the distance walked unseen, so that it still covers the true point.
TEST_F(FusionEngineTrackTest, ABeaconGapGrowsThePublishedAccuracy) {
    const __ZLVAttitudeReference enu{0.0, ZLV::kUnsetReal};
    startWalking(0.0, enu);
    walkSeconds(15, 0.0, enu);
    const double before = listener.lastPosition().getAccuracy();
    const double worstInGap = walkSeconds(20, 0.0, enu, true);
    const double after = listener.lastPosition().getAccuracy();
    EXPECT_GT(after, before + 3.0) << before;
    EXPECT_LT(worstInGap, after);
    // The raw positions come back: the accuracy shrinks again.
    walkSeconds(20, 0.0, enu);
    EXPECT_LT(listener.lastPosition().getAccuracy(), after);
}

// For ten seconds the beacons say the walker is 30 m north of the track the filter holds (it held a place
// the walker had left): the published accuracy grows toward them at once, and within seconds the output
// follows them (the particles injected around each raw position take over the cloud) with an accuracy
// that covers its distance from them.
TEST_F(FusionEngineTrackTest, ACloudTheBeaconsHaveLeftFollowsThemWithinSeconds) {
    const __ZLVAttitudeReference enu{0.0, ZLV::kUnsetReal};
    startWalking(0.0, enu);
    walkSeconds(15, 0.0, enu);
    const __ZLVPoint north(0.0, 30.0);
    std::vector<double> errors; // one per output, against the beacons' track
    std::vector<double> accuracies;
    for (int second = 0; second < 10; ++second) {
        for (int step = 0; step < 10; ++step) {
            walk(5, enu);
            if (step == 9) {
                const __ZLVPoint beacons = trueTrack(0.0) + north;
                engine->feedRawPosition(raw(beacons.getX(), beacons.getY(), 1));
            }
            tick();
            const __ZLVFusionPosition last = listener.lastPosition();
            errors.push_back((trueTrack(0.0) + north).distanceTo(__ZLVPoint(last.getX(), last.getY())));
            accuracies.push_back(last.getAccuracy());
        }
    }
    EXPECT_GT(errors.front(), 25.0);
    // While they lie outside, the published accuracy grows toward them ...
    EXPECT_GT(accuracies[50], 20.0);
    for (size_t i = 65; i < errors.size(); ++i) {
        // ... and covers the distance from them from the seventh fix on,
        EXPECT_LT(errors[i], accuracies[i]) << "output " << i;
    }
    // and the output comes within a few metres of them in nine seconds.
    for (size_t i = 90; i < errors.size(); ++i) {
        EXPECT_LT(errors[i], 6.0) << "output " << i;
    }
}

TEST_F(FusionEngineTest, ResetDropsTheFilterAndMovesTheLastResetTimeOn) {
    makeEngine();
    engine->start();
    walk(2);
    engine->feedRawPosition(raw(1.0, 1.0, 0));
    tick();
    ASSERT_EQ(listener.positionCount(), 1u);
    const __ZLVTime::TimePoint before = engine->getLastResetTime();
    clock.advanceMilliseconds(7);
    engine->reset();
    EXPECT_GT(engine->getLastResetTime(), before);
    EXPECT_EQ(engine->getLastResetTime(), __ZLVTime::now());
    // A new navigator, not initialised yet, and no filter: nothing comes out.
    tick();
    EXPECT_EQ(listener.positionCount(), 1u);

    // updateConfiguration resets as well, even when nothing changed.
    clock.advanceMilliseconds(3);
    engine->updateConfiguration(configuration);
    engine->start();
    EXPECT_EQ(engine->getLastResetTime(), __ZLVTime::now());

    // stop resets and ignores feeds until the next start.
    engine->stop();
    walk(2);
    engine->feedRawPosition(raw(1.0, 1.0, 0));
    tick();
    EXPECT_EQ(listener.positionCount(), 1u);
}

TEST_F(FusionEngineTest, FeedsBeforeStartAreIgnored) {
    makeEngine();
    walk(2);
    engine->feedRawPosition(raw(1.0, 1.0, 0));
    tick(); // the first start happens here
    EXPECT_EQ(listener.stateCount(), 0u);
    walk(2);
    tick(); // navigator ready, but the raw position was dropped before the start
    EXPECT_EQ(listener.stateCount(), 0u);
    engine->feedRawPosition(raw(1.0, 1.0, 0));
    engine->feedRawPosition(__ZLVRawPosition(__ZLVRawPosition::kBeaconType, __ZLVTime::now())); // not valid
    tick();
    EXPECT_EQ(listener.stateCount(), 1u);
}

TEST_F(FusionEngineTest, RatiosBelowOneAndAProcessPeriodOfZeroAreRaisedWithAWarning) {
    makeEngine({{"fusionEngineProcessPeriod", 0.0}, {"fusionEngineOutputPeriod", 0.01}});
    EXPECT_TRUE(log.contains("fusionEngineProcessPeriod 0.000000 is not above 0, using 0.1"));
    EXPECT_TRUE(log.contains("fusionEngineOutputPeriod gives a tick ratio of 0.000000, using 1"));
    engine->start();
    walk(2);
    engine->feedRawPosition(raw(1.0, 1.0, 0));
    tick();
    walk(5);
    tick();
    EXPECT_EQ(listener.positionCount(), 2u); // ticks every 0.1 s, an output on each
}

} // namespace
