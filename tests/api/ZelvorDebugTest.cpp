// The debug object on the virtual clock of a test-mode main loop: its senders feed a recording
// location supplier and the real public sensor supplier (down to an engine listener), its silence-time
// overrides go through the real configuration facade and engine manager, and the sample mall's beacons
// and geofences pick the paths they take.
#include "api/ZelvorDebug.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestModeMainLoop.h"
#include "api/ZLVConfiguration.h"
#include "api/ZLVDebugPositionSimulator.h"
#include "api/ZLVDeviceMotionDebug.h"
#include "api/ZLVPositionManagerConfiguration.h"
#include "api/ZelvorReleaseMode.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVCoreMotionWrapper.h"
#include "api/input/ZLVGpsLocationTrackingConfiguration.h"
#include "api/input/ZLVGpsRegionTrackingConfiguration.h"
#include "api/input/ZLVSensorDataSupplier.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/model/ZLVGeofence.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVMappedBeacon.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVSensorDataListener.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "platform/location/ZLVLocationManager.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/FixedConfigurationManager.h"
#include "support/LogCapture.h"
#include "support/RecordingLocationDataSupplier.h"
#include "support/SampleMallGeofences.h"
#include "support/TempFolder.h"
#include "tools/walk-simulator/SampleMall.h"

namespace {

// In microseconds this is 1.7e15, below 2^53, so a double still holds it exactly and the
// conversions in the tests lose nothing.
constexpr double kWallStart = 1'700'000'000.0; // the ManualClock's wall time at the start, seconds

// Records only the timestamps of the inertial readings, which is enough to check their rate and
// span. Barometer and compass callbacks are deliberately empty so that they don't affect the
// counts.
class InertialListener : public __ZLVSensorDataListener {
public:
    // Runs on the listener's own queue while the test reads from its thread, hence the lock.
    void onSensorDataSupplierReceivedInertialData(const __ZLVInertialData& data) override {
        std::lock_guard lock(mutex);
        times.push_back(data.getTimestamp().time_since_epoch().count());
    }
    void onSensorDataSupplierReceivedBarometerData(const __ZLVBarometerData&) override {}
    void onSensorDataSupplierReceivedCompassOrientation(double) override {}
    std::vector<int64_t> received() {
        std::lock_guard lock(mutex);
        return times;
    }

    // Handed to the engine together with the listener in SetUp. It is a member so that settle()
    // can put an empty synchronous job on it and so wait for readings already queued for delivery.
    const std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("ZelvorDebugTestInertial");
    std::mutex mutex;
    std::vector<int64_t> times; // microseconds since the epoch
};

// Turns each event into one line of text in a single list, so that a test can compare the kinds of
// event, their contents and their order across callbacks in one expectation.
class DebugListener : public ZLVZelvorDebugDelegate {
public:
    // The cast drops the decimals: an accuracy of 100.0 is recorded as "tracking 100".
    void debugCoreLocationDidStartGpsLocationTracking(double accuracy) override {
        entries.push_back("tracking " + std::to_string(static_cast<int>(accuracy)));
    }
    // Records just the number of regions, because an unordered set has no dependable order to
    // write identifiers in.
    void
    debugCoreLocationDidStartMonitoringGpsRegions(const std::unordered_set<ZLVRegion>& regions) override {
        entries.push_back("started " + std::to_string(regions.size()));
    }
    // Identifiers are joined in the order given, so one region gives "monitored zlv-geofence-a"
    // and an empty list gives "monitored" alone.
    void debugCoreLocationCurrentMonitoredGpsRegions(const std::vector<ZLVCircularRegion>& regions) override {
        std::string entry = "monitored";
        for (const auto& region : regions) {
            entry += " " + region.identifier;
        }
        entries.push_back(entry);
    }
    void debugCoreLocationDidEnterRegion(const ZLVRegion& region) override {
        entries.push_back("enter " + region.identifier());
    }
    // Called on the test's thread only: the loop runs the global queue's jobs there.
    std::vector<std::string> entries;
};

// The sample mall's first mapped beacon as the content reader makes it.
std::shared_ptr<ZLVMappedBeacon> sampleMallBeacon() {
    const nlohmann::json content = sample_mall::readContent("beacons.json");
    // The engine's constructor reads from a JsonDocument, so the feature picked with nlohmann is
    // written back to text and parsed again. The at(0) call throws if the mall has no beacons.
    const JsonDocument feature(content["features"].at(0).dump());
    return ZLVMappedBeacon::initWithCpp(std::make_shared<__ZLVMappedBeacon>(feature.root()));
}

// The sample mall's site with its buildings and levels linked, as the site-building manager links them.
std::shared_ptr<__ZLVSite> linkedSampleMallSite() {
    __ZLVJsonToSitesConverter sites;
    // EXPECT is used because ASSERT macros return without a value and can't be used in a function
    // that returns one. After a failed conversion the at(0) below throws if no site was read.
    EXPECT_TRUE(sites.convertJson(sample_mall::readText("sites.json"), ZLV::kUnset));
    const auto site = sites.getSites().at(0);
    for (const auto& building : site->getBuildings()) {
        building->setSite(site);
        for (const auto& level : building->getLevels()) {
            level->setBuilding(building);
        }
    }
    return site;
}

// The first geofence of the sample mall of `type`, its place linked to the mall's level objects.
std::shared_ptr<ZLVGeofence> sampleMallGeofence(int32_t type) {
    // Built on the first call and kept for the rest of the run, so geofences from different calls
    // refer to the same site, building and level objects.
    static const auto site = linkedSampleMallSite();
    sample_mall::Buildings buildings(site);
    // Site geofences are searched before global ones, and the first whose type matches wins.
    for (const auto& list : {sample_mall::siteGeofences(), sample_mall::globalGeofences()}) {
        for (const auto& record : list) {
            // The place is linked before the record is wrapped, so that the public geofence can
            // answer location() with the mall's level objects.
            record->populateLocation(buildings);
            const auto geofence = ZLVGeofence::initWithGeofence(record);
            if (geofence && geofence->type() == type) {
                return geofence;
            }
        }
    }
    // Marks the test as failed but carries on, so callers have to check for null before using the
    // result.
    ADD_FAILURE() << "the sample mall has no geofence of type " << type;
    return nullptr;
}

// Puts the debug object between a location supplier that records what it is sent and real
// configuration and sensor objects. Time moves only when a test advances the loop, so the expected
// send times can be exact.
class ZelvorDebugTest : public TestModeMainLoop {
protected:
    // The base's SetUp comes first here and its TearDown comes last, so the main loop is there for
    // everything done in between.
    void SetUp() override {
        TestModeMainLoop::SetUp();
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("zelvor-debug-test-key-of-32-byte", 32));
        ASSERT_TRUE(storage->isInitialized());
        // The manager was constructed along with the members, before the storage was opened, so
        // whatever it may have cached by then is dropped.
        engineConfiguration->resetCache();
        // The sensor supplier gets its start timestamp once the engine has a listener. The
        // non-zero check below confirms that it is running before a test sends motion through it.
        sensorEngine->addListener(inertial, inertial->queue);
        settle();
        ASSERT_NE(sensorSupplier->startTimestamp(), 0.0);
        // Created last because it reads the default GPS silence time while being constructed.
        // Nothing has been stored at this point, so that default is the built-in one.
        debug = ZelvorDebug::initWithLocationDataSupplier(locationSupplier, sensorSupplier, coordinator,
                                                          configuration, simulator);
    }
    // Senders are stopped first, while the loop and the suppliers still work. The listener is then
    // removed and its queue drained, and only after that is the configuration queue stopped.
    void TearDown() override {
        debug->stopAllSimulations();
        sensorEngine->removeListener(inertial);
        settle();
        engineConfiguration->stopQueue();
        TestModeMainLoop::TearDown();
    }
    // Drains in the direction the data flows: the main loop where the senders run, then the global
    // queue, then the listener's queue where motion is recorded. Another order could leave
    // readings in a later stage. The virtual time isn't advanced.
    void settle() {
        loop->runUntilIdle();
        ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
        ASSERT_TRUE(inertial->queue->dispatchSync([] {}));
    }
    // What the stored global configuration (the backend's) says: position-manager items.
    void storeBackendPositionManager(const std::string& items) {
        // `items` must be a complete JSON object, because it is spliced in as the value of
        // positionManagerConfiguration. The UUID list holds the sample beacon's UUID, and this is
        // what makes that beacon a known one in the beacon tests.
        const JsonDocument document(R"({"positionManagerConfiguration":)" + items +
                                    R"(, "sdkConfiguration": {"uuidList": [")" +
                                    sampleMallBeacon()->uuidString() + R"("]}})");
        storage->setGlobalConfiguration(
            std::make_shared<__ZLVConfiguration>(document.root(), ZLV::kUnset, ZLV::kUnset));
        // Without this the manager could go on answering from the configuration it read earlier.
        engineConfiguration->resetCache();
    }
    // Reads through the public facade, so the answer includes runtime overrides: 2.0 while a
    // simulation overrides it and the stored or built-in value otherwise. The values used in the
    // tests are exact in a float, which allows comparison with EXPECT_EQ.
    float gpsSilence() const {
        return configuration->globalConfiguration()
            ->positionManagerConfiguration()
            ->gpsSilenceTimeInSeconds();
    }
    float beaconSilence() const {
        return configuration->globalConfiguration()
            ->positionManagerConfiguration()
            ->beaconSilenceTimeInSeconds();
    }
    // Times are given relative to the fixture's origin, which is in microseconds while the
    // recorded calls are in seconds. A call made 3 s after the origin comes out as 3.
    std::vector<double> secondsOf(const std::string& kind) const {
        std::vector<double> seconds;
        for (const auto& call : locationSupplier->calls(kind)) {
            seconds.push_back(call.seconds - static_cast<double>(origin) / 1e6);
        }
        return seconds;
    }

    TempFolder folder;
    // Only constructed here; SetUp opens it with a file in `folder`. The managers below already
    // hold the pointer, so it must be this same object that is opened.
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> engineConfiguration =
        std::make_shared<__ZLVConfigurationManager>(storage, std::make_shared<FakeSiteBuildingManager>(), "");
    std::shared_ptr<ZLVConfigurationManager> configuration =
        ZLVConfigurationManager::initWithCpp(engineConfiguration);
    std::shared_ptr<RecordingLocationDataSupplier> locationSupplier =
        std::make_shared<RecordingLocationDataSupplier>();
    std::shared_ptr<__ZLVSensorDataSupplier> sensorEngine = std::make_shared<__ZLVSensorDataSupplier>();
    // The motion wrapper gets a fixed configuration manager of its own, so what a test stores or
    // overrides through `configuration` doesn't reach it.
    std::shared_ptr<ZLVSensorDataSupplier> sensorSupplier =
        ZLVSensorDataSupplier::initWithMultiplatformSupplier(
            sensorEngine,
            ZLVCoreMotionWrapper::initWithConfigurationManager(std::make_shared<FixedConfigurationManager>()),
            nullptr);
    std::shared_ptr<InertialListener> inertial = std::make_shared<InertialListener>();
    std::shared_ptr<ZLVCoreLocationCoordinator> coordinator =
        ZLVCoreLocationCoordinator::initWithAppStateManager(nullptr);
    // Given no position manager; its level, coordinate and timer are what the geofence test
    // inspects.
    std::shared_ptr<ZLVDebugPositionSimulator> simulator =
        ZLVDebugPositionSimulator::initPositionManager(nullptr, configuration);
    std::shared_ptr<ZelvorDebug> debug;
};

// A 10 s simulation must give 11 fixes, at 0 to 10 s, and motion up to 12 s. It also shows that
// the silence time goes from the stored 9.5 to 2.0 at the start and returns only on an explicit
// stop.
TEST_F(ZelvorDebugTest, AnOutsideSimulationSendsFixesEachSecondAndMotionForTwoSecondsMore) {
    storeBackendPositionManager(R"({"gpsSilenceTimeInSeconds": 9.5})");
    ASSERT_EQ(gpsSilence(), 9.5f);
    debug->startSimulatingOutsideLocation(10);
    settle();
    EXPECT_EQ(gpsSilence(), 2.0f);
    // settle() doesn't move the clock, so this shows that the first fix goes out at the start and
    // not one interval later.
    EXPECT_EQ(secondsOf("gps"), (std::vector<double>{0}));
    // The first step ends exactly on the last fix. The second goes to 15 s, past the end of the
    // motion at 12 s, so that anything sent too long would show up in the counts.
    loop->advance(10);
    loop->advance(5);
    settle();
    EXPECT_EQ(secondsOf("gps"), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const auto& call : locationSupplier->calls("gps")) {
        ASSERT_EQ(call.fixes.size(), 1u);
        EXPECT_EQ(call.fixes[0].latitude, ZelvorDebug::kOutsideCoordinate.latitude);
        EXPECT_EQ(call.fixes[0].longitude, ZelvorDebug::kOutsideCoordinate.longitude);
        EXPECT_EQ(call.fixes[0].horizontalAccuracy, 5.0);
        EXPECT_EQ(call.fixes[0].timestampSeconds, kWallStart) << "the same fix, stamped when it was made";
        EXPECT_TRUE(call.onMain);
    }
    // A simulation that runs out leaves its timer object in place but invalid, whereas the
    // unknown-beacon test finds null timers after a stop.
    EXPECT_FALSE(debug->gpsTimer()->isValid());

    // 50 Hz for 12 s, dated on the wall clock when sent: 0, 0.02, ... 12 s.
    const auto motion = inertial->received();
    // 12 s at 50 readings a second is 600 intervals, and counting both ends gives 601 readings.
    ASSERT_EQ(motion.size(), 601u);
    // Readings are 20,000 microseconds apart, so the last one, i = 600, has to lie 12,000,000
    // microseconds after the start.
    for (size_t i = 0; i < motion.size(); ++i) {
        // Within the microsecond the conversion through seconds since boot may cut off.
        ASSERT_NEAR(motion[i], static_cast<int64_t>(kWallStart * 1e6) + static_cast<int64_t>(i) * 20'000, 1)
            << i;
    }

    // The ended simulation keeps its override until the next stop.
    EXPECT_EQ(gpsSilence(), 2.0f);
    debug->stopAllSimulations();
    EXPECT_EQ(gpsSilence(), 9.5f);
}

// Tells a lifted override apart from an old value written back, by changing the stored
// configuration while the simulation runs. After the stop the new 7.25 must show, not the value
// the debug object read when it was constructed.
TEST_F(ZelvorDebugTest, StoppingPutsBackTheSilenceTimeInForceThenNotTheOneReadAtConstruction) {
    // Nothing has been stored yet, so this is the built-in value.
    const float catalogue = gpsSilence();
    EXPECT_EQ(debug->defaultGpsSilenceTimeInSeconds(), catalogue);
    debug->startSimulatingCoordinates({41.0, 2.0}, 30);
    settle();
    EXPECT_EQ(gpsSilence(), 2.0f);
    // The backend changes it while the simulation runs: the override still wins meanwhile.
    storeBackendPositionManager(R"({"gpsSilenceTimeInSeconds": 7.25, "beaconSilenceTimeInSeconds": 3.5})");
    // The runtime override ranks above the stored configuration, even after the cache has been
    // reset.
    EXPECT_EQ(gpsSilence(), 2.0f);
    debug->stopAllSimulations();
    EXPECT_EQ(gpsSilence(), 7.25f);
    EXPECT_EQ(beaconSilence(), 3.5f);
    // An application's own override of another item is not touched; a second stop changes nothing.
    const auto own = ZLVMutableConfiguration::init();
    // Overrides the beacon silence alone, with 4.0 over the stored 3.5. If stopping cleared the
    // whole runtime configuration, 3.5 would come back below.
    own->positionManagerConfiguration()->setBeaconSilenceTimeInSeconds(4.0f);
    configuration->updateRuntimeConfiguration(own);
    debug->stopAllSimulations();
    EXPECT_EQ(beaconSilence(), 4.0f);
    EXPECT_EQ(gpsSilence(), 7.25f);

    const auto fixes = locationSupplier->calls("gps");
    ASSERT_FALSE(fixes.empty());
    EXPECT_EQ(fixes[0].fixes[0].latitude, 41.0);
    EXPECT_EQ(fixes[0].fixes[0].longitude, 2.0);
}

// One second at ten sightings a second gives 11, counting the one at the start. As with the
// outside simulation, motion goes on for two seconds more.
TEST_F(ZelvorDebugTest, AKnownBeaconIsSightedTenTimesASecond) {
    storeBackendPositionManager(R"({"beaconSilenceTimeInSeconds": 6})");
    const auto beacon = sampleMallBeacon();
    debug->startSimulatingBeacon(beacon, 1.0);
    settle();
    // A beacon simulation overrides the beacon silence time, and the stored 6 returns on the stop
    // below.
    EXPECT_EQ(beaconSilence(), 2.0f);
    // Exactly the 1 s of sightings plus the 2 s of further motion, hence 3 × 50 + 1 = 151
    // readings.
    loop->advance(3);
    settle();
    const auto sightings = locationSupplier->calls("beacon");
    ASSERT_EQ(sightings.size(), 11u) << "0, 0.1, ... 1.0 s";
    for (const auto& sighting : sightings) {
        EXPECT_EQ(sighting.source, 1u);
        EXPECT_EQ(sighting.rssi, -20);
        EXPECT_EQ(sighting.major, beacon->major());
        EXPECT_EQ(sighting.minor, beacon->minor());
        EXPECT_EQ(sighting.uuid, beacon->uuid());
        EXPECT_FALSE(sighting.hasAdvertisement);
        EXPECT_TRUE(sighting.onMain);
    }
    EXPECT_EQ(inertial->received().size(), 151u) << "motion for 3 s, at 50 Hz";
    debug->stopAllSimulations();
    EXPECT_EQ(beaconSilence(), 6.0f);
}

// A refused beacon must still end whatever was running. The outside simulation is started for 100
// s so that there are timers and an override to clear, and so that any sender left behind would
// raise the call count.
TEST_F(ZelvorDebugTest, AnUnknownBeaconWarnsRestoresBothSilenceTimesAndSendsNothing) {
    storeBackendPositionManager(R"({"gpsSilenceTimeInSeconds": 9})");
    debug->startSimulatingOutsideLocation(100);
    settle();
    // Taken after settling, so the outside simulation's first fix is already included.
    const size_t before = locationSupplier->count();
    // A beacon of the mall with a UUID the configuration does not list.
    nlohmann::json feature = sample_mall::readContent("beacons.json")["features"].at(0);
    // Only the UUID changes while major and minor stay those of a real mall beacon, so the refusal
    // can come only from the UUID missing in the configured list.
    feature["properties"]["uuid"] = "00000000-1111-2222-3333-444444444444";
    const JsonDocument stranger(feature.dump());
    LogCapture log;
    debug->startSimulatingBeacon(
        ZLVMappedBeacon::initWithCpp(std::make_shared<__ZLVMappedBeacon>(stranger.root())), 5);
    EXPECT_TRUE(log.contains(
        "Core Location is not monitoring this beacon so we cannot simulate it's advertisement."));
    // A surviving outside simulation would send five more fixes in this time.
    loop->advance(5);
    settle();
    EXPECT_EQ(locationSupplier->count(), before) << "the outside simulation was stopped too";
    EXPECT_EQ(gpsSilence(), 9.0f);
    // The timers are dropped altogether, not just invalidated, and none is created for the refused
    // beacon.
    EXPECT_EQ(debug->gpsTimer(), nullptr);
    EXPECT_EQ(debug->beaconTimer(), nullptr);
    EXPECT_EQ(debug->coreMotionTimer(), nullptr);
}

// A global geofence turns into enter and exit events for a region on the location supplier. A
// level geofence places the position simulator at its location on entry, and on exit uses
// satellite fixes far outside.
TEST_F(ZelvorDebugTest, GeofencesTakeTheRegionOrThePositionSimulatorPath) {
    const auto global = sampleMallGeofence(ZLVGeofenceTypeGlobal);
    const auto level = sampleMallGeofence(ZLVGeofenceTypeLevel);
    // The helper answers null when the mall lacks a type, so both are checked before use.
    ASSERT_TRUE(global && level);

    debug->simulateEnterEventForGeofence(global);
    debug->simulateExitEventForGeofence(global);
    settle();
    const auto entries = locationSupplier->calls("enter");
    const auto exits = locationSupplier->calls("exit");
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(entries[0].region.identifier, global->identifier());
    EXPECT_EQ(entries[0].region.latitude, global->coordinate().latitude);
    EXPECT_EQ(entries[0].region.longitude, global->coordinate().longitude);
    EXPECT_EQ(entries[0].region.radius, global->radius());
    EXPECT_EQ(exits[0].region.identifier, global->identifier());

    // The simulator is examined without settling: its level, coordinate and timer must already be
    // set when the call returns.
    debug->simulateEnterEventForGeofence(level);
    const auto place = level->location();
    ASSERT_TRUE(simulator->level());
    EXPECT_EQ(simulator->level()->index(), place->level()->index());
    EXPECT_EQ(simulator->coordinate(), place->coordinate());
    ASSERT_TRUE(simulator->timer());

    // The exit: eight seconds far outside, the simulator's pushes stopped.
    debug->simulateExitEventForGeofence(level);
    // Longer than the eight-second exit simulation, so the list also proves that it ends. The
    // clock hasn't moved before this, so the fixes start at 0 and there are nine of them.
    loop->advance(20);
    settle();
    EXPECT_EQ(secondsOf("gps"), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(locationSupplier->calls("gps")[0].fixes[0].latitude, ZelvorDebug::kOutsideCoordinate.latitude);
}

// The senders are told apart by latitude. The first covers 0 to 3 s; the second starts at 1 s and
// is stopped at 5 s, so they overlap from 1 to 3 s and both must keep sending.
TEST_F(ZelvorDebugTest, ASecondSatelliteSenderLeavesTheFirstToItsOwnEnd) {
    debug->startAdvertisingGpsLocation(ZelvorDebug::locationWithCoordinates({1, 1}), 3);
    loop->runUntilIdle();
    loop->advance(1);
    // Starting a second sender must not cancel the first, which still owes its fixes at 2 and 3 s.
    debug->startAdvertisingGpsLocation(ZelvorDebug::locationWithCoordinates({2, 2}), 10);
    loop->advance(4);
    // The clock is at 1 + 4 = 5 s, when the first sender has already run out by itself. The second
    // would have gone on to 11 s, so the 10 s advanced next would expose a stop that had no
    // effect.
    debug->stopAdvertisingGps();
    loop->advance(10);
    std::vector<double> first;
    std::vector<double> second;
    for (const auto& call : locationSupplier->calls("gps")) {
        (call.fixes[0].latitude == 1 ? first : second)
            .push_back(call.seconds - static_cast<double>(origin) / 1e6);
    }
    EXPECT_EQ(first, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(second, (std::vector<double>{1, 2, 3, 4, 5}));
}

// Best and nearest-ten-metres each select their own mode. The other two values, 55 and
// best-for-navigation, end up in the hundred-metre mode.
TEST_F(ZelvorDebugTest, AccuracyChoosesTheTrackingMode) {
    const struct {
        double accuracy;
        double foreground; // the platform accuracy of the chosen mode
    } cases[] = {
        {ZLVLocationManager::kLocationAccuracyBest, ZLVLocationManager::kLocationAccuracyBest},
        {ZLVLocationManager::kLocationAccuracyNearestTenMeters,
         ZLVLocationManager::kLocationAccuracyNearestTenMeters},
        {55.0, ZLVLocationManager::kLocationAccuracyHundredMeters},
        {ZLVLocationManager::kLocationAccuracyBestForNavigation,
         ZLVLocationManager::kLocationAccuracyHundredMeters},
    };
    for (const auto& c : cases) {
        debug->setAccuracy(c.accuracy);
        loop->runUntilIdle();
        const auto config = debug->currentGpsConfig();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->getCLLocationAccuracyInForeground(), c.foreground) << c.accuracy;
        EXPECT_EQ(config->getCLLocationAccuracyInBackground(), c.foreground) << c.accuracy;
        EXPECT_TRUE(config->isForegroundTrackingEnabled());
        EXPECT_TRUE(config->isBackgroundTrackingEnabled());
        EXPECT_FALSE(config->isBackgroundTrackingPauseAllowed());
        // The accuracy asked for is kept as given: after 55 it still reads 55, although the chosen
        // mode uses the hundred-metre accuracy.
        EXPECT_EQ(debug->currentGpsAccuracy(), c.accuracy);
    }
}

// Calls the coordinator's callbacks directly on the debug object and checks what its listeners
// hear. The list of monitored regions follows two seconds after region tracking starts, the other
// events as soon as the loop runs.
TEST_F(ZelvorDebugTest, CoordinatorEventsReachTheDebugListenersAndTheMonitoredRegionsFollow) {
    // Without a listener the reported accuracy is still kept.
    debug->onCoreLocationDidStartTrackingGpsLocationWithConfiguration(
        ZLVGpsLocationTrackingConfiguration::initWithActivityType(1, 25, 2, 3, true, true, false));
    EXPECT_EQ(debug->currentGpsAccuracy(), ZLVLocationManager::kLocationAccuracyNearestTenMeters);

    const auto listener = std::make_shared<DebugListener>();
    debug->addListener(listener);
    // Differs from the first configuration only in the fourth argument: 3 led to the ten-metre
    // accuracy, while 4 is reported to the listener as 100.
    debug->onCoreLocationDidStartTrackingGpsLocationWithConfiguration(
        ZLVGpsLocationTrackingConfiguration::initWithActivityType(1, 25, 2, 4, true, true, false));
    // One circular and one beacon region are registered with the location manager. The report at
    // the end must name only the circular one.
    coordinator->locationManager()->startMonitoringForRegion(ZLVCircularRegion{"zlv-geofence-a", 41, 2, 30});
    coordinator->locationManager()->startMonitoringForRegion(
        ZLVBeaconRegion{"zelvor-beacon-X", __ZLVUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e")});
    debug->onCoreLocationDidStartTrackingGpsRegionsWithConfiguration(
        ZLVGpsRegionTrackingConfiguration::initWithGpsRegions(
            {ZLVCircularRegion{"zlv-geofence-a", 41, 2, 30}}, true, true));
    debug->onCoreLocationDidEnterRegion(ZLVCircularRegion{"zlv-geofence-a", 41, 2, 30});
    // Delivers what is due now without moving the clock, so the delayed report of monitored
    // regions must not be among the entries yet.
    loop->runUntilIdle();
    EXPECT_EQ(listener->entries,
              (std::vector<std::string>{"tracking 100", "started 1", "enter zlv-geofence-a"}));
    // Stops just short of two seconds to show that the report isn't early; the remaining 0.1 s
    // then brings it.
    loop->advance(1.9);
    EXPECT_EQ(listener->entries.size(), 3u);
    loop->advance(0.1);
    EXPECT_EQ(listener->entries.back(), "monitored zlv-geofence-a");
    // Stops both regions, so none stays monitored once the test is over.
    for (const auto& region : coordinator->locationManager()->monitoredRegions()) {
        coordinator->locationManager()->stopMonitoringForRegion(region);
    }
}

// Two starts on the same debug object must log the warning once, so it is tied to the first
// simulation and not to each start.
TEST_F(ZelvorDebugTest, TheFirstSimulationInReleaseModeWarnsOnce) {
    debug->setRunModeSource([] { return ZelvorReleaseMode::mode(); });
    LogCapture log;
    debug->startSimulatingOutsideLocation(1);
    debug->startSimulatingOutsideLocation(1);
    EXPECT_EQ(log.count("ZelvorDebug: simulated input replaces real input while a simulation runs."), 1u);
}

TEST(ZLVDeviceMotionDebugTest, AnswersTheSameValuesWithADistinctAttitudeEachTime) {
    ManualClock clock; // wall 1'700'000'000 s, monotonic 1 s
    // Dated three seconds after the clock's wall time. With the monotonic clock at 1 s, the
    // timestamp since the device started must be 1 + 3 = 4 s.
    const auto motion = ZLVDeviceMotionDebug::initWithDate(kWallStart + 3);
    EXPECT_EQ(motion->date(), kWallStart + 3);
    EXPECT_DOUBLE_EQ(motion->timestamp, 4.0) << "seconds since the device started";
    const auto first = motion->attitudeDebug();
    const auto second = motion->attitudeDebug();
    // These compare pointers: each call and each copy has to give a separate object, and the loop
    // below then checks that their values are the same.
    EXPECT_NE(first, second);
    EXPECT_NE(first->copy(), first);
    for (const auto& attitude : {first, second, first->copy()}) {
        EXPECT_EQ(attitude->quaternion.x, -0.0012064583891611936);
        EXPECT_EQ(attitude->quaternion.y, -0.00042547473634804695);
        EXPECT_EQ(attitude->quaternion.z, -3.34404675150779e-05);
        EXPECT_EQ(attitude->quaternion.w, 0.9999992514707967);
    }
    EXPECT_EQ(motion->attitude.quaternion.w, 0.9999992514707967);
    // A different date must not change the readings, which are constants compared here to the last
    // digit.
    const auto other = ZLVDeviceMotionDebug::initWithDate(kWallStart);
    EXPECT_EQ(other->gravity.z, motion->gravity.z);
    EXPECT_EQ(other->gravity.z, -0.9999967217445374);
    EXPECT_EQ(other->userAcceleration.x, 0.00018333474872633815);
    EXPECT_EQ(other->rotationRate.y, 0.00015873322263360023);
}

} // namespace
