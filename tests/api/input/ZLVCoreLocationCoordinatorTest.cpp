// The location-services coordinator over the location manager stand-in: requests merged per kind and
// turned into the platform's calls for the application's state, authorisation and system version;
// platform events passed to the listeners through the coordinator's listener set; the host
// application's regions left alone.
#include "api/input/ZLVCoreLocationCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <unordered_set>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/ZLVAppStateManagerDelegate.h"
#include "api/ZLVPositioningTypes.h"
#include "api/input/ZLVBeaconTrackingConfiguration.h"
#include "api/input/ZLVGpsLocationTrackingConfiguration.h"
#include "api/input/ZLVGpsRegionTrackingConfiguration.h"
#include "api/managers/ZLVAppStateManagerInterface.h"
#include "platform/application/ZLVApplicationInfo.h"
#include "platform/device/ZLVDevice.h"
#include "support/CallJournal.h"
#include "support/LogCapture.h"

namespace {

using Manager = ZLVLocationManager;

// The app-state facade as a test sets it.
class SettableAppState final : public ZLVAppStateManagerInterface {
public:
    // One listener is held at a time: a second call replaces the first, which is enough for a
    // single coordinator.
    void addListener(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener) override {
        _listener = listener;
    }
    // The argument is ignored: whichever listener is held gets dropped.
    void removeListener(const std::shared_ptr<ZLVAppStateManagerDelegate>&) override { _listener.reset(); }
    ZLVAppState getApplicationState() const override { return state; }
    // A change of state as the facade tells it.
    void change(ZLVAppState next) {
        // The new state is stored before the listener is told, so a listener that asks
        // getApplicationState() during the callback already gets it.
        state = next;
        // The lock keeps the listener alive for the length of the call; with no listener, or one
        // already destroyed, the change is just stored.
        if (const auto listener = _listener.lock()) {
            listener->onAppStateManagerChangedState(next);
        }
    }
    // False after a removal and also once the listener has been destroyed, so it proves a removal
    // only while the listener is still alive elsewhere.
    bool hasListener() const { return !_listener.expired(); }

    // Public, so that a test can set the state before a start without sending a change.
    ZLVAppState state = ZLVAppStateForeground;

private:
    // Weak, so that being registered here does not keep a coordinator alive after the fixture
    // resets it.
    std::weak_ptr<ZLVAppStateManagerDelegate> _listener;
};

// What a listener of the coordinator heard, as "<event> <values>".
struct CoordinatorHeard final : ZLVCoreLocationCoordinatorDelegate {
    CallJournal journal;

    void onCoreLocationDidStartTrackingBeaconsWithConfiguration(
        const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration) override {
        // A null configuration is written as "none", which lets a test tell an event that carries
        // a configuration from one that carries nothing.
        journal.record(std::string("start beacons ") + (configuration ? "some" : "none"));
    }
    void onCoreLocationDidStopTrackingBeaconsWithConfiguration(
        const std::shared_ptr<ZLVBeaconTrackingConfiguration>& configuration) override {
        journal.record(std::string("stop beacons ") + (configuration ? "some" : "none"));
    }
    void onCoreLocationDidStartTrackingGpsLocationWithConfiguration(
        const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration) override {
        journal.record(std::string("start gps ") + (configuration ? "some" : "none"));
    }
    void onCoreLocationDidStopTrackingGpsLocationWithConfiguration(
        const std::shared_ptr<ZLVGpsLocationTrackingConfiguration>& configuration) override {
        journal.record(std::string("stop gps ") + (configuration ? "some" : "none"));
    }
    void onCoreLocationDidRangeBeacon(const ZLVBeacon& beacon, __ZLVTime::TimePoint) override {
        // The entry leaves out the UUID and the distance: minor 8 of major 7 at RSSI -70 becomes
        // "beacon 7/8@-70".
        journal.record("beacon " + std::to_string(beacon.major) + "/" + std::to_string(beacon.minor) + "@" +
                       std::to_string(beacon.rssi));
    }
    void onCoreLocationDidRangeNoBeacons() override { journal.record("no beacons"); }
    void onCoreLocationDidUpdateCompassHeading(float heading) override {
        // The value is kept as a float outside the journal because the tests compare it exactly,
        // and text would lose digits.
        headings.push_back(heading);
        journal.record("heading");
    }
    void onCoreLocationDidEnterRegion(const ZLVRegion& region) override {
        journal.record("enter " + region.identifier());
    }
    void onCoreLocationDidExitRegion(const ZLVRegion& region) override {
        journal.record("exit " + region.identifier());
    }
    void onCoreLocationDidUpdateLocations(const std::vector<ZLVLocationFix>& locations) override {
        // An empty list leaves the bare word "locations". Each fix adds its latitude with the six
        // decimals of std::to_string, so 0.01 reads "locations 0.010000"; the longitude is not
        // recorded.
        std::string text = "locations";
        for (const ZLVLocationFix& fix : locations) {
            text += " " + std::to_string(fix.latitude);
        }
        journal.record(text);
    }
    void onCoreLocationDidChangeAuthorizationStatus(int32_t status) override {
        journal.record("authorisation " + std::to_string(status));
    }

    std::vector<std::string> entries() const { return journal.entries(); }
    // The whole entry has to match, so asking for "locations" does not find "locations 0.010000".
    bool heard(const std::string& entry) const {
        const auto all = entries();
        return std::find(all.begin(), all.end(), entry) != all.end();
    }
    std::vector<float> headings; // written by the global queue's jobs, which run on the test's thread here
};

struct CoordinatorTest : TestModeMainLoop {
    const __ZLVUuid u1{"e2c56db5-dffb-48d2-b060-d0f5a71096e0"};
    const __ZLVUuid u2{"f7826da6-4fa2-4e98-8024-bc5b71e0893e"};
    // Written out by hand rather than built from u1, so that the tests pin the prefix and the
    // upper-case form. The UUIDs above are given in lower case.
    const std::string region1 = "zelvor-beacon-E2C56DB5-DFFB-48D2-B060-D0F5A71096E0";
    const std::string region2 = "zelvor-beacon-F7826DA6-4FA2-4E98-8024-BC5B71E0893E";

    std::shared_ptr<SettableAppState> appState = std::make_shared<SettableAppState>();
    // Read each time the coordinator asks, so a test can flip it without making a new coordinator.
    std::atomic<bool> permissionAgrees{true};
    std::atomic<int> alwaysAsked{0};
    std::atomic<int> whenInUseAsked{0};
    std::shared_ptr<CoordinatorHeard> heard = std::make_shared<CoordinatorHeard>();
    std::shared_ptr<ZLVCoreLocationCoordinator> coordinator;
    // The system version as it was before the test. ZLVDevice is shared by the whole process, so a
    // version set by one test would otherwise reach the next.
    std::string version;

    void SetUp() override {
        TestModeMainLoop::SetUp();
        // Has to come before make(), so that the new coordinator does not meet the authorisation
        // or regions of an earlier test.
        Manager::resetSystem();
        version = ZLVDevice::shared().systemVersion();
        ZLVApplicationInfo::shared().setBackgroundModes({});
        make();
    }
    void TearDown() override {
        // Dropped first, while the loop and the fixture's members, which the request callbacks use
        // through this, still exist.
        coordinator.reset();
        Manager::resetSystem();
        ZLVDevice::shared().setSystemVersion(version);
        ZLVApplicationInfo::shared().setBackgroundModes({});
        TestModeMainLoop::TearDown();
    }
    // A new coordinator: it reads the declared background modes when made.
    void make() {
        ZLVCoreLocationCoordinator::PermissionRequests requests;
        // The callbacks capture the fixture by plain pointer, which holds because TearDown()
        // releases the coordinator before the fixture goes away.
        requests.shouldRequestAlways = [this] { return permissionAgrees.load(); };
        requests.shouldRequestWhenInUse = [this] { return permissionAgrees.load(); };
        // The request is counted and nothing more: the authorisation status stays as it was, and a
        // test that wants a grant sets it itself.
        requests.requestAlways = [this] { ++alwaysAsked; };
        requests.requestWhenInUse = [this] { ++whenInUseAsked; };
        // On a second make() the new coordinator is built before the assignment lets go of the old
        // one. The requests made to the old one do not carry over, while the counters and the
        // journal in heard do.
        coordinator = ZLVCoreLocationCoordinator::initWithAppStateManager(appState, requests);
        coordinator->addListener(heard);
    }
    std::shared_ptr<ZLVBeaconTrackingConfiguration> beacons(bool background = false) const {
        return ZLVBeaconTrackingConfiguration::initWithUuids({u1, u2}, background);
    }
    // Goes through the current coordinator on each call, so the helpers below follow it after a
    // second make(). It needs a coordinator to exist.
    const std::shared_ptr<Manager>& platform() const { return coordinator->locationManager(); }
    std::vector<std::string> journal() const { return platform()->journal(); }
    bool called(const std::string& call) const {
        // journal() returns a new vector on each call, so it is held here: begin() and end() must
        // come from the same one.
        const auto all = journal();
        return std::find(all.begin(), all.end(), call) != all.end();
    }
    ZLVBeaconRegion ownRegion1() const { return {region1, u1}; }
    // Reduces regions to their names, so that a comparison does not depend on order or on a
    // region's other fields.
    std::unordered_set<std::string> identifiers(const std::unordered_set<ZLVRegion>& regions) const {
        std::unordered_set<std::string> names;
        for (const ZLVRegion& region : regions) {
            names.insert(region.identifier());
        }
        return names;
    }
};

TEST_F(CoordinatorTest, OnVersion13ABeaconRequestMonitorsItsRegionsAndAnInsideAnswerStartsRanging) {
    ZLVDevice::shared().setSystemVersion("13.0");
    Manager::setAuthorizationStatus(Manager::authorizedWhenInUse);
    // Just region1 is set as inside. Region2 is requested and monitored too, but without an inside
    // answer it must not be ranged.
    Manager::setRegionState(region1, Manager::regionStateInside);
    coordinator->startBeaconTrackingConfiguration(beacons(), "supplier");
    // Monitoring first, names from the upper-case UUIDs; the platform then answers each region's state.
    EXPECT_TRUE(called("startMonitoringForRegion " + region1));
    EXPECT_TRUE(called("startMonitoringForRegion " + region2));
    // The loop has not run yet, so the state answer has not arrived and ranging cannot have begun.
    EXPECT_FALSE(called("startRangingBeaconsInRegion " + region1));
    EXPECT_TRUE(coordinator->isStarted());
    loop->runUntilIdle();
    EXPECT_TRUE(called("requestStateForRegion " + region1));
    EXPECT_EQ(identifiers(platform()->rangedRegions()), (std::unordered_set<std::string>{region1}));
    EXPECT_TRUE(coordinator->isTrackingBeacons());
    EXPECT_TRUE(heard->heard("start beacons some"));

    // Three reports follow. The first holds one beacon at RSSI -70, which is told, and one at RSSI
    // 0, which is left out. The second holds only RSSI 0 and gives no event at all. The third is
    // empty and gives the single "no beacons".
    platform()->reportRangedBeacons({{u1, 7, 8, -70, 2.5}, {u1, 7, 9, 0, -1}}, ownRegion1());
    platform()->reportRangedBeacons({{u1, 7, 9, 0, -1}}, ownRegion1()); // all RSSI 0: nothing
    platform()->reportRangedBeacons({}, ownRegion1());
    loop->runUntilIdle();
    const auto entries = heard->entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "beacon 7/8@-70"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "beacon 7/9@0"), 0);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "no beacons"), 1);
}

// With the same grant as in the test above, version 12.4 takes the other path: nothing is
// monitored, so there is no inside answer to wait for and both regions are ranged at once.
TEST_F(CoordinatorTest, OnVersion12WithoutAlwaysBeaconsAreRangedDirectly) {
    ZLVDevice::shared().setSystemVersion("12.4");
    Manager::setAuthorizationStatus(Manager::authorizedWhenInUse);
    coordinator->startBeaconTrackingConfiguration(beacons(), "supplier");
    loop->runUntilIdle();
    EXPECT_FALSE(called("startMonitoringForRegion " + region1));
    EXPECT_EQ(identifiers(platform()->rangedRegions()), (std::unordered_set<std::string>{region1, region2}));
    EXPECT_TRUE(platform()->monitoredRegions().empty());
}

TEST_F(CoordinatorTest, FixesNearZeroZeroAreDroppedWithTheWarning) {
    LogCapture log;
    Manager::setAuthorizationStatus(Manager::authorizedWhenInUse);
    coordinator->startGpsLocationTrackingConfiguration(
        ZLVGpsLocationTrackingConfiguration::initWithActivityType(2, 5, 2, 4, true, false, true), "supplier");
    // Checked without running the loop: the platform's calls are made inside the start call, while
    // the listener's event comes later.
    EXPECT_TRUE(platform()->isUpdatingLocation());
    EXPECT_EQ(platform()->distanceFilter(), 5);
    EXPECT_EQ(platform()->desiredAccuracy(), Manager::kLocationAccuracyBest);
    EXPECT_EQ(platform()->activityType(), Manager::activityTypeAutomotiveNavigation);
    // A fix is dropped when both coordinates lie closer to zero than 0.01. So (0.005, -0.009)
    // goes, while (0.01, 0) stays because its latitude is on the limit.
    platform()->reportLocations({{0.005, -0.009, 5, 1}, {0.01, 0, 5, 2}});
    platform()->reportLocations({{-0.0099, 0.0099, 5, 3}}); // none kept: still told
    loop->runUntilIdle();
    EXPECT_TRUE(heard->heard("locations 0.010000"));
    EXPECT_TRUE(heard->heard("locations"));
    // One fix is dropped from each of the two reports, which makes two warnings.
    EXPECT_EQ(log.count("ZLVCoreLocationCoordinator invalid location coordinates detected"), 2u);
    EXPECT_TRUE(heard->heard("start gps some"));
}

TEST_F(CoordinatorTest, RequestsAreKeptPerIdentifierAndTheLastBeaconWithdrawalStopsTheLibrarysRegions) {
    LogCapture log;
    Manager::setAuthorizationStatus(Manager::authorizedWhenInUse);
    const auto gps = ZLVGpsLocationTrackingConfiguration::initWithActivityType(2, 5, 2, 4, true, false, true);
    coordinator->startBeaconTrackingConfiguration(beacons(), "supplier");
    // The same identifier with another UUID: the first request stands and this one is merely
    // logged. That is why two UUIDs are counted below, not one or three.
    coordinator->startBeaconTrackingConfiguration(
        ZLVBeaconTrackingConfiguration::initWithUuids({__ZLVUuid("b9407f30-f5f8-466e-aff9-25556b57fe6d")},
                                                      false),
        "supplier");
    coordinator->startGpsLocationTrackingConfiguration(gps, "debug");
    coordinator->startGpsLocationTrackingConfiguration(
        ZLVGpsLocationTrackingConfiguration::initWithActivityType(1, 1, 1, 1, true, false, true), "debug");
    EXPECT_TRUE(log.contains("Configuration with identifier supplier already enabled on beacon tracking"));
    EXPECT_TRUE(log.contains("Configuration with identifier debug already enabled on gps location tracking"));
    EXPECT_EQ(coordinator->monitoredBeaconUuids()->size(), 2u);
    // Compares pointers, so it is the first configuration object itself that must still be active,
    // not an equal one.
    EXPECT_EQ(coordinator->activeGpsLocationTrackingConfiguration(), gps);

    // A second region request replaces the first.
    coordinator->startGpsRegionTrackingConfiguration(ZLVGpsRegionTrackingConfiguration::initWithGpsRegions(
                                                         {{"zlv-geofence-1", 46.5, 6.6, 50}}, true, false),
                                                     "geo");
    coordinator->startGpsRegionTrackingConfiguration(ZLVGpsRegionTrackingConfiguration::initWithGpsRegions(
                                                         {{"zlv-geofence-2", 46.6, 6.6, 50}}, true, false),
                                                     "geo");
    auto monitored = identifiers(platform()->monitoredRegions());
    EXPECT_FALSE(monitored.contains("zlv-geofence-1"));
    EXPECT_TRUE(monitored.contains("zlv-geofence-2"));

    // Finishes the queued work and empties the log, so that the lines looked for below come from
    // the withdrawals.
    loop->runUntilIdle();
    log.clear();
    coordinator->stopBeaconTrackingConfigurationWithIdentifier("supplier");
    // The identifier is already gone by now; this second withdrawal is there to produce the "not
    // active" line.
    coordinator->stopBeaconTrackingConfigurationWithIdentifier("supplier");
    loop->runUntilIdle();
    EXPECT_TRUE(log.contains("No UUID provided, geofencing might not work"));
    EXPECT_TRUE(log.contains("Beacon tracking configuration with identifier supplier not active"));
    monitored = identifiers(platform()->monitoredRegions());
    EXPECT_FALSE(monitored.contains(region1));
    EXPECT_FALSE(monitored.contains(region2));
    EXPECT_TRUE(monitored.contains("zlv-geofence-2")); // another kind's region stays
    EXPECT_FALSE(coordinator->isTrackingBeacons());
    // With no beacon request left the result is null, not an empty set, so a caller has to test it
    // before dereferencing it as was done above.
    EXPECT_FALSE(coordinator->monitoredBeaconUuids());
    EXPECT_TRUE(heard->heard("stop beacons none"));
}

TEST_F(CoordinatorTest, InTheBackgroundWithAlwaysSignificantChangesStartAndTheSwitchNeedsTheDeclaredMode) {
    Manager::setAuthorizationStatus(Manager::authorizedAlways);
    // Set directly, without change(), because no request is active yet; the state is taken into
    // account when tracking starts.
    appState->state = ZLVAppStateBackground;
    const auto backgroundGps = ZLVGpsLocationTrackingConfiguration::initWithActivityType(
        2, 5, 2, ZLVGpsAccuracyModeSignificantChangesOnly, true, true, true);
    coordinator->startGpsLocationTrackingConfiguration(backgroundGps, "supplier");
    // The significant-changes mode replaces the continuous updates instead of adding to them.
    EXPECT_TRUE(platform()->isMonitoringSignificantLocationChanges());
    EXPECT_FALSE(platform()->isUpdatingLocation());
    EXPECT_EQ(platform()->desiredAccuracy(), Manager::kLocationAccuracyThreeKilometers);
    EXPECT_FALSE(platform()->allowsBackgroundLocationUpdates()); // the mode is not declared
    EXPECT_FALSE(platform()->pausesLocationUpdatesAutomatically());

    // The mode must be declared before make(): the coordinator above read an empty list and would
    // not notice it now.
    ZLVApplicationInfo::shared().setBackgroundModes({"location"});
    make();
    coordinator->startGpsLocationTrackingConfiguration(backgroundGps, "supplier");
    EXPECT_TRUE(platform()->allowsBackgroundLocationUpdates());
}

TEST_F(CoordinatorTest, AWhenInUseGrantAsksForAlwaysForBackgroundBeaconsOnlyWhenThePermissionManagerAgrees) {
    Manager::setAuthorizationStatus(Manager::authorizedWhenInUse);
    permissionAgrees = false;
    // This request wants background tracking, but the permission side refuses, so nothing is
    // asked. It stays active and matters again for the third request.
    coordinator->startBeaconTrackingConfiguration(beacons(true), "supplier");
    coordinator->startBeaconTrackingConfiguration(beacons(false), "other");
    EXPECT_EQ(alwaysAsked.load(), 0);
    permissionAgrees = true;
    // This request has no background wish of its own. "Always" is asked because the merged
    // requests still include the one from "supplier", and the permission side now agrees.
    coordinator->startBeaconTrackingConfiguration(beacons(false), "third");
    EXPECT_EQ(alwaysAsked.load(), 1);
    EXPECT_EQ(whenInUseAsked.load(), 0); // already granted

    // Not determined and nothing in the background: "when in use".
    Manager::resetSystem();
    // A new coordinator drops the three earlier requests, and with them the background wish that
    // would have led to "always".
    make();
    coordinator->startBeaconTrackingConfiguration(beacons(false), "supplier");
    EXPECT_EQ(whenInUseAsked.load(), 1);
    // Still 1 from the first half, as the counters are not reset; the new request added nothing.
    EXPECT_EQ(alwaysAsked.load(), 1);
}

TEST_F(CoordinatorTest, AHostRegionRegisteredBeforeStartKeepsBeingRanged) {
    ZLVDevice::shared().setSystemVersion("13.0");
    Manager::setAuthorizationStatus(Manager::authorizedWhenInUse);
    const auto host = Manager::create();
    // The host's region has the same UUID as region1 and differs in its identifier, so matching by
    // UUID would wrongly take it for the library's own.
    const ZLVBeaconRegion hostRegion{"host-shop", u1};
    host->startMonitoringForRegion(hostRegion);
    host->startRangingBeaconsInRegion(hostRegion);

    coordinator->startBeaconTrackingConfiguration(beacons(), "supplier");
    loop->runUntilIdle();
    // An exit and an outside state would end the ranging of one of the library's regions. For the
    // host's region they must change nothing, although the coordinator's manager hears them too.
    Manager::reportRegionExit(ZLVRegion(hostRegion));
    Manager::reportRegionState(ZLVRegion(hostRegion), Manager::regionStateOutside);
    Manager::reportRegionEntry(ZLVRegion(ownRegion1()));
    loop->runUntilIdle();
    // The set is read through the coordinator's manager yet includes the region the host's manager
    // started: regions are shared between managers.
    EXPECT_EQ(identifiers(platform()->rangedRegions()),
              (std::unordered_set<std::string>{"host-shop", region1}));
    Manager::reportRegionExit(ZLVRegion(ownRegion1()));
    loop->runUntilIdle();
    EXPECT_EQ(identifiers(platform()->rangedRegions()), (std::unordered_set<std::string>{"host-shop"}));

    coordinator->stop();
    loop->runUntilIdle();
    EXPECT_EQ(identifiers(platform()->monitoredRegions()), (std::unordered_set<std::string>{"host-shop"}));
    EXPECT_EQ(identifiers(platform()->rangedRegions()), (std::unordered_set<std::string>{"host-shop"}));
    EXPECT_FALSE(coordinator->isStarted());
    // The fixture still holds the coordinator here, so an expired listener cannot be the reason:
    // stop() itself has unregistered it.
    EXPECT_FALSE(appState->hasListener());
}

TEST_F(CoordinatorTest, HeadingsAreReportedInMinusPiToPiWith180AsPi) {
    Manager::setAuthorizationStatus(Manager::authorizedWhenInUse);
    coordinator->startBeaconTrackingConfiguration(beacons(), "supplier");
    // A beacon request alone is enough to start the heading updates.
    ASSERT_TRUE(platform()->isUpdatingHeading());
    // Angles above 180 degrees have a full turn taken off: 270 becomes -90, which is −π/2. The
    // third value lies just past the wrap, where the result in double is slightly above −π but
    // rounds to −π as a float.
    for (const double degrees : {180.0, 270.0, 180.0 + 1e-9, 0.0}) {
        platform()->reportHeading({degrees, -1});
        loop->runUntilIdle(); // one at a time: the listener's tasks keep no order among themselves
    }
    // Asserted, so that the indexing below cannot run past the end if a heading was not delivered.
    ASSERT_EQ(heard->headings.size(), 4u);
    // Exact equality on purpose: both ends of the range have to come out as the float π, whereas a
    // quarter turn may differ by rounding.
    EXPECT_EQ(heard->headings[0], std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(heard->headings[1], static_cast<float>(-std::numbers::pi / 2));
    EXPECT_EQ(heard->headings[2], std::numbers::pi_v<float>); // just past 180 would round onto −π
    EXPECT_EQ(heard->headings[3], 0.0f);
}

TEST_F(CoordinatorTest, AnAppStateChangeRestartsEveryKindForTheNewState) {
    LogCapture log;
    Manager::setAuthorizationStatus(Manager::authorizedWhenInUse);
    coordinator->startGpsLocationTrackingConfiguration(
        ZLVGpsLocationTrackingConfiguration::initWithActivityType(2, 5, 2, 4, true, false, true), "supplier");
    ASSERT_TRUE(platform()->isUpdatingLocation());
    // Goes through change(), so the coordinator is told and reacts without a new request.
    appState->change(ZLVAppStateBackground); // no background wish, no "always": updates stop
    loop->runUntilIdle();
    EXPECT_FALSE(platform()->isUpdatingLocation());
    EXPECT_FALSE(coordinator->isTrackingGpsLocation());
    EXPECT_TRUE(heard->heard("stop gps none"));
    // This test has no beacon request, yet the line about missing UUIDs is logged: the beacon side
    // is run through along with the GPS side.
    EXPECT_TRUE(log.contains("No UUID provided, geofencing might not work"));
    appState->change(ZLVAppStateUnknown);
    EXPECT_TRUE(log.contains("[CLCoordinator] notified with unsupported app state change."));
    // No new start call is made: the request was kept while its updates were stopped, and the
    // return to the foreground takes it up again.
    appState->change(ZLVAppStateForeground);
    loop->runUntilIdle();
    EXPECT_TRUE(platform()->isUpdatingLocation());
}

} // namespace
