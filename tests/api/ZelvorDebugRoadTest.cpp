// The debug object's beacon simulation on the real road: the public location data supplier, the engine
// supplier with its beacon lookup over stored mapped beacons, and an application's location-data
// listener at the end.
#include "api/ZelvorDebug.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "TestModeMainLoop.h"
#include "api/input/ZLVLocationDataSupplier.h"
#include "api/input/ZLVLocationDataSupplierDelegate.h"
#include "api/model/ZLVBeaconData.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVMappedBeacon.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/input/__ZLVBeaconCodecManager.h"
#include "engine/input/__ZLVLocationDataListener.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "support/BeaconFixtures.h"
#include "support/FixedConfigurationManager.h"
#include "support/TempFolder.h"

namespace {

// Keeps the delivered beacon data in arrival order for the test to examine once the simulation is
// over. The lock lets the list be read from the test's thread whichever thread the supplier
// delivers on.
class BeaconsHeard final : public ZLVLocationDataSupplierDelegate {
public:
    void onLocationDataSupplierMeasuredBeaconData(const std::shared_ptr<ZLVBeaconData>& beaconData) override {
        std::lock_guard lock(_mutex);
        _beacons.push_back(beaconData);
    }
    // Returns a copy made under the lock, so the caller can walk the list without holding it. The
    // shared pointers in the copy keep the beacon data alive.
    std::vector<std::shared_ptr<ZLVBeaconData>> beacons() const {
        std::lock_guard lock(_mutex);
        return _beacons;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<ZLVBeaconData>> _beacons;
};

// The engine supplier runs while it has a listener; this one hears nothing of interest here.
class EngineListener final : public __ZLVLocationDataListener {};

struct ZelvorDebugRoadTest : TestModeMainLoop {
    // Work can bounce between the global queue and the main loop, so the two are drained in turn
    // until a round finds the loop with nothing to run. The empty synchronous job acts as a
    // barrier on the queue. The limit of 20 rounds stops endless back-and-forth posting from
    // hanging the test.
    void settle() {
        for (int round = 0; round < 20; ++round) {
            ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
            if (loop->runUntilIdle() == 0) {
                return;
            }
        }
    }

    // The order of these members matters, because each initializer uses members declared above it,
    // starting with the storage, which asks the folder for its file path. Destruction runs in
    // reverse, so the fixture lets go of the storage before the folder.
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage =
        beacon_fixtures::openStorage(folder.file("zelvor-data-storage-debug-road.sqlite3"));
    std::shared_ptr<__ZLVConfigurationManager> engineConfiguration =
        std::make_shared<__ZLVConfigurationManager>(nullptr, nullptr, "");
    // Shares the test's storage, which is how beacons written by a test reach the lookup. The
    // empty weak pointer means there is no data manager behind it.
    std::shared_ptr<__ZLVBeaconCodecManager> codecManager =
        std::make_shared<__ZLVBeaconCodecManager>(storage, std::weak_ptr<__ZLVDataManager>());
    std::shared_ptr<__ZLVLocationDataSupplier> engine =
        std::make_shared<__ZLVLocationDataSupplier>(engineConfiguration, nullptr, codecManager);
    // The beacon UUIDs the debug object checks a simulated beacon against.
    std::shared_ptr<FixedConfigurationManager> configuration = std::make_shared<FixedConfigurationManager>(
        R"({"sdkConfiguration": {"uuidList": [")" + beacon_fixtures::kSiteUuid.toString() + R"("]}})");
    std::shared_ptr<ZLVLocationDataSupplier> supplier =
        ZLVLocationDataSupplier::initWithCpp(engine, configuration, nullptr, nullptr);
};

// Follows one simulated beacon from the debug object to the application's listener. The sighting
// is identified by UUID, major 7 and minor 9, and it must arrive with the level, site, building
// and coordinate stored for that beacon.
TEST_F(ZelvorDebugRoadTest, ASimulatedBeaconReachesAnApplicationsListenerWithItsStoredPlace) {
    beacon_fixtures::MappedBeaconSpec spec;
    spec.major = 7;
    spec.minor = 9;
    spec.level = 2;
    spec.site = 12;
    spec.building = 3;
    spec.latitude = 46.0512;
    spec.longitude = 14.5021;
    const auto mapped = beacon_fixtures::mappedBeacon(spec);
    ASSERT_TRUE(storage->setMappedBeacons({mapped}));
    ASSERT_TRUE(storage->setBeaconCodecs({}));
    // Dropped only after both writes, so that a lookup from here on starts from what was just
    // stored and not from an earlier read.
    codecManager->resetCache();
    const auto engineListener = std::make_shared<EngineListener>();
    engine->addListener(engineListener, nullptr);
    const auto app = std::make_shared<BeaconsHeard>();
    supplier->addListener(app);
    // Both listeners must be in place before the simulation starts, since its first sighting goes
    // out at 0 s and would otherwise be missed.
    settle();

    const auto debug =
        ZelvorDebug::initWithLocationDataSupplier(supplier, nullptr, nullptr, configuration, nullptr);
    debug->startSimulatingBeacon(ZLVMappedBeacon::initWithCpp(mapped), 0.5);
    settle();
    // Two seconds is well past the simulated 0.5 s, so a sender that failed to stop would push the
    // count above six. At ten sightings a second, 0.5 s gives five intervals and therefore 0.5 /
    // 0.1 + 1 = 6 sightings.
    loop->advance(2);
    settle();

    const auto beacons = app->beacons();
    ASSERT_EQ(beacons.size(), 6u) << "0, 0.1, ... 0.5 s";
    for (const auto& beacon : beacons) {
        EXPECT_EQ(beacon->source(), 1u);
        EXPECT_EQ(beacon->major(), 7);
        EXPECT_EQ(beacon->minor(), 9);
        EXPECT_EQ(beacon->rssi(), -20);
        EXPECT_EQ(beacon->uuid(), beacon_fixtures::kSiteUuid);
        // A fatal check, because the next expectation dereferences the location.
        ASSERT_NE(beacon->location(), nullptr);
        EXPECT_EQ(*beacon->location()->cppLocation(),
                  __ZLVLocation(__ZLVGeoPoint(46.0512, 14.5021), 2, 12, 3));
    }
    // Both registrations are undone and the queues drained while the suppliers and the listeners
    // still exist, so no delivery is pending when the test's locals go away.
    supplier->removeListener(app);
    engine->removeListener(engineListener);
    settle();
}

} // namespace
