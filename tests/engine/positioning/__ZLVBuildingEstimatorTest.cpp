// The building estimator on a manual clock: entries, switches decided by the signals of the last window,
// and exits two checks after the timeout, all measured on the monotonic clock.
#include "engine/positioning/__ZLVBuildingEstimator.h"

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/services/__ZLVGeofenceManagerConfiguration.h"
#include "support/BeaconFixtures.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct VerboseEstimatorLogging {
    VerboseEstimatorLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseEstimatorLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// A decoded reading of a mapped beacon of `building` (ZLV::kUnset: a beacon without building).
__ZLVBeaconData readingOf(int32_t building) {
    beacon_fixtures::MappedBeaconSpec spec;
    spec.building = building;
    const auto mapped = beacon_fixtures::mappedBeacon(spec);
    const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, spec.major, spec.minor, spec.uuid, -70, {},
                                 __ZLVTime::now());
    __ZLVLocation location = mapped->getLocation();
    location.setBuildingId(building);
    return __ZLVBeaconData(raw, location, true, {});
}

class BuildingEstimatorTest : public ::testing::Test {
protected:
    // Signals for each building in turn, `spacing` milliseconds apart.
    void signals(std::initializer_list<int32_t> buildings, int64_t spacing = 100) {
        for (const int32_t building : buildings) {
            clock.advanceMilliseconds(spacing);
            estimator.feedBeaconData(readingOf(building));
        }
    }

    ManualClock clock;
    LogCapture log;
    VerboseEstimatorLogging verbose;
    std::shared_ptr<__ZLVConfigurationSection> configuration =
        std::make_shared<__ZLVGeofenceManagerConfiguration>(true);
    __ZLVBuildingEstimator estimator{configuration};
};

TEST_F(BuildingEstimatorTest, TheFirstBuildingHeardIsEnteredAtOnce) {
    EXPECT_EQ(estimator.getCurrentBuilding(), ZLV::kUnset);
    signals({ZLV::kUnset});
    EXPECT_TRUE(log.contains("Beacon building is invalid, will ignore"));
    EXPECT_EQ(estimator.getCurrentBuilding(), ZLV::kUnset);

    signals({10});
    EXPECT_EQ(estimator.getCurrentBuilding(), 10);
    EXPECT_TRUE(log.contains("First building (10) entry "));
    EXPECT_TRUE(log.contains("[ℹ️info] Entering building (id: 10)"));
}

TEST_F(BuildingEstimatorTest, AnotherBuildingNeedsStrictlyMoreSignalsWithinTheWindow) {
    signals({1});
    log.clear();
    // Three and three within 10 s: a tie keeps building 1.
    signals({2, 1, 2, 1, 2});
    EXPECT_EQ(estimator.getCurrentBuilding(), 1);
    EXPECT_TRUE(log.contains("Scores tied at 3"));
    EXPECT_EQ(log.count("Will ignore enter event for building 2"), 3u);

    signals({2});
    EXPECT_EQ(estimator.getCurrentBuilding(), 2);
    EXPECT_TRUE(log.contains("Winner building: 2 "));
    EXPECT_TRUE(log.contains("Building changed from (1) to (2)"));
    EXPECT_TRUE(log.contains("Exiting building (id :1)"));
    EXPECT_TRUE(log.contains("Entering building (id: 2)"));
}

TEST_F(BuildingEstimatorTest, SignalsOlderThanTheWindowDoNotCount) {
    signals({1, 1, 1});
    // Eleven seconds later one signal of building 2 outweighs the three old ones of building 1.
    clock.advanceMilliseconds(11'000);
    signals({2});
    EXPECT_EQ(estimator.getCurrentBuilding(), 2);
    EXPECT_TRUE(log.contains("Number of events to remove from window: 3"));

    // While building 2's own signals keep coming the window is left alone until it holds 61.
    log.clear();
    for (int i = 0; i < 59; ++i) {
        signals({2}, 1000);
    }
    EXPECT_FALSE(log.contains("Number of events to remove from window"));
    signals({2}, 1000);
    EXPECT_TRUE(log.contains("Number of events to remove from window: 50"));
}

TEST_F(BuildingEstimatorTest, TheBuildingIsLeftAtTheSecondCheckAfterTheTimeout) {
    estimator.checkForExit(); // no building: nothing
    signals({10});
    clock.advanceMilliseconds(300'000);
    estimator.checkForExit(); // exactly 300 s: not yet above
    estimator.checkForExit();
    EXPECT_EQ(estimator.getCurrentBuilding(), 10);

    clock.advanceMilliseconds(1);
    estimator.checkForExit(); // marks the exit pending
    EXPECT_EQ(estimator.getCurrentBuilding(), 10);
    estimator.checkForExit();
    EXPECT_EQ(estimator.getCurrentBuilding(), ZLV::kUnset);
    EXPECT_TRUE(log.contains("Exiting building (id :10)"));
}

TEST_F(BuildingEstimatorTest, ASignalOfTheCurrentBuildingRenewsTheStayButLeavesAPendingExit) {
    signals({10});
    clock.advanceMilliseconds(301'000);
    estimator.checkForExit(); // pending
    signals({10});
    estimator.checkForExit();
    EXPECT_EQ(estimator.getCurrentBuilding(), 10);
    // After the next timeout the first check exits.
    clock.advanceMilliseconds(301'000);
    estimator.checkForExit();
    EXPECT_EQ(estimator.getCurrentBuilding(), ZLV::kUnset);
}

TEST_F(BuildingEstimatorTest, WallClockStepsNeitherEndAStayNorKeepOldSignals) {
    signals({1, 1, 1});
    clock.stepSystemClock(-3'600'000'000); // an hour back
    clock.advanceMilliseconds(11'000);
    signals({2});
    EXPECT_EQ(estimator.getCurrentBuilding(), 2);

    clock.stepSystemClock(7'200'000'000); // two hours forward
    estimator.checkForExit();
    estimator.checkForExit();
    EXPECT_EQ(estimator.getCurrentBuilding(), 2);
}

TEST_F(BuildingEstimatorTest, ResetAndConfiguration) {
    auto shortWindow = std::make_shared<__ZLVGeofenceManagerConfiguration>(true);
    ASSERT_TRUE(shortWindow->setFloat("geofenceWindowDurationInSeconds", 1.0, false));
    ASSERT_TRUE(shortWindow->setFloat("regionTimeoutInterval", 5.0, false));
    estimator.updateConfiguration(shortWindow);
    signals({1, 1, 1});
    clock.advanceMilliseconds(1500);
    signals({2});
    EXPECT_EQ(estimator.getCurrentBuilding(), 2);
    clock.advanceMilliseconds(5001);
    estimator.checkForExit();
    estimator.checkForExit();
    EXPECT_EQ(estimator.getCurrentBuilding(), ZLV::kUnset);

    signals({3});
    estimator.reset();
    EXPECT_EQ(estimator.getCurrentBuilding(), ZLV::kUnset);
    signals({4});
    EXPECT_EQ(estimator.getCurrentBuilding(), 4);

    // Without a section the catalogue's window and timeout apply.
    __ZLVBuildingEstimator bare(nullptr);
    bare.feedBeaconData(readingOf(7));
    clock.advanceMilliseconds(300'001);
    bare.checkForExit();
    bare.checkForExit();
    EXPECT_EQ(bare.getCurrentBuilding(), ZLV::kUnset);
}

} // namespace
