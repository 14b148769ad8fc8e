// A one-minute walk of the sample mall takes the platform's road for its beacons: the location manager
// stand-in plays the walk's ranging while the library's beacon region is ranged, the location-services
// coordinator hands each beacon to the public location data supplier, which feeds the engine supplier
// (the mall's lookup codec), and the position manager's positions reach an application's delegate.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "api/ZLVPositionManagerDelegate.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVLocationDataSupplier.h"
#include "api/managers/ZLVAppStateManagerInterface.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "platform/location/ZLVLocationManager.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "support/FixedConfigurationManager.h"
#include "support/PositionWalkRun.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"
#include "tools/walk-simulator/PacedClock.h"
#include "tools/walk-simulator/WalkRangingBatches.h"

namespace {

class SupplierWalkApp final : public ZLVAppStateManagerInterface {
public:
    void addListener(const std::shared_ptr<ZLVAppStateManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVAppStateManagerDelegate>&) override {}
    ZLVAppState getApplicationState() const override { return ZLVAppStateForeground; }
};

class SupplierWalkPositions final : public ZLVPositionManagerDelegate {
public:
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) override {
        std::lock_guard lock(_mutex);
        _locations.push_back(*location->cppCalculatedLocation());
    }
    std::vector<__ZLVCalculatedLocation> locations() const {
        std::lock_guard lock(_mutex);
        return _locations;
    }

private:
    mutable std::mutex _mutex;
    std::vector<__ZLVCalculatedLocation> _locations;
};

TEST(LocationSupplierWalkTest, AWalksRangingPlayedByTheLocationStandInGivesPositionsToAnApplication) {
    TestWatchdog watchdog{std::chrono::seconds(300)};
    const walk_simulator::Mall mall;
    const walk_simulator::Walk walk = mall.walk(11, 60.0, 1);
    const auto batches = walk_simulator::platformRangingBatches(walk);
    ASSERT_GE(batches.size(), 50u);
    std::unordered_set<__ZLVUuid> uuids;
    for (const auto& beacon : mall.beacons()) {
        uuids.insert(beacon.uuid);
    }
    ASSERT_EQ(uuids.size(), 1u);
    const __ZLVUuid uuid = *uuids.begin();

    TempFolder folder;
    walk_simulator::PacedClock clock;
    const auto loop = ZLVMainLoop::makeForTests([&](int64_t microseconds) { clock.advance(microseconds); });
    ZLVMainLoop::install(loop);
    ZLVLocationManager::resetSystem();
    ZLVLocationManager::setRangingBatches(batches);
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedWhenInUse);
    ZLVLocationManager::setRegionState(ZLVCoreLocationCoordinator::beaconRegionIdentifier(uuid),
                                       ZLVLocationManager::regionStateInside);

    // The configuration names the mall's UUID: the supplier's beacon request ranges its region.
    const auto configuration = std::make_shared<FixedConfigurationManager>(
        R"({"sdkConfiguration": {"uuidList": [")" + uuid.toString() + R"("]}})");
    const auto coordinator =
        ZLVCoreLocationCoordinator::initWithAppStateManager(std::make_shared<SupplierWalkApp>());
    std::shared_ptr<ZLVLocationDataSupplier> supplier;
    const auto positions = std::make_shared<SupplierWalkPositions>();
    walk_simulator::WalkResult result;
    size_t rangedReadings = 0;
    {
        walk_simulator::PositionManagerRig rig(
            mall.beacons(), false, folder.file("zelvor-supplier-walk.sqlite3"), {},
            [&](walk_simulator::PositionManagerRig& engineRig) {
                supplier = ZLVLocationDataSupplier::initWithCpp(engineRig.locationSupplier(), configuration,
                                                                nullptr, coordinator);
            });
        const auto facade = ZLVPositionManager::initWithCpp(
            std::shared_ptr<__ZLVPositionManager>(std::shared_ptr<void>(), &rig.manager()));
        facade->addListener(positions);
        // The position manager's start started the engine supplier, and it this supplier: on the main
        // thread it asks for the ranging, which starts the stand-in's replay.
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        loop->runUntilIdle();
        ASSERT_TRUE(ZLVLocationManager::isRangingReplayRunning());

        // Motion straight into the engine's sensor supplier, ranging through the stand-in: each batch is
        // handed to the main loop once its second is over.
        const __ZLVTime::TimePoint start = __ZLVTime::now();
        size_t nextBatch = 0;
        size_t nextAltitude = 0;
        for (size_t index = 0; index < walk.inertial.size(); ++index) {
            const auto& sample = walk.inertial[index];
            const double now = sample.seconds + walk_simulator::kInertialPeriod;
            loop->advance(walk_simulator::kInertialPeriod);
            rig.feelMotion(sample.toInertialData(__ZLVTime::now()));
            while (nextAltitude < walk.barometer.size() &&
                   walk.barometer[nextAltitude].seconds <= now + 1e-9) {
                rig.feelAltitude(walk.barometer[nextAltitude].toBarometerData(__ZLVTime::now()));
                ++nextAltitude;
            }
            if (nextBatch < batches.size() && now >= batches[nextBatch].seconds - 1e-9) {
                ASSERT_TRUE(
                    ZLVLocationManager::waitForRangingBatches(nextBatch + 1, std::chrono::seconds(5)));
                loop->runUntilIdle();
                for (const ZLVBeacon& beacon : batches[nextBatch].beacons) {
                    rangedReadings += ZLVPositioningTypes::isValidRssi(beacon.rssi) ? 1 : 0;
                }
                ++nextBatch;
            }
            if ((index + 1) % 5 == 0) {
                rig.settle();
            }
        }
        rig.settle();
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        facade->removeListener(positions);
        result = walk_simulator::scoreWalk(mall, walk, positions->locations(), start);
    }
    loop->runUntilIdle();
    supplier.reset();
    ZLVLocationManager::resetSystem();
    ZLVMainLoop::install(nullptr);

    RecordProperty("published", static_cast<int>(result.published()));
    RecordProperty("onWalkLevel", static_cast<int>(result.onWalkLevel));
    RecordProperty("rangedReadings", static_cast<int>(rangedReadings));
    RecordProperty("medianErrorCm",
                   static_cast<int>(walk_simulator::errorFigures(result.horizontalErrors).median * 100));
    EXPECT_GT(rangedReadings, 100u);
    // About one position a second once the engine has decided the phone is indoors, nearly all of them
    // on the walked level.
    EXPECT_GE(result.published(), 40u);
    EXPECT_GE(static_cast<double>(result.onWalkLevel), 0.9 * static_cast<double>(result.published()));
    EXPECT_LT(walk_simulator::errorFigures(result.horizontalErrors).median, 8.0); // metres
}

} // namespace
