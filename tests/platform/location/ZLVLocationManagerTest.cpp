// The location stand-in: the authorisation is one process-wide setting; a change reaches every live
// manager's delegate on the main thread, later; a request prompts only where the platform would, and its
// answer arrives later on the main thread.
#include "platform/location/ZLVLocationManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/mainloop/ZLVMainLoop.h"
#include "support/ManualClock.h"

namespace {

// Records what a manager tells its delegate: authorisation changes as structured calls, everything
// else as text in arrival order. The loop must be set before the first callback, because each one
// asks it whether it runs on the main thread.
struct LocationHeard : ZLVLocationManagerDelegate {
    std::shared_ptr<ZLVMainLoop> loop;
    struct Call {
        // Kept only to compare addresses; it does not keep the manager alive.
        const ZLVLocationManager* manager;
        int32_t status;
        bool onMain;
    };
    std::vector<Call> calls;

    // The other callbacks, as "<callback> <region or values>", each checked to come on main.
    std::vector<std::string> events;
    // Starts true and stays false after one callback off the main thread. It proves something only
    // together with a check that events arrived.
    bool allOnMain = true;

    void locationManagerDidChangeAuthorizationStatus(ZLVLocationManager& manager, int32_t status) override {
        calls.push_back({&manager, status, loop->isMainThread()});
    }
    void locationManagerDidUpdateLocations(ZLVLocationManager&,
                                           const std::vector<ZLVLocationFix>& fixes) override {
        // Only the number of fixes is kept, so one callback with two fixes reads "locations 2".
        heard("locations " + std::to_string(fixes.size()));
    }
    void locationManagerDidUpdateHeading(ZLVLocationManager&, const ZLVHeading& heading) override {
        // Only the magnetic value is written, cut to a whole number.
        heard("heading " + std::to_string(static_cast<int>(heading.magneticHeading)));
    }
    void locationManagerDidRangeBeacons(ZLVLocationManager&, const std::vector<ZLVBeacon>& beacons,
                                        const ZLVBeaconRegion& region) override {
        // Beacon 1/2 at strength -70 in region "a" becomes "ranged a 1/2@-70". With no beacons the
        // text is just "ranged a".
        std::string text = "ranged " + region.identifier;
        for (const ZLVBeacon& beacon : beacons) {
            text += " " + std::to_string(beacon.major) + "/" + std::to_string(beacon.minor) + "@" +
                    std::to_string(beacon.rssi);
        }
        heard(text);
    }
    void locationManagerDidDetermineState(ZLVLocationManager&, int32_t state,
                                          const ZLVRegion& region) override {
        heard("state " + region.identifier() + " " + std::to_string(state));
    }
    void locationManagerDidEnterRegion(ZLVLocationManager&, const ZLVRegion& region) override {
        heard("enter " + region.identifier());
    }
    void locationManagerDidExitRegion(ZLVLocationManager&, const ZLVRegion& region) override {
        heard("exit " + region.identifier());
    }
    void locationManagerDidStartMonitoringForRegion(ZLVLocationManager&, const ZLVRegion& region) override {
        heard("monitoring " + region.identifier());
    }
    void heard(std::string event) {
        allOnMain = allOnMain && loop->isMainThread();
        events.push_back(std::move(event));
    }
};

struct LocationManagerTest : ::testing::Test {
    // The wait function does nothing because these tests never advance time; they only pump what
    // has been posted.
    std::shared_ptr<ZLVMainLoop> loop = ZLVMainLoop::makeForTests([](int64_t) {});
    std::shared_ptr<LocationHeard> heard = std::make_shared<LocationHeard>();
    std::shared_ptr<ZLVLocationManager> manager = ZLVLocationManager::create();

    void SetUp() override {
        ZLVLocationManager::resetSystem();
        ZLVMainLoop::install(loop);
        heard->loop = loop;
        manager->setDelegate(heard);
    }
    void TearDown() override {
        // Pumped while the loop is still installed, so callbacks a test left behind are delivered
        // before the system state is cleared for the next one.
        loop->runUntilIdle();
        ZLVMainLoop::install(nullptr);
        ZLVLocationManager::resetSystem();
    }
};

TEST_F(LocationManagerTest, ASettingsChangeFromAWorkerReachesEveryDelegateOnMainOncePerChange) {
    auto otherHeard = std::make_shared<LocationHeard>();
    otherHeard->loop = loop;
    auto other = ZLVLocationManager::create();
    other->setDelegate(otherHeard);
    // The join makes both settings complete before the checks, so an empty list below means the
    // callback is waiting for the pump, not that the thread has yet to run.
    std::thread([] {
        ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::denied);
        ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::denied); // unchanged: nothing
    }).join();
    EXPECT_EQ(ZLVLocationManager::authorizationStatus(), ZLVLocationManager::denied);
    EXPECT_TRUE(heard->calls.empty()); // posted, not yet pumped
    loop->runUntilIdle();
    ASSERT_EQ(heard->calls.size(), 1u);
    EXPECT_EQ(heard->calls[0].manager, manager.get());
    EXPECT_EQ(heard->calls[0].status, ZLVLocationManager::denied);
    EXPECT_TRUE(heard->calls[0].onMain);
    ASSERT_EQ(otherHeard->calls.size(), 1u);
    EXPECT_EQ(otherHeard->calls[0].manager, other.get());
    // The second, unchanged setting added no callback to the count.
    EXPECT_EQ(manager->calls().authorizationCallbacks, 1u);
}

TEST_F(LocationManagerTest, RequestsPromptWhereThePlatformWouldAndTheAnswerArrivesLaterOnMain) {
    manager->requestWhenInUseAuthorization();
    // Asking does not change the status by itself; the answer takes effect only when the loop is
    // pumped.
    EXPECT_EQ(ZLVLocationManager::authorizationStatus(), ZLVLocationManager::notDetermined);
    EXPECT_TRUE(heard->calls.empty());
    loop->runUntilIdle();
    ASSERT_EQ(heard->calls.size(), 1u);
    EXPECT_EQ(heard->calls[0].status, ZLVLocationManager::authorizedWhenInUse);
    EXPECT_TRUE(heard->calls[0].onMain);

    manager->requestWhenInUseAuthorization(); // determined: no prompt
    // The one upgrade prompt, refused by keeping "when in use"; a second "always" shows nothing.
    ZLVLocationManager::setRequestAnswer(ZLVLocationManager::RequestKind::always,
                                         ZLVLocationManager::authorizedWhenInUse);
    manager->requestAlwaysAuthorization();
    manager->requestAlwaysAuthorization();
    loop->runUntilIdle();
    // Refusing the upgrade leaves the status as it was, and an unchanged status calls no delegate.
    EXPECT_EQ(heard->calls.size(), 1u);
    // One prompt for the first "when in use" request and one for the first "always" request. The
    // two repeats are counted as requests below but prompt nothing.
    EXPECT_EQ(ZLVLocationManager::systemCalls().promptsShown, 2u);
    const auto calls = manager->calls();
    EXPECT_EQ(calls.whenInUseRequests, 2u);
    EXPECT_EQ(calls.alwaysRequests, 2u);
}

TEST_F(LocationManagerTest, AnOpenPromptAnswersNothingAndAReleasedManagerHearsNothing) {
    // No answer stands for a prompt the user leaves open: neither the status nor the delegate
    // hears of it.
    ZLVLocationManager::setRequestAnswer(ZLVLocationManager::RequestKind::always, std::nullopt);
    manager->requestAlwaysAuthorization();
    loop->runUntilIdle();
    EXPECT_TRUE(heard->calls.empty());
    EXPECT_EQ(ZLVLocationManager::authorizationStatus(), ZLVLocationManager::notDetermined);

    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedAlways);
    // The fixture holds the delegate separately, so it is still alive here. Its empty list shows
    // that the posted callback found no manager to deliver for.
    manager.reset(); // the change is on its way
    loop->runUntilIdle();
    EXPECT_TRUE(heard->calls.empty());
}

TEST_F(LocationManagerTest, TheServicesSwitchIsReadNotTold) {
    ZLVLocationManager::setLocationServicesEnabled(false);
    EXPECT_FALSE(ZLVLocationManager::locationServicesEnabled());
    loop->runUntilIdle();
    // Unlike an authorisation change, the switch calls no delegate, so callers have to ask for it.
    EXPECT_TRUE(heard->calls.empty());
    EXPECT_EQ(ZLVLocationManager::systemCalls().locationServicesReads, 1u);
}

TEST_F(LocationManagerTest, SwitchesAndSettingsAreRecordedAndReadingsReachOnlyManagersThatAskForThem) {
    // Readings that come while updates are off are dropped, not held back: after the switches go
    // on, only the later reports appear.
    manager->reportLocations({{46.5, 6.6, 5, 1.0}}); // updates off: nothing
    manager->reportHeading({90, 91});
    manager->setDistanceFilter(5);
    manager->setDesiredAccuracy(ZLVLocationManager::kLocationAccuracyHundredMeters);
    manager->setActivityType(ZLVLocationManager::activityTypeFitness);
    manager->setAllowsBackgroundLocationUpdates(true);
    manager->setPausesLocationUpdatesAutomatically(false);
    // This alone is enough to receive locations. Ordinary updating is never started, as the check
    // further down confirms.
    manager->startMonitoringSignificantLocationChanges();
    manager->startUpdatingHeading();
    manager->reportLocations({{46.5, 6.6, 5, 1.0}, {46.6, 6.7, 5, 2.0}});
    manager->reportHeading({90, 91});
    EXPECT_TRUE(heard->events.empty()); // posted
    loop->runUntilIdle();
    EXPECT_EQ(heard->events, (std::vector<std::string>{"locations 2", "heading 90"}));
    EXPECT_TRUE(heard->allOnMain);

    EXPECT_EQ(manager->distanceFilter(), 5);
    EXPECT_EQ(manager->desiredAccuracy(), 100);
    EXPECT_EQ(manager->activityType(), 3);
    EXPECT_TRUE(manager->allowsBackgroundLocationUpdates());
    EXPECT_FALSE(manager->pausesLocationUpdatesAutomatically());
    EXPECT_TRUE(manager->isMonitoringSignificantLocationChanges());
    EXPECT_FALSE(manager->isUpdatingLocation());
    // The journal lists settings and starts in call order, with booleans as 1 and 0. Reported
    // readings do not appear in it.
    EXPECT_EQ(manager->journal(),
              (std::vector<std::string>{
                  "setDistanceFilter 5", "setDesiredAccuracy 100", "setActivityType 3",
                  "setAllowsBackgroundLocationUpdates 1", "setPausesLocationUpdatesAutomatically 0",
                  "startMonitoringSignificantLocationChanges", "startUpdatingHeading"}));
    EXPECT_EQ(manager->calls().startSignificantChanges, 1u);
}

TEST_F(LocationManagerTest, RegionsBelongToTheApplicationAndAreToldApartByKindAndIdentifier) {
    const __ZLVUuid uuid("e2c56db5-dffb-48d2-b060-d0f5a71096e0");
    const ZLVRegion beacon(ZLVBeaconRegion{"shop", uuid});
    const ZLVRegion moved(ZLVBeaconRegion{"shop", __ZLVUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e")});
    const ZLVRegion circle(ZLVCircularRegion{"shop", 46.5, 6.6, 50});
    EXPECT_EQ(beacon, moved); // same kind and name: the same region
    EXPECT_FALSE(beacon == circle);
    // The set of monitored regions relies on this: equal regions with different hashes could both
    // end up in it.
    EXPECT_EQ(std::hash<ZLVRegion>()(beacon), std::hash<ZLVRegion>()(moved));

    auto other = ZLVLocationManager::create();
    manager->startMonitoringForRegion(beacon);
    other->startMonitoringForRegion(moved); // replaces it, for every manager
    other->startMonitoringForRegion(circle);
    // Three starts leave two regions, and this manager also sees those the other one started.
    ASSERT_EQ(manager->monitoredRegions().size(), 2u);
    // The search uses the old region but finds the new UUID. So starting an equal region replaces
    // the stored one, where a plain set insert would have kept the old.
    EXPECT_EQ(manager->monitoredRegions().find(beacon)->beacon()->proximityUUID,
              moved.beacon()->proximityUUID);

    // The state asked for is the one the system holds for that name; unknown until set.
    ZLVLocationManager::setRegionState("shop", ZLVLocationManager::regionStateInside);
    manager->requestStateForRegion(beacon);
    ZLVLocationManager::reportRegionExit(circle); // to every manager with a delegate
    loop->runUntilIdle();
    // Only this manager has a delegate, so the other manager's two starts leave no "monitoring"
    // entry here. The exit still arrives, although this manager never started the circle itself.
    EXPECT_EQ(heard->events, (std::vector<std::string>{"monitoring shop", "state shop 1", "exit shop"}));
    EXPECT_TRUE(heard->allOnMain);

    // Stopping goes by kind and identifier, so the circle with the same name "shop" stays.
    other->stopMonitoringForRegion(moved);
    EXPECT_EQ(manager->monitoredRegions(), (std::unordered_set<ZLVRegion>{circle}));
    ZLVLocationManager::resetSystem();
    EXPECT_TRUE(manager->monitoredRegions().empty());
}

// The ranging replay on a ManualClock: the loop's pacer waits on the installed clock.
struct LocationRangingTest : ::testing::Test {
    // Declared before the loop, whose wait function uses it, so the clock is built first and
    // destroyed last.
    ManualClock clock;
    std::shared_ptr<ZLVMainLoop> loop =
        ZLVMainLoop::makeForTests([this](int64_t microseconds) { clock.advance(microseconds); });
    std::shared_ptr<LocationHeard> heard = std::make_shared<LocationHeard>();
    std::shared_ptr<ZLVLocationManager> manager = ZLVLocationManager::create();
    const __ZLVUuid uuidA{"e2c56db5-dffb-48d2-b060-d0f5a71096e0"};
    const __ZLVUuid uuidB{"f7826da6-4fa2-4e98-8024-bc5b71e0893e"};
    const ZLVBeaconRegion regionA{"a", uuidA};
    const ZLVBeaconRegion regionB{"b", uuidB};

    void SetUp() override {
        ZLVLocationManager::resetSystem();
        ZLVMainLoop::install(loop);
        heard->loop = loop;
        manager->setDelegate(heard);
    }
    void TearDown() override {
        // Reset comes before the pump here, because a test may end with a region still ranged.
        // Whatever is posted by then is pumped while the loop is still installed.
        ZLVLocationManager::resetSystem();
        loop->runUntilIdle();
        ZLVMainLoop::install(nullptr);
    }
    // Moves one second on and delivers what the replay handed over by then (`batches` in all).
    void second(size_t batches) {
        // The order matters. Moving the clock makes the batch due, the wait lets the replay hand
        // it over, for at most five real seconds, and only then does the pump deliver it. Pumping
        // without the wait could find nothing yet.
        loop->advance(1.0);
        // A failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(ZLVLocationManager::waitForRangingBatches(batches, std::chrono::seconds(5)));
        loop->runUntilIdle();
    }
};

TEST_F(LocationRangingTest, BatchesPlayWhileARegionIsRangedEachRegionHearingItsOwnUuid) {
    // Each batch has its time in seconds and the beacons heard then. The second has none with
    // uuidB, and the third is never reached because ranging stops after two seconds.
    ZLVLocationManager::setRangingBatches({{1.0, {{uuidA, 1, 2, -70, -1}, {uuidB, 3, 4, -60, -1}}},
                                           {2.0, {{uuidA, 1, 2, -75, -1}}},
                                           {3.0, {{uuidB, 3, 4, -65, -1}}}});
    manager->startRangingBeaconsInRegion(regionA);
    EXPECT_TRUE(ZLVLocationManager::isRangingReplayRunning());
    loop->runUntilIdle();
    EXPECT_TRUE(heard->events.empty()); // nothing is due before the first second ends
    second(1);
    // The first batch also holds a uuidB beacon, but no region with that UUID is ranged yet, so
    // nothing tells of it.
    EXPECT_EQ(heard->events, (std::vector<std::string>{"ranged a 1/2@-70"}));

    manager->startRangingBeaconsInRegion(regionB); // the replay goes on
    second(2);
    ASSERT_EQ(heard->events.size(), 3u);
    // Compared as a set because the order of the two regions within one batch is not part of the
    // check. Region b is told of the batch too, with an empty list.
    EXPECT_EQ(std::unordered_set<std::string>(heard->events.begin() + 1, heard->events.end()),
              (std::unordered_set<std::string>{"ranged a 1/2@-75", "ranged b"}));
    EXPECT_TRUE(heard->allOnMain);

    manager->stopRangingBeaconsInRegion(regionA);
    EXPECT_TRUE(ZLVLocationManager::isRangingReplayRunning());
    manager->stopRangingBeaconsInRegion(regionB); // the last one: the replay stops
    EXPECT_FALSE(ZLVLocationManager::isRangingReplayRunning());
    // Moves from second 2 to second 4, past the third batch's time, to show that a stopped replay
    // hands over nothing more.
    loop->advance(2.0);
    loop->runUntilIdle();
    EXPECT_EQ(heard->events.size(), 3u);
    const auto calls = ZLVLocationManager::systemCalls();
    // Ranging the second region joined the replay already running instead of starting another.
    EXPECT_EQ(calls.rangingReplaysStarted, 1u);
    EXPECT_EQ(calls.rangingReplaysStopped, 1u);
    EXPECT_TRUE(manager->rangedRegions().empty());

    // Ranging again plays from the first batch.
    manager->startRangingBeaconsInRegion(regionA);
    // The clock stands at second 4, yet the batch timed 1.0 arrives one second later: batch times
    // count from the start of the replay.
    second(1);
    EXPECT_EQ(heard->events.back(), "ranged a 1/2@-70");
}

TEST_F(LocationRangingTest, WithoutBatchesOrAMainLoopNothingPlays) {
    manager->startRangingBeaconsInRegion(regionA);
    EXPECT_FALSE(ZLVLocationManager::isRangingReplayRunning());
    manager->stopRangingBeaconsInRegion(regionA);
    // Batches are set next, so the missing loop is the only thing left to keep the replay from
    // starting.
    ZLVMainLoop::install(nullptr);
    ZLVLocationManager::setRangingBatches({{1.0, {{uuidA, 1, 2, -70, -1}}}});
    manager->startRangingBeaconsInRegion(regionA);
    EXPECT_FALSE(ZLVLocationManager::isRangingReplayRunning());
    // The region still counts as ranged although nothing plays for it.
    EXPECT_EQ(manager->rangedRegions().size(), 1u);
    // Puts back the loop that SetUp installed, so teardown starts from the usual state.
    ZLVMainLoop::install(loop);
}

} // namespace
