// The augmented-reality coordinator with its real particle filter, seeded, its cycles run by the test
// (period 0): when a cycle may run, where the first estimate lands, how camera jumps and stale timestamps
// are handled, and that camera poses of a walk rotated and shifted against noisy calculated positions
// are aligned, walls included. One test lets the timer run the cycles under a manual clock.
#include "ar/engine/__ZLVARCoordinator.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPolygonHelper.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr double kStart = 1'700'000'000.0; // seconds since 1970
constexpr int32_t kLevel = 1;

struct Setting {
    std::string key;
    double value;
};

// The catalogue's section with the cycle's period 0 (the timer never runs) unless `settings` says else.
__ZLVConfiguration::Section arSection(std::vector<Setting> settings = {}) {
    auto section = std::make_shared<__ZLVConfiguration>(true)->getAugmentingRealityConfiguration();
    settings.insert(settings.begin(), {"calculationPeriodInSeconds", 0.0});
    for (const auto& [key, value] : settings) {
        const bool set = key == "shouldUseLowAccuracyHeadingForInit"
                             ? section->setBoolean(key, value != 0.0, false)
                             : section->setFloat(key, value, false);
        EXPECT_TRUE(set) << key;
    }
    return section;
}

__ZLVInternalCalculatedLocation location(double x, double y, double heading = ZLV::kUnsetReal,
                                         int32_t headingClass = 0, int32_t level = kLevel) {
    return {
        __ZLVInternalPosition(x, y, level, 1, 1), headingClass, __ZLVTime::TimePoint{}, 3.0, heading, 0.1};
}

bool isUnset(const __ZLVPoint& p) {
    return p.getX() == ZLV::kUnsetReal && p.getY() == ZLV::kUnsetReal;
}

void expectNotInitialised(__ZLVARCoordinator& coordinator) {
    EXPECT_TRUE(isUnset(coordinator.getCorrectedZelvorPosition()));
    EXPECT_EQ(coordinator.getCorrectedZelvorHeading(), ZLV::kUnsetReal);
    EXPECT_EQ(coordinator.getHeadingSpread(), ZLV::kUnsetReal);
    EXPECT_TRUE(coordinator.getTransform().isIdentity());
}

// Camera samples from `from` to `to` seconds after kStart, every 0.1 s, standing at (x, y).
void standStill(__ZLVARCoordinator& coordinator, double from, double to, double x = 0.0, double y = 0.0) {
    for (double t = from; t <= to + 1e-9; t += 0.1) {
        coordinator.addARPosition(x, y, 0.0, kStart + t);
    }
}

TEST(ARCoordinatorTest, NoCycleRunsUntilBothKindsOfSampleHaveArrived) {
    for (const bool locationsFirst : {true, false}) {
        SCOPED_TRACE(locationsFirst ? "locations first" : "camera first");
        __ZLVARCoordinator coordinator(arSection(), {}, __ZLVRandom(1));
        if (locationsFirst) {
            coordinator.addZelvorLocation(location(3.0, 4.0), kStart);
        } else {
            standStill(coordinator, 0.0, 6.0);
        }
        for (int i = 0; i < 3; ++i) {
            coordinator.processData();
        }
        expectNotInitialised(coordinator);

        // The samples waited: the other kind alone completes the first cycle.
        if (locationsFirst) {
            standStill(coordinator, 0.0, 6.0);
        } else {
            coordinator.addZelvorLocation(location(3.0, 4.0), kStart + 6.0);
        }
        coordinator.processData();
        EXPECT_NEAR(coordinator.getCorrectedZelvorPosition().distanceTo({3.0, 4.0}), 0.0, 0.5);
    }
}

TEST(ARCoordinatorTest, TheFilterWaitsUntilTheCameraSamplesSpanTheInitialisationDelay) {
    __ZLVARCoordinator coordinator(arSection(), {}, __ZLVRandom(1));
    coordinator.addZelvorLocation(location(3.0, 4.0), kStart);
    coordinator.addARPosition(0.0, 0.0, 0.0, kStart);
    coordinator.addARPosition(0.0, 0.0, 0.0, kStart + 4.9);
    {
        LogCapture log;
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
        coordinator.processData();
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
        EXPECT_TRUE(log.contains("AR filter initialization delay: 4.900000"));
    }
    expectNotInitialised(coordinator);

    coordinator.addARPosition(0.0, 0.0, 0.0, kStart + 5.0);
    coordinator.processData();
    EXPECT_NE(coordinator.getHeadingSpread(), ZLV::kUnsetReal);
}

TEST(ARCoordinatorTest, TheFirstCycleMapsTheCameraOntoTheLocationAndTrustsOnlyGoodHeadings) {
    struct Case {
        const char* name;
        int32_t headingClass;
        bool lowAccuracyHeadingForInit;
        double heading;
        bool knownRotation;
    };
    const Case cases[] = {
        {"an accurate heading", 1, false, 2.0, true},
        {"a low-accuracy heading, trusted by the setting", 0, true, 2.0, true},
        {"a low-accuracy heading", 0, false, 2.0, false},
        {"no heading", 1, false, ZLV::kUnsetReal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        __ZLVARCoordinator coordinator(
            arSection({{"shouldUseLowAccuracyHeadingForInit", c.lowAccuracyHeadingForInit ? 1.0 : 0.0}}), {},
            __ZLVRandom(4));
        // The camera stands at (7, -3) looking along its y axis.
        for (double t = 0.0; t <= 5.0 + 1e-9; t += 0.5) {
            coordinator.addARPosition(7.0, -3.0, ZLV::kPi / 2, kStart + t);
        }
        coordinator.addZelvorLocation(location(30.0, 40.0, c.heading, c.headingClass), kStart + 5.0);
        LogCapture log;
        coordinator.processData();
        EXPECT_TRUE(log.contains("AR filter init with zlv ori: "));
        EXPECT_TRUE(log.contains("AR filter transform <x: "));

        // 3000 translations of deviation 5 m: the mean lies within a few tenths of a metre.
        EXPECT_LT(coordinator.getCorrectedZelvorPosition().distanceTo({30.0, 40.0}), 0.5);
        const __ZLVPoint camera = coordinator.getTransform().apply({30.0, 40.0});
        EXPECT_LT(camera.distanceTo({7.0, -3.0}), 0.5);
        if (c.knownRotation) {
            EXPECT_NEAR(coordinator.getHeadingSpread(), ZLV::kPi / 4, 0.05);
            EXPECT_NEAR(ZLV::angleDifference(coordinator.getCorrectedZelvorHeading(), c.heading), 0.0, 0.05);
        } else {
            EXPECT_GT(coordinator.getHeadingSpread(), 2.3);
        }
    }
}

TEST(ARCoordinatorTest, FastCameraStepsAreTrackingJumpsAndStaleTimestampsAddNoNoise) {
    struct Case {
        const char* name;
        double step;      // metres along x
        double dt;        // seconds
        double corrected; // how far the corrected position moves
        const char* warning;
    };
    const Case cases[] = {
        {"3 m in 0.5 s", 3.0, 0.5, 0.0,
         "AR jump correction: speed (6.000000 m/s) exceeds threshold (5.000000 m/s)"},
        {"2 m in 0.5 s", 2.0, 0.5, 2.0, nullptr},
        {"3 m at the same time", 3.0, 0.0, 3.0,
         "AR current timestamp is earlier than or equal to the previous timestamp!"},
        {"3 m back in time", 3.0, -1.0, 3.0,
         "AR current timestamp is earlier than or equal to the previous timestamp!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Known rotation 0 and a tight cloud: the corrected position moves as the camera point does.
        __ZLVARCoordinator coordinator(
            arSection({{"initialRotationError", 0.0}, {"initialOriginError", 0.1}}), {}, __ZLVRandom(8));
        standStill(coordinator, 0.0, 5.0, 1.0, 1.0);
        coordinator.addZelvorLocation(location(10.0, 10.0, 0.0, 1), kStart + 5.0);
        coordinator.processData();
        const __ZLVPoint before = coordinator.getCorrectedZelvorPosition();

        coordinator.addARPosition(1.0 + c.step, 1.0, 0.0, kStart + 5.0 + c.dt);
        coordinator.addZelvorLocation(location(10.0, 10.0, 0.0, 1), kStart + 5.5);
        LogCapture log;
        coordinator.processData();
        const __ZLVPoint after = coordinator.getCorrectedZelvorPosition();
        EXPECT_NEAR(after.getX() - before.getX(), c.corrected, 0.1);
        EXPECT_NEAR(after.getY() - before.getY(), 0.0, 0.1);
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.contains(c.warning));
        } else {
            EXPECT_FALSE(log.contains("AR jump correction")) << log.lines().front();
        }
        // The transform always takes the raw camera point.
        EXPECT_LT(coordinator.getTransform().apply(after).distanceTo({1.0 + c.step, 1.0}), 1e-9);
    }
}

TEST(ARCoordinatorTest, ACycleUsesTheLatestSamplesAndTheFullListsKeepTheFirstAndTheLatest) {
    __ZLVARCoordinator coordinator(arSection(), {}, __ZLVRandom(6));
    // Far more camera samples than are kept, 5 s from the first to the last.
    const int count = 4 * static_cast<int>(__ZLVARCoordinator::kMaximumPendingSamples);
    for (int i = 0; i <= count; ++i) {
        const double f = static_cast<double>(i) / count;
        coordinator.addARPosition(100.0 * f, 0.0, 0.0, kStart + 5.0 * f);
        coordinator.addZelvorLocation(location(-50.0 + 100.0 * f, 20.0), kStart + 5.0 * f);
    }
    coordinator.processData();
    EXPECT_LT(coordinator.getCorrectedZelvorPosition().distanceTo({50.0, 20.0}), 0.5);
    EXPECT_LT(coordinator.getTransform().apply({50.0, 20.0}).distanceTo({100.0, 0.0}), 0.5);
}

TEST(ARCoordinatorTest, AnEmptyWallMapIsReportedOnceAtConstruction) {
    const __ZLVMultiPolygon block{__ZLVPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}})};
    for (const bool withWalls : {false, true}) {
        LogCapture log;
        __ZLVARCoordinator::BspTrees trees;
        if (withWalls) {
            trees[kLevel] = std::make_shared<__ZLVBspTree>(block, AsGiven);
        }
        __ZLVARCoordinator coordinator(arSection(), trees, __ZLVRandom(1));
        standStill(coordinator, 0.0, 6.0);
        coordinator.addZelvorLocation(location(0.0, 0.0), kStart + 6.0);
        coordinator.processData();
        EXPECT_EQ(log.count("BSP trees is empty, obstacle awareness won't work"), withWalls ? 0u : 1u);
    }
}

TEST(ARCoordinatorTest, TheTimerRunsTheCyclesEveryPeriod) {
    ManualClock clock;
    __ZLVARCoordinator coordinator(arSection({{"calculationPeriodInSeconds", 0.5}}), {}, __ZLVRandom(1));
    standStill(coordinator, 0.0, 6.0);
    coordinator.addZelvorLocation(location(2.0, 2.0), kStart + 6.0);
    clock.advanceMilliseconds(500);
    // The cycle runs on the coordinator's own thread: look until its estimate appears, for a few seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (coordinator.getHeadingSpread() == ZLV::kUnsetReal && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_NE(coordinator.getHeadingSpread(), ZLV::kUnsetReal) << "no cycle ran within 10 s";
    EXPECT_LT(coordinator.getCorrectedZelvorPosition().distanceTo({2.0, 2.0}), 0.5);
}

// The user walks the mall's corridors (true positions in the site frame). The camera track is that walk
// rotated by `cameraRotation` and shifted, without noise; the calculated locations come ten times a
// second (as the fusion engine publishes them) with normal noise of 2 m and, when `knownHeading`, an
// accurate heading (noise 0.1 rad). Camera poses come ten times a second, cycles twice a second.
// The mall's walls are left out: where a corridor runs close to a wall the cloud is cut on that side and
// its average moves away from the wall by up to a metre or two. The next test shows the walls at work.
struct WalkAlignment {
    double rotationError; // radians: the transform's rotation against the camera's
    double offsetError;   // metres: the true position mapped into the camera plane against the camera
    double positionError; // metres: the corrected position against the true one
    double headingError;  // radians
};

WalkAlignment alignWalk(uint32_t seed, bool knownHeading, double seconds) {
    static const walk_simulator::Mall mall;
    const walk_simulator::Walk walk = mall.walk(seed, seconds);
    const double cameraRotation = 1.2;
    const __ZLVPoint cameraShift(4.0, -3.0);
    std::mt19937 random(seed);
    std::normal_distribution<double> positionNoise(0.0, 2.0);
    std::normal_distribution<double> headingNoise(0.0, 0.1);
    __ZLVARCoordinator coordinator(arSection(), {}, __ZLVRandom(seed));
    const __ZLVPoint start = walk.positionAt(0.0);
    const auto camera = [&](double t) {
        return (walk.positionAt(t) - start).rotated(cameraRotation) + cameraShift;
    };

    const int steps = static_cast<int>(std::lround(seconds * 10.0));
    for (int i = 0; i <= steps; ++i) {
        const double t = i * 0.1;
        const __ZLVPoint c = camera(t);
        coordinator.addARPosition(c.getX(), c.getY(), ZLV::normalizeAngle(walk.bearingAt(t) + cameraRotation),
                                  kStart + t);
        const __ZLVPoint p = walk.positionAt(t);
        const double heading =
            knownHeading ? ZLV::normalizeAngle(walk.bearingAt(t) + headingNoise(random)) : ZLV::kUnsetReal;
        coordinator.addZelvorLocation(location(p.getX() + positionNoise(random),
                                               p.getY() + positionNoise(random), heading,
                                               knownHeading ? 1 : 0, walk.level),
                                      kStart + t);
        if (i % 5 == 0) {
            coordinator.processData();
        }
    }
    const double end = steps * 0.1;
    const __ZLVAffineTransform siteToCamera = coordinator.getTransform();
    return {std::abs(ZLV::angleDifference(siteToCamera.transformAngle(0.0), cameraRotation)),
            siteToCamera.apply(walk.positionAt(end)).distanceTo(camera(end)),
            coordinator.getCorrectedZelvorPosition().distanceTo(walk.positionAt(end)),
            std::abs(ZLV::angleDifference(coordinator.getCorrectedZelvorHeading(), walk.bearingAt(end)))};
}

TEST(ARCoordinatorTest, CameraPosesOfAWalkRotatedAndShiftedAgainstThePositionsAreAligned) {
    struct Case {
        uint32_t seed;
        bool knownHeading;
        double offsetTolerance;
    };
    // The error at the walk's end is mostly the lever arm of what is left of the scale and rotation
    // error (under 1 % and 3 degrees) over the walk's extent, so it moves with the walk: over twelve
    // walks ended at five times each, 19 of the 60 ends on the earlier grid-like corridor graph and 38
    // on the centre-line one (whose walks reach farther) lie beyond 0.5 m, 5 and 9 beyond 0.75 m.
    // A fault (a wrong rotation, a filter that does not settle) is off by metres.
    // Without a heading the cloud starts with rotations over the whole circle, so fewer particles lie
    // near the right one and the estimate settles more slowly.
    const Case cases[] = {
        {1, true, 0.75}, {2, true, 0.75}, {3, true, 0.75}, {1, false, 1.5}, {2, false, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "walk " << c.seed << (c.knownHeading ? ", heading" : ", no heading"));
        // 5 s until the filter starts, then a minute and a half.
        const WalkAlignment a = alignWalk(c.seed, c.knownHeading, 95.0);
        EXPECT_LT(a.rotationError, ZLV::toRadians(5.0));
        EXPECT_LT(a.headingError, ZLV::toRadians(5.0));
        EXPECT_LT(a.offsetError, c.offsetTolerance);
        EXPECT_LT(a.positionError, c.offsetTolerance);
    }
}

// An L-shaped dead-end corridor, 3 m wide, cut out of solid space: 0 <= y <= 6 up its stem (x = 0) and
// 0 <= x <= 4 along its foot (y = 6). The user walks the L to its end and back, 1 m/s; the calculated
// locations only say "somewhere near (1, 4)", so they cannot tell which way the camera plane is turned.
// Only the walls can: a hypothesis that turns the L walks through them.
TEST(ARCoordinatorTest, StepsThroughWallsArePenalisedSoTheWallsFindTheRotation) {
    const __ZLVMultiPolygon solid{
        __ZLVPolygon({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}},
                     {{{-1.5, -1.5}, {1.5, -1.5}, {1.5, 4.5}, {5.5, 4.5}, {5.5, 7.5}, {-1.5, 7.5}}})};
    const __ZLVARCoordinator::BspTrees trees{{kLevel, std::make_shared<__ZLVBspTree>(solid, AsGiven)}};
    const double cameraRotation = 2.0;
    for (const bool withWalls : {true, false}) {
        for (const uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << (withWalls ? "walls" : "no walls") << ", seed " << seed);
            __ZLVARCoordinator coordinator(arSection(), withWalls ? trees : __ZLVARCoordinator::BspTrees{},
                                           __ZLVRandom(seed));
            std::mt19937 random(seed);
            std::normal_distribution<double> noise(0.0, 1.0);
            __ZLVPoint site;
            for (int i = 0; i <= 650; ++i) {
                const double t = i * 0.1;
                const double phase = std::fmod(t, 20.0);
                const double along = phase < 10.0 ? phase : 20.0 - phase;
                site = along < 6.0 ? __ZLVPoint(0.0, along) : __ZLVPoint(along - 6.0, 6.0);
                const double bearing = (along < 6.0 ? ZLV::kPi / 2 : 0.0) + (phase < 10.0 ? 0.0 : ZLV::kPi);
                const __ZLVPoint camera = site.rotated(cameraRotation) + __ZLVPoint(-2.0, 5.0);
                coordinator.addARPosition(camera.getX(), camera.getY(),
                                          ZLV::normalizeAngle(bearing + cameraRotation), kStart + t);
                coordinator.addZelvorLocation(location(1.0 + noise(random), 4.0 + noise(random)), kStart + t);
                if (i % 5 == 0) {
                    coordinator.processData();
                }
            }
            if (withWalls) {
                EXPECT_LT(std::abs(ZLV::angleDifference(coordinator.getTransform().transformAngle(0.0),
                                                        cameraRotation)),
                          ZLV::toRadians(10.0));
                EXPECT_LT(coordinator.getHeadingSpread(), 0.3);
                EXPECT_LT(coordinator.getCorrectedZelvorPosition().distanceTo(site), 0.5);
            } else {
                EXPECT_GT(coordinator.getHeadingSpread(), 1.2);
            }
        }
    }
}

} // namespace
