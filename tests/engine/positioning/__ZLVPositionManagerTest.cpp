// The position manager with real suppliers, configuration, app-state, obstacle and graph managers over
// the sample mall, on a manual clock: life cycle, inputs, service states and publishing.
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/positioning/__ZLVPositionManagerDebugListener.h"

#include "ar/engine/__ZLVARController.h"
#include "ar/engine/__ZLVARCoordinator.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/positioning/__ZLVFusionPosition.h"
#include "engine/positioning/__ZLVInternalCalculatedLocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/input/__ZLVRawBeaconData.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/routing/__ZLVGraphManager.h"
#include "engine/routing/__ZLVObstacleManager.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVNativeAppState.h"
#include "support/BeaconFixtures.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/PositionWalkRun.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"
#include "tools/walk-simulator/PacedClock.h"
#include "tools/walk-simulator/SampleMall.h"
#include "tools/walk-simulator/WalkSimulator.h"

namespace {

// Lowers the logging threshold for the lifetime of one test, so that LogCapture also sees the
// low-level lines. The threshold is static and shared by the whole process; the destructor sets
// the default level, not the one in force before.
struct PositionManagerVerboseLogging {
    PositionManagerVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~PositionManagerVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// Every notification in arrival order: "location", "level <index>", "fading", "lost", "service <n>".
class RecordingPositionListener : public __ZLVPositionManagerListener {
public:
    void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) override {
        // One lock covers both vectors, so the nth "location" event always belongs to the nth
        // stored location.
        std::lock_guard lock(_mutex);
        _events.push_back("location");
        _locations.push_back(location);
    }
    void onPositionManagerPositioningServiceStateChanged(__ZLVPositioningServiceState state) override {
        record("service " + std::to_string(static_cast<int>(state)));
    }
    void onPositionManagerDetectedPositionLevelChange(std::shared_ptr<__ZLVLevel> level) override {
        // A null level is recorded with the unset index instead of being dereferenced, so such a
        // report shows up in the event list.
        record("level " + std::to_string(level ? level->getIndex() : ZLV::kUnset));
    }
    void onPositionManagerPositionIsFading() override { record("fading"); }
    void onPositionManagerPositionIsLost() override { record("lost"); }

    // Returns a copy made under the lock, because the listener queue may append while the test
    // thread compares.
    std::vector<std::string> events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    std::vector<__ZLVCalculatedLocation> locations() const {
        std::lock_guard lock(_mutex);
        return _locations;
    }
    size_t count(const std::string& event) const {
        // Goes through events(), which takes the lock itself. Holding _mutex here as well would
        // deadlock, since std::mutex isn't recursive.
        const auto all = events();
        return static_cast<size_t>(std::count(all.begin(), all.end(), event));
    }

private:
    void record(const std::string& event) {
        std::lock_guard lock(_mutex);
        _events.push_back(event);
    }
    mutable std::mutex _mutex;
    std::vector<std::string> _events;
    std::vector<__ZLVCalculatedLocation> _locations;
};

class PositionManagerTest : public ::testing::Test {
protected:
    // The site goes into the site manager before the position manager is built on it, and the
    // listener is attached on a queue of its own, which settle() drains separately.
    PositionManagerTest() {
        // The mall's site, with its building and levels, its outline spanning the mapped beacons.
        walk_simulator::addSampleMallSite(*siteBuildingManager, beacons);

        manager = std::make_shared<__ZLVPositionManager>(locationSupplier, sensorSupplier,
                                                         siteBuildingManager, configurationManager,
                                                         appStateManager, obstacleManager, graphManager);
        manager->addListener(listener, listenerQueue);
    }

    // Stops in the direction the work flows: first the manager, then its queue, whose jobs post
    // notifications, and last the queue that receives them. The members are destroyed after this,
    // in reverse order of declaration.
    ~PositionManagerTest() override {
        manager->stop();
        manager->stopQueue();
        listenerQueue->stop();
    }

    // Overrides of the position-manager section, in force before the manager starts or through its
    // configuration notification afterwards.
    void configure(const std::string& key, bool value) {
        // Each call hands over a fresh runtime configuration that holds just this one key. A
        // failing ASSERT leaves this helper and not the calling test, though the test is still
        // marked as failed.
        auto runtime = std::make_shared<__ZLVConfiguration>(true);
        ASSERT_TRUE(runtime->getPositionManagerConfiguration()->setBoolean(key, value, false)) << key;
        configurationManager->updateRuntimeConfiguration(runtime);
    }
    // A public item, as an application sets it.
    void configure(const std::string& key, double value) {
        // Callers must pass a floating-point literal such as 90.0: a plain integer converts
        // equally well to bool and to double, and the call would be ambiguous. The last argument
        // of setFloat is true here, where the bool overload passes false.
        auto runtime = std::make_shared<__ZLVConfiguration>(true);
        ASSERT_TRUE(runtime->getPositionManagerConfiguration()->setFloat(key, value, true)) << key;
        configurationManager->updateRuntimeConfiguration(runtime);
    }

    void foreground() {
        appStateManager->onAppStateChanged(__ZLVNativeAppState::DidBecomeActive);
        ASSERT_EQ(appStateManager->getAppState(), __ZLVAppState::Foreground);
    }

    // Runs every job posted to the manager so far (a tick that fell due runs first), then every
    // notification posted to the listener.
    void settle() {
        // An empty synchronous job returns after everything queued before it. The manager's queue
        // has to be drained first because its jobs post to the listener queue; the other way
        // round, fresh notifications could be missed.
        manager->getQueue()->dispatchSync([] {});
        listenerQueue->dispatchSync([] {});
    }

    // Moves the clocks in whole seconds, letting the tick of each second run.
    void advanceSeconds(int seconds) {
        // Steps one second at a time, in microseconds, instead of making one jump, so that each
        // tick sees its own time and limits measured in seconds are crossed one by one.
        for (int second = 0; second < seconds; ++second) {
            clock.advance(1'000'000);
            settle();
        }
    }

    // The reading takes the beacon's mapped location and the manual clock's current time. Tests
    // lower the signal strength when they need a beacon that seems far away.
    __ZLVBeaconData readingOf(const sample_mall::Beacon& beacon, int32_t rssi = -60) const {
        const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, beacon.major, beacon.minor, beacon.uuid,
                                     rssi, {}, __ZLVTime::now());
        return __ZLVBeaconData(raw, beacon.location, true, {});
    }

    // The level must have at least one mapped beacon, since the search result is dereferenced
    // directly. The reference points into the fixture's own vector and lasts as long as the
    // fixture.
    const sample_mall::Beacon& beaconOnLevel(int32_t level) const {
        return *std::find_if(beacons.begin(), beacons.end(), [level](const auto& beacon) {
            return beacon.location.getLevelIndex() == level;
        });
    }

    // A device at rest: gravity alone on one axis and no rotation. Without a gyroscope the pointer
    // is null, which differs from a zero vector: a zero is a measured value, a null a missing
    // sensor.
    static __ZLVInertialData inertialSample(__ZLVTime::TimePoint timestamp, bool gyroscope = true) {
        return __ZLVInertialData(0, std::make_shared<const __ZLVVector3D>(0.0, 0.0, 9.80665), nullptr,
                                 gyroscope ? std::make_shared<const __ZLVVector3D>(0.0, 0.0, 0.0) : nullptr,
                                 nullptr, timestamp);
    }

    // Declaration order matters from here on. Members are built top to bottom and later ones take
    // earlier ones as arguments, so the storage comes before the managers that use it. The
    // watchdog is first, so it also covers construction and, being destroyed last, a teardown that
    // hangs.
    TestWatchdog watchdog{std::chrono::seconds(60)};
    ManualClock clock;
    LogCapture log;
    PositionManagerVerboseLogging verbose;
    TempFolder folder;
    const std::vector<sample_mall::Beacon> beacons = sample_mall::beacons();
    std::shared_ptr<__ZLVDataStorage> storage = beacon_fixtures::openStorage(folder.file("cache.db"));
    std::shared_ptr<FakeSiteBuildingManager> siteBuildingManager =
        std::make_shared<FakeSiteBuildingManager>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager =
        std::make_shared<__ZLVConfigurationManager>(storage, siteBuildingManager, "");
    std::shared_ptr<__ZLVAppStateManager> appStateManager =
        std::make_shared<__ZLVAppStateManager>(configurationManager);
    std::shared_ptr<__ZLVObstacleManager> obstacleManager =
        std::make_shared<__ZLVObstacleManager>(storage, std::weak_ptr<__ZLVDataManager>());
    std::shared_ptr<__ZLVGraphManager> graphManager =
        std::make_shared<__ZLVGraphManager>(storage, std::weak_ptr<__ZLVDataManager>());
    std::shared_ptr<__ZLVLocationDataSupplier> locationSupplier =
        std::make_shared<__ZLVLocationDataSupplier>(configurationManager, siteBuildingManager, nullptr);
    std::shared_ptr<__ZLVSensorDataSupplier> sensorSupplier = std::make_shared<__ZLVSensorDataSupplier>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("PositionManagerTestListenerQueue");
    std::shared_ptr<RecordingPositionListener> listener = std::make_shared<RecordingPositionListener>();
    // Declared last and filled in the constructor body, once the site exists. It is therefore the
    // first member to be released.
    std::shared_ptr<__ZLVPositionManager> manager;
};

TEST_F(PositionManagerTest, WithFusionOffABuildingSwitchThenRawPositionsPublishIndoorActiveLocations) {
    configure("isFusionEnabled", false);
    foreground();
    manager->start();
    // The second start must change nothing but leave one log line.
    manager->start();
    EXPECT_EQ(log.count("PositionManager already started, won't start again"), 1u);
    advanceSeconds(6); // past the indoor/outdoor warm-up

    const auto& beacon = beaconOnLevel(1);
    locationSupplier->advertiseBeaconData(readingOf(beacon));
    settle();
    EXPECT_TRUE(listener->events().empty()) << "a reading alone publishes nothing";

    // One millisecond, so that the positions are later than the reset caused by the building
    // switch; a position from before that reset would be dropped.
    clock.advance(1000);
    manager->onRawPositionEngineCalculatedPosition(
        __ZLVRawPosition(__ZLVRawPosition::kBeaconType, 1, __ZLVTime::now(), 2.0, 3.0, 4.0));
    manager->onRawPositionEngineCalculatedPosition(
        __ZLVRawPosition(__ZLVRawPosition::kBeaconType, 1, __ZLVTime::now(), 2.5, 3.0, 4.0));
    settle();

    // The level is reported once, ahead of the first location on it. The second position is on the
    // same level and brings just a location.
    EXPECT_EQ(listener->events(), (std::vector<std::string>{"level 1", "location", "location"}));
    const auto locations = listener->locations();
    ASSERT_EQ(locations.size(), 2u);
    for (const auto& location : locations) {
        EXPECT_EQ(location.getType(), __ZLVCalculatedLocationType::Indoor);
        EXPECT_EQ(location.getState(), __ZLVCalculatedLocationState::Active);
        EXPECT_EQ(location.getBuildingId(), sample_mall::kBuildingId);
        EXPECT_EQ(location.getSiteId(), sample_mall::kSiteId);
        EXPECT_EQ(location.getLevelIndex(), 1);
        // The accuracy is the last argument of the raw position. With fusion off it goes out
        // unchanged.
        EXPECT_DOUBLE_EQ(location.getAccuracy(), 4.0);
    }
    const auto current = manager->getCurrentCalculatedLocation();
    EXPECT_EQ(current.getType(), __ZLVCalculatedLocationType::Indoor);
    ASSERT_NE(current.getLevel(), nullptr);
    EXPECT_EQ(current.getLevel()->getIndex(), 1);
    ASSERT_NE(current.getBuilding(), nullptr);
    EXPECT_EQ(manager->getLastValidCalculatedLocation().getLevelIndex(), 1);

    // A position on another level reports the level first.
    clock.advance(1000);
    // Same coordinates as before with another level index, so the level report can come from
    // nothing else.
    manager->onRawPositionEngineCalculatedPosition(
        __ZLVRawPosition(__ZLVRawPosition::kBeaconType, 2, __ZLVTime::now(), 2.5, 3.0, 4.0));
    settle();
    EXPECT_EQ(listener->events(),
              (std::vector<std::string>{"level 1", "location", "location", "level 2", "location"}));

    const size_t before = listener->events().size();
    manager->stop();
    settle();
    EXPECT_EQ(listener->events().size(), before) << "stop advertises nothing";
    const auto stopped = manager->getCurrentCalculatedLocation();
    EXPECT_FALSE(stopped.isGeoValid());
    EXPECT_EQ(stopped.getType(), __ZLVCalculatedLocationType::Unknown);
    EXPECT_EQ(stopped.getState(), __ZLVCalculatedLocationState::Unknown);
    // Stopping clears the last valid location as well as the current one, so no old position is
    // handed out after a restart.
    EXPECT_EQ(manager->getLastValidCalculatedLocation().getLevelIndex(), ZLV::kUnset);

    // Stopped: inputs are ignored.
    locationSupplier->advertiseBeaconData(readingOf(beacon));
    manager->onRawPositionEngineCalculatedPosition(
        __ZLVRawPosition(__ZLVRawPosition::kBeaconType, 1, __ZLVTime::now(), 2.0, 3.0, 4.0));
    settle();
    EXPECT_EQ(listener->events().size(), before);
}

TEST_F(PositionManagerTest, RawPositionsFromBeforeTheLastEngineResetAreDroppedSilently) {
    configure("isFusionEnabled", false);
    foreground();
    manager->start();
    advanceSeconds(6);
    // Taken before the clock moves, so it is one millisecond older than the reset that the reading
    // triggers.
    const auto stale = __ZLVTime::now();
    clock.advance(1000);
    // The building switch resets the raw engine.
    locationSupplier->advertiseBeaconData(readingOf(beaconOnLevel(1)));
    // Apart from its time this is the same position that the test above sees published, so the
    // silence can only be due to the timestamp.
    manager->onRawPositionEngineCalculatedPosition(
        __ZLVRawPosition(__ZLVRawPosition::kBeaconType, 1, stale, 2.0, 3.0, 4.0));
    settle();
    EXPECT_TRUE(listener->events().empty());
}

TEST_F(PositionManagerTest, InertialSamplesFollowTheRateCheck) {
    // Sample times come from the table and not from the clock, which stands still here; the rate
    // check works on the times the samples carry.
    manager->start();
    const auto start = __ZLVTime::now();
    struct Case {
        int64_t offsetMilliseconds; // from `start`
        bool dropped;
        bool slower;
    };
    // Period 0.02 s: faster than 14 ms is dropped, slower than 30 ms is logged; a time earlier than the
    // last accepted one (a clock set back) starts over from it.
    const Case cases[] = {{0, false, true},   {10, true, false},  {40, false, true},
                          {60, false, false}, {30, false, false}, {50, false, false}};
    // The first sample has no predecessor and counts as slow. The one at 10 ms is dropped and
    // doesn't become the reference, so 40 ms is measured from 0 and is slow; measured from 10 ms
    // it would be exactly 30 ms and pass. 30 ms lies before 60 ms and becomes the new reference
    // without a message, and 50 ms is then a normal 20 ms later.
    for (const Case& c : cases) {
        // Clears the capture for each case, or a message from an earlier sample would satisfy a
        // later check.
        log.clear();
        sensorSupplier->advertiseInertialData(
            inertialSample(start + std::chrono::milliseconds(c.offsetMilliseconds)));
        settle();
        SCOPED_TRACE(c.offsetMilliseconds);
        EXPECT_EQ(log.contains("Sensor rate is faster than expected, ignoring sensor data"), c.dropped);
        EXPECT_EQ(log.contains("Sensor rate is slower than expected, positioning might not work properly"),
                  c.slower);
    }
}

TEST_F(PositionManagerTest, AMissingGyroscopeSwitchesFusionOffOnce) {
    manager->start();
    // The test proves nothing unless fusion is on beforehand, so this precondition stops it at
    // once.
    ASSERT_TRUE(configurationManager->getGlobalConfiguration()->getPositionManagerConfiguration()->getBoolean(
        std::string("isFusionEnabled")));
    const auto start = __ZLVTime::now();
    // Samples come 20 ms apart, the expected period, so the rate check drops none of them. Five
    // samples without a gyroscope must still give one message.
    for (int sample = 0; sample < 5; ++sample) {
        sensorSupplier->advertiseInertialData(
            inertialSample(start + std::chrono::milliseconds(20 * sample), false));
    }
    settle();
    EXPECT_EQ(log.count("Critical sensors are missing, fusion will be disabled"), 1u);
    EXPECT_FALSE(
        configurationManager->getGlobalConfiguration()->getPositionManagerConfiguration()->getBoolean(
            std::string("isFusionEnabled")));
}

TEST_F(PositionManagerTest, ACompassHeadingReachesTheOutdoorLocation) {
    manager->start();
    advanceSeconds(6);
    // The compass value alone publishes nothing. It waits until a motion sample picks it up, and
    // it reaches the application with the next fix.
    sensorSupplier->advertiseCompassOrientation(4.0);
    // A motion sample takes the compass heading, then a fix is published with it.
    const auto sampleAndFix = [&] {
        // 20 ms is the expected sample period, so the rate check lets the sample through.
        clock.advance(20'000);
        sensorSupplier->advertiseInertialData(inertialSample(__ZLVTime::now()));
        settle();
        locationSupplier->advertiseGpsLocation(__ZLVGpsLocation(__ZLVTime::now(), 30.29, 120.07, 8.0));
        settle();
    };
    sampleAndFix();

    const auto locations = listener->locations();
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_EQ(locations[0].getType(), __ZLVCalculatedLocationType::Outdoor);
    EXPECT_EQ(locations[0].getState(), __ZLVCalculatedLocationState::Active);
    // The published heading is wrapped: 4.0 rad is more than half a turn, so it comes out as 4.0 -
    // 6.283 = -2.283.
    EXPECT_NEAR(locations[0].getHeading(), 4.0 - 2 * std::numbers::pi, 1e-12);
    EXPECT_DOUBLE_EQ(locations[0].getAccuracy(), 8.0);

    // An invalid fix changes nothing.
    locationSupplier->advertiseGpsLocation(__ZLVGpsLocation(__ZLVTime::now(), 30.29, 181.0, 8.0));
    settle();
    EXPECT_TRUE(log.contains("Received GPS location is not valid, will ignore"));
    EXPECT_EQ(listener->locations().size(), 1u);

    // The map's heading offset, in degrees, turns the next heading by a quarter turn.
    configure("headingOffset", 90.0);
    // Lets the manager handle the configuration change on its own queue before the next sample
    // arrives.
    settle();
    sampleAndFix();
    const auto turned = listener->locations();
    ASSERT_EQ(turned.size(), 2u);
    // The offset is converted to radians and added before wrapping: 4.0 + 1.571 - 6.283 = -0.712.
    EXPECT_NEAR(turned[1].getHeading(), 4.0 + std::numbers::pi / 2 - 2 * std::numbers::pi, 1e-12);
}

// A level change restarts fusion when content asks for it: a fused position computed before the change
// belongs to the level left behind and is dropped.
TEST_F(PositionManagerTest, WhenConfiguredALevelChangeRestartsFusion) {
    configure("shouldResetFusionOnLevelChange", true);
    foreground();
    manager->start();
    advanceSeconds(6);
    locationSupplier->advertiseBeaconData(readingOf(beaconOnLevel(1)));
    settle();
    // The fused position takes its timestamp from the caller, unlike the raw one below. The whole
    // test turns on delivering a fused position that was computed earlier.
    const auto fused = [&](int32_t level, __ZLVTime::TimePoint timestamp) {
        manager->onFusionEngineCalculatedPosition(
            __ZLVFusionPosition(level, true, timestamp, 2.0, 3.0, 4.0, 0.5, 0.1));
        settle();
    };
    const auto raw = [&](int32_t level) {
        manager->onRawPositionEngineCalculatedPosition(
            __ZLVRawPosition(__ZLVRawPosition::kBeaconType, level, __ZLVTime::now(), 2.0, 3.0, 4.0));
        settle();
    };

    clock.advance(1000);
    // With fusion on a raw position isn't published itself, but it tells the manager the level.
    // The location event comes from the fused position that follows.
    raw(1);
    fused(1, __ZLVTime::now());
    EXPECT_EQ(listener->events(), (std::vector<std::string>{"level 1", "location"}));

    // One timestamp used twice: first after a raw position on the same level, where it is
    // accepted, then after the change to level 2, where it is refused.
    const auto beforeTheChange = __ZLVTime::now();
    clock.advance(1000);
    raw(1);
    fused(1, beforeTheChange);
    EXPECT_EQ(listener->count("location"), 2u) << "no level change, no restart";

    clock.advance(1000);
    raw(2);
    fused(1, beforeTheChange);
    EXPECT_EQ(listener->count("location"), 2u) << "older than the restart";
    // Carries the same clock time as the raw position that caused the restart and is still
    // accepted, so a fused position has to be older than the restart to be dropped.
    fused(2, __ZLVTime::now());
    EXPECT_EQ(listener->events(),
              (std::vector<std::string>{"level 1", "location", "location", "level 2", "location"}));
}

TEST_F(PositionManagerTest, SilentBeaconsFadeOnceLoseOnceAndFallBackToTheSatelliteLocation) {
    configure("isFusionEnabled", false);
    foreground();
    manager->start();
    advanceSeconds(6);
    locationSupplier->advertiseBeaconData(readingOf(beaconOnLevel(1)));
    locationSupplier->advertiseGpsLocation(__ZLVGpsLocation(__ZLVTime::now(), 30.29, 120.07, 8.0));
    settle();

    // The age is now exactly 5 s, and the limit must be exceeded. The next second makes it 6 s and
    // the position fades.
    advanceSeconds(5);
    EXPECT_EQ(listener->count("fading"), 0u) << "not yet older than 5 s";
    advanceSeconds(1);
    EXPECT_EQ(listener->count("fading"), 1u);
    // Brings the age to 30 s. "Lost" also needs more than its limit, so it comes at 31 s.
    advanceSeconds(24);
    EXPECT_EQ(listener->count("lost"), 0u);
    advanceSeconds(1);
    EXPECT_EQ(listener->count("lost"), 1u);
    // The fix has to stay younger than the satellite silence (120 s) for the fallback.
    locationSupplier->advertiseGpsLocation(__ZLVGpsLocation(__ZLVTime::now(), 30.29, 120.07, 8.0));
    // Brings the age to 59 s. Silence begins when it reaches 60 s, unlike the two limits above,
    // which have to be passed.
    advanceSeconds(28);
    EXPECT_FALSE(log.contains("Entered beacon silence"));
    // Emptied so that the line found after the next second must have been written in that second.
    log.clear();
    advanceSeconds(1);
    EXPECT_TRUE(log.contains("Entered beacon silence"));
    // Entering silence changes the source of the location but repeats neither notification.
    EXPECT_EQ(listener->count("fading"), 1u);
    EXPECT_EQ(listener->count("lost"), 1u);
    const auto current = manager->getCurrentCalculatedLocation();
    // The current location now comes from the satellite fix, although the raw engine never
    // delivered a position in this test.
    EXPECT_EQ(current.getType(), __ZLVCalculatedLocationType::Outdoor);
    EXPECT_EQ(current.getState(), __ZLVCalculatedLocationState::Active);
    EXPECT_NEAR(current.getLat(), 30.29, 1e-9);

    // The next reading ends the silence at once and clears the flags without a notification.
    log.clear();
    locationSupplier->advertiseBeaconData(readingOf(beaconOnLevel(1)));
    settle();
    EXPECT_TRUE(log.contains("Exited beacon silence"));
    EXPECT_EQ(listener->count("fading"), 1u);
    // Six seconds after the new reading its age passes 5 s again. The second notification shows
    // that the flag was cleared when the silence ended.
    advanceSeconds(6);
    EXPECT_EQ(listener->count("fading"), 2u) << "a new episode fades again";
}

TEST_F(PositionManagerTest, WithoutAnyReadingNothingFadesOrIsLost) {
    manager->start();
    // Goes past the 5, 30 and 60 second limits on the manual clock. Without a first reading there
    // is no age to measure, so none of them applies.
    advanceSeconds(70);
    EXPECT_TRUE(listener->events().empty());
}

TEST_F(PositionManagerTest, AServiceStateIsRelayedOnlyWhenItChanges) {
    manager->start();
    // All three states are queued before the single settle, so the test also shows that the repeat
    // is left out and that the other two keep their order.
    locationSupplier->advertiseServiceState(__ZLVPositioningServiceState::Available);
    locationSupplier->advertiseServiceState(__ZLVPositioningServiceState::Available);
    locationSupplier->advertiseServiceState(__ZLVPositioningServiceState::BluetoothOff);
    settle();
    EXPECT_EQ(listener->events(), (std::vector<std::string>{"service 6", "service 2"}));
    EXPECT_EQ(manager->getServiceState(), __ZLVPositioningServiceState::BluetoothOff);
}

TEST_F(PositionManagerTest, BackgroundDetachesTheSuppliersAndForegroundReattachesThem) {
    foreground();
    manager->start();
    // A received invalid reading leaves its line: it shows whether the manager still listens.
    const auto probe = [&] {
        // The reading has an unset location, so it is refused without switching buildings or
        // publishing anything. The log is cleared first; otherwise a line from an earlier probe
        // would pass for a fresh one.
        log.clear();
        __ZLVBeaconData invalid(__ZLVRawBeaconData(__ZLVBeaconSource::CoreLocation, 1, 1,
                                                   beacons.front().uuid, -60, {}, __ZLVTime::now()),
                                __ZLVLocation(), true, {});
        locationSupplier->advertiseBeaconData(invalid);
        settle();
        return log.contains("Beacon is invalid for positioning, will ignore");
    };
    // A baseline: without it, silence in the background could simply mean that the probe never
    // works.
    EXPECT_TRUE(probe());

    struct Case {
        bool backgroundPositioning;
        bool listensInBackground;
    };
    // The option is set while in the foreground and settled before the switch, so the manager
    // knows it when the app goes to the background. Each round returns to the foreground and must
    // find the suppliers attached again, whether or not they had been detached.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.backgroundPositioning);
        configure("isBackgroundPositioningEnabled", c.backgroundPositioning);
        settle();
        appStateManager->onAppStateChanged(__ZLVNativeAppState::DidEnterBackground);
        ASSERT_EQ(appStateManager->getAppState(), __ZLVAppState::Background);
        settle();
        EXPECT_EQ(probe(), c.listensInBackground);
        foreground();
        settle();
        EXPECT_TRUE(probe());
    }
}

TEST_F(PositionManagerTest, AnExternalLocationStopsTheManagerAndIsPublished) {
    manager->start();
    // Marked as indoor but without a building, which makes it invalid. It is refused for
    // publishing, yet feeding it already stops the manager.
    __ZLVCalculatedLocation invalid(
        __ZLVLocation(__ZLVGeoPoint(30.29, 120.07), 0, sample_mall::kSiteId, ZLV::kUnset),
        __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
        __ZLVCalculatedLocation::Accuracy(3.0), __ZLVCalculatedLocation::Heading(0.5),
        __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High);
    manager->feedExternalCalculatedLocation(invalid);
    settle();
    EXPECT_TRUE(log.contains("Calculated invalid indoor location"));
    EXPECT_TRUE(listener->events().empty());

    __ZLVCalculatedLocation valid(
        __ZLVLocation(__ZLVGeoPoint(30.29, 120.07), 2, sample_mall::kSiteId, sample_mall::kBuildingId),
        __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
        __ZLVCalculatedLocation::Accuracy(3.0), __ZLVCalculatedLocation::Heading(0.5),
        __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High);
    manager->feedExternalCalculatedLocation(valid);
    settle();
    // An external location follows the same path as a computed one: the level is reported first,
    // then the location.
    EXPECT_EQ(listener->events(), (std::vector<std::string>{"level 2", "location"}));
    EXPECT_EQ(manager->getCurrentCalculatedLocation().getLevelIndex(), 2);

    // Stopped by the first external location: a reading no longer arrives.
    log.clear();
    locationSupplier->advertiseBeaconData(readingOf(beaconOnLevel(1)));
    settle();
    // A manager that was stopped but still registered would log this line for the reading. Its
    // absence means that the supplier no longer calls the manager at all.
    EXPECT_FALSE(log.contains("Call ignored")) << "not even registered any more";
    EXPECT_EQ(listener->events().size(), 2u);
}

TEST_F(PositionManagerTest, DuringTheWarmUpAFixIsNotPublished) {
    manager->start();
    // Still inside the warm-up after start; the later advance to 6 s goes past it.
    advanceSeconds(4);
    locationSupplier->advertiseGpsLocation(__ZLVGpsLocation(__ZLVTime::now(), 30.29, 120.07, 8.0));
    settle();
    EXPECT_TRUE(listener->events().empty());
    advanceSeconds(2);
    locationSupplier->advertiseGpsLocation(__ZLVGpsLocation(__ZLVTime::now(), 30.29, 120.07, 8.0));
    settle();
    // Exactly one: the fix from the warm-up was discarded and isn't made up for afterwards.
    EXPECT_EQ(listener->count("location"), 1u);
}

TEST_F(PositionManagerTest, OutdoorLocationsJoinTheOutdoorBuildingWhenOneIsSet) {
    auto runtime = std::make_shared<__ZLVConfiguration>(true);
    // The building has to be known to the site manager, which supplies the site that goes with it.
    // Unlike an ordinary fix, the location then carries a building, a site and level index 0,
    // while its type stays Outdoor.
    runtime->getPositionManagerConfiguration()->setInteger("outdoorBuildingInternalIdentifier",
                                                           sample_mall::kBuildingId, false);
    configurationManager->updateRuntimeConfiguration(runtime);
    manager->start();
    advanceSeconds(6);
    locationSupplier->advertiseGpsLocation(__ZLVGpsLocation(__ZLVTime::now(), 30.29, 120.07, 8.0));
    settle();
    const auto locations = listener->locations();
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_EQ(locations[0].getType(), __ZLVCalculatedLocationType::Outdoor);
    EXPECT_EQ(locations[0].getBuildingId(), sample_mall::kBuildingId);
    EXPECT_EQ(locations[0].getSiteId(), sample_mall::kSiteId);
    EXPECT_EQ(locations[0].getLevelIndex(), 0);
}

// Raw positions and chosen beacons reach only debug listeners, the raw position before its location.
class RecordingDebugListener : public __ZLVPositionManagerDebugListener {
public:
    // Records the state as a number with the raw location, so the event list shows what state the
    // location was in when it was passed on.
    void onPositionManagerCalculatedRawLocation(const __ZLVCalculatedLocation& location) override {
        std::lock_guard lock(_mutex);
        events.push_back("raw location " + std::to_string(static_cast<int>(location.getState())));
    }
    void onPositionManagerCalculatedRawPosition(const __ZLVRawPosition& position) override {
        std::lock_guard lock(_mutex);
        events.push_back("raw position " + std::to_string(position.getLevel()));
    }
    // Notes the size, so that an empty choice is recorded as "beacons 0" and can be told from no
    // call at all.
    void onPositionManagerChosenBeacons(const std::vector<__ZLVInternalBeaconData>& beacons) override {
        std::lock_guard lock(_mutex);
        events.push_back("beacons " + std::to_string(beacons.size()));
    }
    std::vector<std::string> recorded() const {
        std::lock_guard lock(_mutex);
        return events;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> events;
};

TEST_F(PositionManagerTest, RawPositionsAndChosenBeaconsReachOnlyDebugListeners) {
    auto debug = std::make_shared<RecordingDebugListener>();
    // Both listeners share one queue, so a single settle() waits for both and the order of the
    // debug events is the order in which the manager posted them.
    manager->addListener(debug, listenerQueue);
    configure("isFusionEnabled", true);
    foreground();
    manager->start();
    advanceSeconds(6);
    locationSupplier->advertiseBeaconData(readingOf(beaconOnLevel(1)));
    settle();
    clock.advance(1000);
    manager->onRawPositionEngineCalculatedPosition(
        __ZLVRawPosition(__ZLVRawPosition::kBeaconType, 1, __ZLVTime::now(), 2.0, 3.0, 4.0));
    // An empty choice must still be reported.
    manager->onRawPositionEngineChoseBeacons({});
    settle();
    // Fusion on: the raw position goes to the fusion engine, not to the plain listeners.
    EXPECT_EQ(listener->count("location"), 0u);
    EXPECT_EQ(debug->recorded(), (std::vector<std::string>{"raw position 1", "raw location 2", "beacons 0"}));
}

TEST_F(PositionManagerTest, InTransitionFixesNearTheSiteAreFedToFusionAsRawPositions) {
    foreground();
    manager->start();
    advanceSeconds(6);
    // A far beacon keeps the coverage low; a raw position makes the state Indoor.
    locationSupplier->advertiseBeaconData(readingOf(beaconOnLevel(1), -95));
    settle();
    clock.advance(1000);
    manager->onRawPositionEngineCalculatedPosition(
        __ZLVRawPosition(__ZLVRawPosition::kBeaconType, 1, __ZLVTime::now(), 2.0, 3.0, 4.0));
    settle();
    const char* const kFed = "Sending raw GPS position to fusion engine";
    struct Case {
        double latitude;
        double longitude;
        double accuracy;
        bool fed;
        bool tooFar;
    };
    // The first fix turns Indoor with low coverage into Transition.
    const Case cases[] = {{30.29, 120.07, 30.0, true, false},
                          {30.29, 120.07, 30.5, false, false},
                          {31.29, 121.07, 5.0, false, true}};
    // An accuracy of 30.0 is still accepted and 30.5 is not. The last fix is accurate enough but a
    // degree off in both directions, well over 100 km away, so its distance rules it out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accuracy);
        log.clear();
        locationSupplier->advertiseGpsLocation(
            __ZLVGpsLocation(__ZLVTime::now(), c.latitude, c.longitude, c.accuracy));
        settle();
        EXPECT_EQ(log.contains(kFed), c.fed);
        EXPECT_EQ(log.contains("Received GPS location is too far from the current site"), c.tooFar);
    }
    EXPECT_EQ(listener->count("location"), 0u) << "in Transition a fix is never published directly";
}

// End to end: a short seeded walk along a level's corridors, heard and felt as the simulator makes it,
// is published on the walk's level and near the walker, with fusion on and off. A check that the pipeline
// runs, not a tuning target: the bounds are several times the error a working pipeline shows.
TEST(PositionManagerWalkTest, AShortSimulatedWalkIsPositionedOnItsLevelNearTheWalker) {
    TestWatchdog watchdog{std::chrono::seconds(120)};
    const walk_simulator::Mall mall;
    const auto walk = mall.walk(3, 40.0, 1);
    for (const bool fusion : {true, false}) {
        SCOPED_TRACE(fusion ? "fusion on" : "fusion off");
        // Not the manual clock: the paced one keeps the engines' timer threads in step with the walk.
        walk_simulator::PacedClock clock;
        // A new folder for each run, so the second one doesn't start from a cache filled by the
        // first.
        TempFolder folder;
        const auto result = walk_simulator::runWalk(
            mall, walk, fusion, [&](int64_t microseconds) { clock.advance(microseconds); },
            folder.file("cache.db"));
        // Has to be an ASSERT: with nothing published, the share on the right level would hold as
        // 0 >= 0 and the error figures would have no data.
        ASSERT_GE(result.published(), 20u) << "about one position a second once the readings are in";
        EXPECT_GE(static_cast<double>(result.onWalkLevel), 0.9 * static_cast<double>(result.published()));
        // With fusion the positions depend on how far the fusion thread keeps up with the paced clock,
        // which a loaded machine slows: its accuracy is the benchmark's to report, not this test's.
        if (!fusion) {
            // The median describes the typical error and ignores a few outliers; the mean would
            // reveal a small number of very large ones.
            const auto figures = walk_simulator::errorFigures(result.horizontalErrors);
            EXPECT_LT(figures.median, 15.0);
            EXPECT_LT(figures.mean, 20.0);
        }
    }
}

// ---- Augmented-reality coupling ---------------------------------------------------------------------

// Stands in for the coordinator's estimate: records what it is fed and answers a corrected position,
// heading, spread and transform the test chooses (unset until chosen, as before the estimate exists).
class StandInARCoordinator : public __ZLVARCoordinator {
public:
    StandInARCoordinator(int32_t buildingId, __ZLVConfiguration::Section section, BspTrees trees)
        : __ZLVARCoordinator(std::move(section), std::move(trees)), buildingId(buildingId) {}

    void addZelvorLocation(const __ZLVInternalCalculatedLocation& location, double timestamp) override {
        // Point and time are added under one lock, so entries with the same index belong together.
        std::lock_guard lock(_mutex);
        _zelvorLocations.push_back(location.position.getPoint());
        _zelvorTimestamps.push_back(timestamp);
    }
    void addARPosition(double floorX, double floorY, double yaw, double timestamp) override {
        std::lock_guard lock(_mutex);
        // The order x, y, yaw, time is the one the pose test compares against.
        _arPositions.push_back({floorX, floorY, yaw, timestamp});
    }
    __ZLVPoint getCorrectedZelvorPosition() override {
        std::lock_guard lock(_mutex);
        return _corrected;
    }
    // Heading and spread have values from the start, while the point is unset until correctTo. The
    // manager must therefore judge by the point whether an estimate exists.
    double getCorrectedZelvorHeading() override { return 0.25; }
    double getHeadingSpread() override { return 0.05; }
    // Deliberately not the identity, which the manager reports when it has no coordinator, so the
    // transform tells the two situations apart.
    __ZLVAffineTransform getTransform() override { return __ZLVAffineTransform(3.0, 4.0, 0.5, 1.0); }

    // Called from the test thread while the manager may be reading the point on its own queue,
    // hence the lock.
    void correctTo(const __ZLVPoint& point) {
        std::lock_guard lock(_mutex);
        _corrected = point;
    }
    std::vector<__ZLVPoint> zelvorLocations() const {
        std::lock_guard lock(_mutex);
        return _zelvorLocations;
    }
    std::vector<std::vector<double>> arPositions() const {
        std::lock_guard lock(_mutex);
        return _arPositions;
    }

    const int32_t buildingId;

private:
    mutable std::mutex _mutex;
    __ZLVPoint _corrected{ZLV::kUnsetReal, ZLV::kUnsetReal};
    std::vector<__ZLVPoint> _zelvorLocations;
    std::vector<double> _zelvorTimestamps;
    std::vector<std::vector<double>> _arPositions;
};

// Slots 11 and 12.
class RecordingARDebugListener : public __ZLVPositionManagerDebugListener {
public:
    void onPositionManagerCalculatedARLocation(const __ZLVCalculatedLocation& location) override {
        // The two slots keep separate lists, so a test can compare the corrected location and the
        // fused one of the same publication by index.
        std::lock_guard lock(_mutex);
        _arLocations.push_back(location);
    }
    void onPositionManagerCalculatedFusionLocation(const __ZLVCalculatedLocation& location) override {
        std::lock_guard lock(_mutex);
        _fusionLocations.push_back(location);
    }
    std::vector<__ZLVCalculatedLocation> ar() const {
        std::lock_guard lock(_mutex);
        return _arLocations;
    }
    std::vector<__ZLVCalculatedLocation> fused() const {
        std::lock_guard lock(_mutex);
        return _fusionLocations;
    }

private:
    mutable std::mutex _mutex;
    std::vector<__ZLVCalculatedLocation> _arLocations;
    std::vector<__ZLVCalculatedLocation> _fusionLocations;
};

// The manager as the engine root wires it: a listener of a real AR controller on its own queue. Every
// coordinator it makes is a stand-in, kept here in making order.
class PositionManagerARTest : public PositionManagerTest {
protected:
    PositionManagerARTest() {
        manager->setArCoordinatorFactory([this](int32_t buildingId, __ZLVConfiguration::Section section,
                                                __ZLVARCoordinator::BspTrees trees) {
            auto made =
                std::make_shared<StandInARCoordinator>(buildingId, std::move(section), std::move(trees));
            std::lock_guard lock(coordinatorsMutex);
            coordinators.push_back(made);
            return made;
        });
        // AR callbacks run on the manager's own queue, so settle() covers them as well and they
        // can't overlap with its other jobs.
        arController->addListener(manager, manager->getQueue());
        manager->addListener(debugListener, listenerQueue);
    }
    // Runs before the base destructor, so the AR controller's queue is stopped before the manager
    // it feeds.
    ~PositionManagerARTest() override { arController->stopQueue(); }

    std::vector<std::shared_ptr<StandInARCoordinator>> made() {
        std::lock_guard lock(coordinatorsMutex);
        return coordinators;
    }

    // Indoors on level 1 of the mall with fusion off, so raw positions are published as they come.
    void indoors() {
        // Prepares the building through a reading but publishes nothing yet. A coordinator needs a
        // location with a building, so tests publish a raw position before they start a session.
        configure("isFusionEnabled", false);
        foreground();
        manager->start();
        advanceSeconds(6);
        locationSupplier->advertiseBeaconData(readingOf(beaconOnLevel(1)));
        settle();
    }
    void publishRawPosition(double x, double y) {
        // Gives each position a time of its own, later than the reset caused by the building
        // switch.
        clock.advance(1000);
        manager->onRawPositionEngineCalculatedPosition(
            __ZLVRawPosition(__ZLVRawPosition::kBeaconType, 1, __ZLVTime::now(), x, y, 4.0));
        settle();
    }
    void arSession(__ZLVARControllerState state) {
        arController->advertiseARControllerState(state);
        settle();
    }
    // The matrix is written row by row, with no rotation and the translation in the fourth column:
    // x, a camera height of 1.4 and z. For the floor point (1.5, -2.0) the z entry is 2.0.
    void pose(double floorX, double floorY, __ZLVARTrackingState state) {
        // Floor y is minus AR z.
        arController->advertiseARCameraTransform(
            __ZLVARCameraTransform(1, 0, 0, floorX, 0, 1, 0, 1.4, 0, 0, 1, -floorY, 0, 0, 0, 1),
            1700000000.25, state, __ZLVARTrackingStateReason::None);
        settle();
    }
    // Read from the site itself, so the checks convert about the same centre as the manager does.
    __ZLVGeoPoint siteCenter() const {
        return siteBuildingManager->getSite(sample_mall::kSiteId)->getCenter();
    }

    // Derived members are initialised after the base constructor has finished, so the manager
    // already exists here.
    std::shared_ptr<__ZLVARController> arController =
        std::make_shared<__ZLVARController>(nullptr, manager, nullptr);
    std::shared_ptr<RecordingARDebugListener> debugListener = std::make_shared<RecordingARDebugListener>();
    std::mutex coordinatorsMutex;
    std::vector<std::shared_ptr<StandInARCoordinator>> coordinators;
};

TEST_F(PositionManagerARTest, ACorrectedPointIsPublishedInsteadOfTheFusedOneOnceTheCoordinatorHasIt) {
    indoors();
    // Published before the session starts, to give the manager the building for which the
    // coordinator is made.
    publishRawPosition(2.0, 3.0);
    EXPECT_TRUE(manager->getArTransform().isIdentity()) << "no coordinator yet";
    arSession(__ZLVARControllerState::Started);
    const auto coordinators = made();
    ASSERT_EQ(coordinators.size(), 1u);
    EXPECT_EQ(coordinators[0]->buildingId, sample_mall::kBuildingId);
    EXPECT_FALSE(manager->getArTransform().isIdentity());

    // Before its estimate exists the fused location goes out as it is; both debug slots still fire.
    publishRawPosition(2.5, 3.0);
    auto published = listener->locations();
    ASSERT_EQ(published.size(), 2u);
    const auto fused = published.back();
    EXPECT_NEAR(__ZLVConversionHelper::toInternalCoordinates(fused.getGeoPoint(), siteCenter()).getX(), 2.5,
                1e-6);
    // One entry after two publications: the first went out without a coordinator and fired neither
    // debug slot.
    ASSERT_EQ(debugListener->fused().size(), 1u);
    EXPECT_EQ(debugListener->fused()[0], fused);
    ASSERT_EQ(debugListener->ar().size(), 1u);
    // The AR slot fires even without an estimate, with a location that has no valid point.
    EXPECT_FALSE(debugListener->ar()[0].isGeoValid());
    // The position published before the session isn't handed over afterwards; the coordinator
    // starts with the next one.
    ASSERT_EQ(coordinators[0]->zelvorLocations().size(), 1u);
    EXPECT_NEAR(coordinators[0]->zelvorLocations()[0].getX(), 2.5, 1e-6);
    EXPECT_NEAR(coordinators[0]->zelvorLocations()[0].getY(), 3.0, 1e-6);

    // With the estimate: the corrected point, heading and spread go out; the rest of the location stays.
    coordinators[0]->correctTo(__ZLVPoint(7.0, -1.0));
    publishRawPosition(3.0, 3.0);
    published = listener->locations();
    ASSERT_EQ(published.size(), 3u);
    const auto corrected = published.back();
    const __ZLVPoint planar =
        __ZLVConversionHelper::toInternalCoordinates(corrected.getGeoPoint(), siteCenter());
    EXPECT_NEAR(planar.getX(), 7.0, 1e-6);
    EXPECT_NEAR(planar.getY(), -1.0, 1e-6);
    // The coordinator answers in the engine's convention, counter-clockwise from east, and the
    // published heading is a compass one: pi / 2 - 0.25, about 1.321.
    EXPECT_NEAR(corrected.getHeading(), __ZLVConversionHelper::toExternalHeading(0.25), 1e-12);
    EXPECT_DOUBLE_EQ(corrected.getHeadingAccuracy(), 0.05);
    // The accuracy still comes from the raw position; the coordinator's spread replaces the
    // heading accuracy alone.
    EXPECT_DOUBLE_EQ(corrected.getAccuracy(), 4.0);
    EXPECT_EQ(corrected.getLevelIndex(), 1);
    EXPECT_EQ(corrected.getBuildingId(), sample_mall::kBuildingId);
    EXPECT_EQ(manager->getCurrentCalculatedLocation().getGeoPoint(), corrected.getGeoPoint());
    ASSERT_EQ(debugListener->ar().size(), 2u);
    EXPECT_EQ(debugListener->ar()[1].getGeoPoint(), corrected.getGeoPoint());
    ASSERT_EQ(debugListener->fused().size(), 2u);
    // The fused slot keeps reporting the uncorrected point, so both versions of the same moment
    // can be compared.
    EXPECT_NEAR(
        __ZLVConversionHelper::toInternalCoordinates(debugListener->fused()[1].getGeoPoint(), siteCenter())
            .getX(),
        3.0, 1e-6);

    // The session stopping drops the coordinator: the transform is the identity again.
    arSession(__ZLVARControllerState::Stopped);
    EXPECT_TRUE(manager->getArTransform().isIdentity());
    EXPECT_TRUE(log.contains("Destroying ARCoordinator"));
}

TEST_F(PositionManagerARTest, OnlyNormallyTrackedPosesReachTheCoordinatorAndOthersAreDroppedSilently) {
    indoors();
    publishRawPosition(2.0, 3.0);
    arSession(__ZLVARControllerState::Started);
    ASSERT_EQ(made().size(), 1u);
    log.clear();
    pose(1.0, 2.0, __ZLVARTrackingState::Limited);
    pose(1.0, 2.0, __ZLVARTrackingState::NotAvailable);
    EXPECT_TRUE(made()[0]->arPositions().empty());
    // With verbose logging on, an empty capture means that not even a low-level line was written.
    // Limited tracking can last for many frames, and a line for each would flood the log.
    EXPECT_TRUE(log.lines().empty());

    pose(1.5, -2.0, __ZLVARTrackingState::Normal);
    const auto fed = made()[0]->arPositions();
    ASSERT_EQ(fed.size(), 1u);
    // The same matrix that pose(1.5, -2.0) builds, needed here to work out the expected yaw.
    const __ZLVARCameraTransform sent(1, 0, 0, 1.5, 0, 1, 0, 1.4, 0, 0, 1, 2.0, 0, 0, 0, 1);
    // Compares doubles exactly. That holds because the values are passed on without arithmetic
    // that rounds, and the .25 in the timestamp is exactly representable.
    EXPECT_EQ(fed[0], (std::vector<double>{1.5, -2.0, sent.getPitchCompensatedYaw(), 1700000000.25}));
    EXPECT_TRUE(log.contains("Passing AR position update to ARCoordinator"));
}

TEST_F(PositionManagerARTest, AStartBeforeAnyLocationMakesNoCoordinatorAndPosesWarn) {
    // Nothing has been published, so the building is still unset and there is no coordinator to
    // make. The session start is refused with two messages, one for the reason and one for the
    // outcome.
    arSession(__ZLVARControllerState::Started);
    EXPECT_TRUE(made().empty());
    EXPECT_EQ(log.count("Cannot initialize ARCoordinator for invalid building"), 1u);
    EXPECT_EQ(log.count("Cannot initialize ARCoordinator for buildingId = -999999, won't start AR session"),
              1u);
    // Normal tracking gets the pose past the silent filter, so it reaches the check for a
    // coordinator and is reported.
    pose(1.0, 2.0, __ZLVARTrackingState::Normal);
    EXPECT_EQ(
        log.count("ARCoordinator is not initialized yet, possibly missed ARController started callback"), 1u);
    EXPECT_TRUE(manager->getArTransform().isIdentity());
}

TEST_F(PositionManagerARTest, APublishedLocationOnAnotherBuildingRecreatesTheCoordinatorFirst) {
    // Outdoor fixes are assigned to the configured outdoor building: two buildings of a second site.
    siteBuildingManager->addSite(2, {20, 21});
    const auto outdoorBuilding = [&](int32_t buildingId) {
        auto runtime = std::make_shared<__ZLVConfiguration>(true);
        runtime->getPositionManagerConfiguration()->setInteger("outdoorBuildingInternalIdentifier",
                                                               buildingId, false);
        // Changing this setting at run time decides the building of the next fix; the location
        // already published keeps its own.
        configurationManager->updateRuntimeConfiguration(runtime);
        settle();
    };
    outdoorBuilding(20);
    manager->start();
    advanceSeconds(6);
    locationSupplier->advertiseGpsLocation(__ZLVGpsLocation(__ZLVTime::now(), 30.29, 120.07, 8.0));
    settle();
    ASSERT_EQ(listener->locations().size(), 1u);
    ASSERT_EQ(listener->locations()[0].getBuildingId(), 20);
    // Starts after the first location, so this session makes its coordinator for building 20.
    arSession(__ZLVARControllerState::Started);

    outdoorBuilding(21);
    // About 11 m north of the first fix. The manager must notice the new building while publishing
    // and replace the coordinator before handing the location over.
    locationSupplier->advertiseGpsLocation(__ZLVGpsLocation(__ZLVTime::now(), 30.2901, 120.07, 8.0));
    settle();
    const auto coordinators = made();
    ASSERT_EQ(coordinators.size(), 2u);
    EXPECT_EQ(coordinators[0]->buildingId, 20);
    EXPECT_EQ(coordinators[1]->buildingId, 21);
    // The first location came before the session and the second belongs to building 21, so the
    // coordinator of building 20 receives neither.
    EXPECT_TRUE(coordinators[0]->zelvorLocations().empty()) << "the old building's coordinator is not fed";
    // The second site has no outline, so no centre to convert about: the new coordinator is not fed either.
    EXPECT_TRUE(log.contains("Conversion reference is not valid, won't feed location to AR"));
    EXPECT_FALSE(manager->getArTransform().isIdentity());
}

} // namespace
