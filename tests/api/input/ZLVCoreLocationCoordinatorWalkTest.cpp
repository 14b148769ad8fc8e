// A walk of the sample mall takes the platform's road: its ranging, played by the location manager
// stand-in while the library's beacon region is ranged, reaches a listener of the coordinator one batch
// at a time, in the walk's order, on the test's clock.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/ZLVPositioningTypes.h"
#include "api/input/ZLVBeaconTrackingConfiguration.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/managers/ZLVAppStateManagerInterface.h"
#include "support/CallJournal.h"
#include "tools/walk-simulator/WalkRangingBatches.h"

namespace {

// It reports the foreground at any time and ignores its listeners, so no change of app state can
// reach the coordinator during the walk.
class WalkForegroundApp final : public ZLVAppStateManagerInterface {
public:
    void addListener(const std::shared_ptr<ZLVAppStateManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVAppStateManagerDelegate>&) override {}
    ZLVAppState getApplicationState() const override { return ZLVAppStateForeground; }
};

// One journal entry per call: a ranged beacon as text, or "no beacons". The order of the entries
// is the order of the calls, which is what the test compares.
struct WalkRangingHeard final : ZLVCoreLocationCoordinatorDelegate {
    CallJournal journal;
    void onCoreLocationDidRangeBeacon(const ZLVBeacon& beacon, __ZLVTime::TimePoint) override {
        journal.record(walkBeaconText(beacon.major, beacon.minor, beacon.rssi));
    }
    void onCoreLocationDidRangeNoBeacons() override { journal.record("no beacons"); }
    // Major 7, minor 9 and RSSI -70 give "7/9@-70". The test builds its expected entries with the
    // same function, so the two sides can differ only in the readings.
    static std::string walkBeaconText(uint16_t major, uint16_t minor, int64_t rssi) {
        return std::to_string(major) + "/" + std::to_string(minor) + "@" + std::to_string(rssi);
    }
};

struct CoordinatorWalkTest : TestModeMainLoop {
    void SetUp() override {
        TestModeMainLoop::SetUp();
        // The location manager's system state is set through static calls and outlives a test, so
        // it is cleared here and again in TearDown.
        ZLVLocationManager::resetSystem();
    }
    void TearDown() override {
        ZLVLocationManager::resetSystem();
        TestModeMainLoop::TearDown();
    }
};

TEST_F(CoordinatorWalkTest, AWalksRangingReachesAListenerBatchByBatchUntilTheRangingStops) {
    const walk_simulator::Mall mall;
    const walk_simulator::Walk walk = mall.walk(29, 8.0, 1);
    const auto batches = walk_simulator::platformRangingBatches(walk);
    // Four batches are played below; the rest must remain for the stop to have something to hold
    // back.
    ASSERT_GE(batches.size(), 6u);
    std::unordered_set<__ZLVUuid> uuids;
    for (const auto& beacon : mall.beacons()) {
        uuids.insert(beacon.uuid);
    }
    ASSERT_EQ(uuids.size(), 1u); // one region: one order
    // The platform's answers are in place before the coordinator starts, because the replay begins
    // once the region is ranged.
    ZLVLocationManager::setRangingBatches(batches);
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedWhenInUse);
    ZLVLocationManager::setRegionState(ZLVCoreLocationCoordinator::beaconRegionIdentifier(*uuids.begin()),
                                       ZLVLocationManager::regionStateInside);

    const auto coordinator =
        ZLVCoreLocationCoordinator::initWithAppStateManager(std::make_shared<WalkForegroundApp>());
    const auto heard = std::make_shared<WalkRangingHeard>();
    coordinator->addListener(heard);
    coordinator->startBeaconTrackingConfiguration(ZLVBeaconTrackingConfiguration::initWithUuids(uuids, false),
                                                  "supplier");
    loop->runUntilIdle(); // monitoring started, the state answered "inside": the region is ranged
    ASSERT_TRUE(ZLVLocationManager::isRangingReplayRunning());

    const size_t played = 4;
    double now = 0;
    size_t beaconsHeard = 0;
    for (size_t index = 0; index < played; ++index) {
        SCOPED_TRACE(index);
        const size_t before = heard->journal.entries().size();
        // Batch times count from the start of the walk, while advance takes a step: after a batch
        // at 1.0, one at 2.0 needs 1.0 more.
        loop->advance(batches[index].seconds - now);
        now = batches[index].seconds;
        // The count is a running total, hence index + 1. The loop then runs what the batch has
        // left for the main thread.
        ASSERT_TRUE(ZLVLocationManager::waitForRangingBatches(index + 1, std::chrono::seconds(5)));
        loop->runUntilIdle();
        std::vector<std::string> expected;
        for (const ZLVBeacon& beacon : batches[index].beacons) {
            if (ZLVPositioningTypes::isValidRssi(beacon.rssi)) {
                expected.push_back(WalkRangingHeard::walkBeaconText(beacon.major, beacon.minor, beacon.rssi));
            }
        }
        beaconsHeard += expected.size();
        // The raw batch decides, not the filtered list: a batch whose readings all have an invalid
        // RSSI expects no entry at all, not "no beacons".
        if (batches[index].beacons.empty()) {
            expected.push_back("no beacons");
        }
        const auto entries = heard->journal.entries();
        EXPECT_EQ(
            std::vector<std::string>(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end()),
            expected);
    }

    EXPECT_GT(beaconsHeard, 0u);

    // Withdrawing the request stops the ranging, and with it the replay: nothing more arrives.
    coordinator->stopBeaconTrackingConfigurationWithIdentifier("supplier");
    EXPECT_TRUE(coordinator->locationManager()->rangedRegions().empty());
    EXPECT_FALSE(ZLVLocationManager::isRangingReplayRunning());
    const size_t heardBefore = heard->journal.entries().size();
    // One second past the last batch, so each batch not yet played would have fallen due by now.
    loop->advance(batches.back().seconds - now + 1.0);
    loop->runUntilIdle();
    EXPECT_EQ(heard->journal.entries().size(), heardBefore);
    EXPECT_EQ(ZLVLocationManager::systemCalls().rangingReplaysStopped, 1u);
}

} // namespace
