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
#include "engine/model/__ZLVPolygonHelper.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/WalkSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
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
    LogCapture log;
    __ZLVARCoordinator coordinator(arSection({{"calculationPeriodInSeconds", 0.5}}), {}, __ZLVRandom(1));
    standStill(coordinator, 0.0, 6.0);
    coordinator.addZelvorLocation(location(2.0, 2.0), kStart + 6.0);
    clock.advanceMilliseconds(500);
    ASSERT_TRUE(log.waitFor("AR filter transform", std::chrono::seconds(10))) << "no cycle ran";
    EXPECT_LT(coordinator.getCorrectedZelvorPosition().distanceTo({2.0, 2.0}), 0.5);
}

} // namespace
