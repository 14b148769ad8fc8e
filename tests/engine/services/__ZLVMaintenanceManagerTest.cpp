// The maintenance manager against the loopback backend: one record per beacon and collection with the
// shortest advertisement gap, the upload at stop, and start and stop following the positioning switch.
#include "engine/services/__ZLVMaintenanceManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/ManualClock.h"
#include "support/ReportBackend.h"
#include "support/SettablePositionManager.h"
#include "support/TempFolder.h"

namespace {

const __ZLVUuid kMaintenanceUuidA("f7826da6-4fa2-4e98-8024-bc5b71e0893e");
const __ZLVUuid kMaintenanceUuidB("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");

class LoopbackMaintenanceManager : public __ZLVMaintenanceManager {
public:
    LoopbackMaintenanceManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                               std::weak_ptr<__ZLVPositionManager> positionManager,
                               const __ZLVNonVersionedRequests* requests)
        : __ZLVMaintenanceManager(nullptr, std::move(configurationManager), {}, std::move(positionManager)),
          _requests(requests) {}
    // A reading as the location data supplier hands it over: on the manager queue.
    void hear(const __ZLVUuid& uuid, char battery) {
        const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreBluetooth, 7, 9, uuid, -60,
                                     {{"kZLVUniqueNameKey", "ab"},
                                      {"kZLVFirmwareKey", std::string("\x01\x02", 2)},
                                      {"kZLVTxPowerKey", std::string("\xC5", 1)},
                                      {"kZLVBatteryKey", std::string(1, battery)}},
                                     __ZLVTime::now());
        const __ZLVBeaconData reading(raw, __ZLVLocation(46.06, 14.51), true, {});
        getQueue()->dispatchSync([&] { onLocationDataSupplierReceivedBeaconData(reading); });
    }

protected:
    const __ZLVNonVersionedRequests* getNonVersionedRequests() const override { return _requests; }

private:
    const __ZLVNonVersionedRequests* _requests;
};

class MaintenanceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("maintenance-manager-key-32bytes!", 32));
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
        configure(true);
        positionManager->setCurrent(__ZLVCalculatedLocation(
            __ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 1, 12, 3), __ZLVCalculatedLocationType{},
            __ZLVCalculatedLocationState{}, __ZLVCalculatedLocation::Accuracy(1.0),
            __ZLVCalculatedLocation::Heading(0.0), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
            __ZLVHeadingAccuracyClass{}));
        manager = std::make_shared<LoopbackMaintenanceManager>(configurationManager, positionManager,
                                                               reports.requests());
    }
    void TearDown() override { manager->stop(); }

    void configure(bool positioning) {
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        ASSERT_TRUE(overrides->getDataManagerConfiguration()->setBoolean("isBeaconStatusesUploadEnabled",
                                                                         true, false));
        ASSERT_TRUE(overrides->getPositionManagerConfiguration()->setBoolean("isCoreLocationEnabled",
                                                                             positioning, false));
        configurationManager->updateRuntimeConfiguration(overrides);
    }

    // A test's manual time; first, so that it outlives every thread that may wait on it.
    std::optional<ManualClock> clock;
    TempFolder folder;
    ReportBackend reports;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<SettablePositionManager> positionManager = std::make_shared<SettablePositionManager>();
    std::shared_ptr<LoopbackMaintenanceManager> manager;
};

TEST_F(MaintenanceManagerTest, OneRecordPerBeaconWithTheShortestGapUploadedAtStop) {
    manager->start();
    // Starts at the real clocks and moves only the wall clock, so the network coordinator's schedule (on
    // the monotonic clock) is where it was once the real clocks are back.
    clock.emplace(__ZLVTime::nowInMilliseconds() * 1000, __ZLVTime::steadyMicroseconds());
    manager->hear(kMaintenanceUuidA, 90);
    clock->stepSystemClock(30'000);
    manager->hear(kMaintenanceUuidA, 80);
    clock->stepSystemClock(970'000);
    manager->hear(kMaintenanceUuidA, 70);
    // Same major and minor, another UUID: a beacon of its own.
    manager->hear(kMaintenanceUuidB, -5);
    const int64_t last = __ZLVTime::nowInMilliseconds();
    clock->uninstall();
    manager->stop();

    const auto requests = reports.await(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/v8/beacons/all/statuses");
    const auto body = nlohmann::json::parse(requests[0].body);
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(body.size(), 2u);
    // Key order: the key ends with the UUID's bytes reversed, so A (...0x3e) comes before B (...0x4d).
    const auto& first = body[0];
    EXPECT_EQ(first.value("advertisementInterval", 0), 970);
    EXPECT_EQ(first.value("batteryLevel", 0), 70);
    EXPECT_EQ(first.value("timestampUtcEpochSeconds", int64_t{0}), last);
    EXPECT_EQ(first.value("beaconIdentifier", ""), "61 62");
    EXPECT_EQ(first.value("firmware", ""), "01 02");
    EXPECT_EQ(first.value("txPowerLevel", ""), "c5");
    EXPECT_EQ(first.value("major", 0), 7);
    EXPECT_EQ(first.value("minor", 0), 9);
    EXPECT_TRUE(first.contains("detectedFrom") && first["detectedFrom"].is_object());
    const auto& second = body[1];
    EXPECT_EQ(second.value("advertisementInterval", 0), -999999);
    EXPECT_EQ(second.value("batteryLevel", 0), -5);
    EXPECT_FALSE(reports.backend().waitForRequests(2, std::chrono::milliseconds(300)));
}

TEST_F(MaintenanceManagerTest, BeaconsHeardWithoutIndoorPositionAreSkipped) {
    positionManager->setCurrent(__ZLVCalculatedLocation(__ZLVGeoPoint(46.05, 14.5)));
    manager->start();
    manager->hear(kMaintenanceUuidA, 50);
    manager->stop();
    EXPECT_FALSE(reports.backend().waitForRequests(1, std::chrono::milliseconds(300)));
}

TEST_F(MaintenanceManagerTest, ThePositioningSwitchStartsAndStopsOnlyWhileTheEngineRuns) {
    configure(false);
    manager->start();
    EXPECT_TRUE(manager->getQueue()->isTimerPaused()) << "positioning off: not collecting";
    configure(true);
    manager->getQueue()->dispatchSync([] {});
    EXPECT_FALSE(manager->getQueue()->isTimerPaused()) << "switched on: collecting";
    configure(false);
    manager->getQueue()->dispatchSync([] {});
    EXPECT_TRUE(manager->getQueue()->isTimerPaused());

    configure(true);
    manager->getQueue()->dispatchSync([] {});
    manager->stop();
    // With the engine off, switching positioning on must not start beacon scanning.
    configure(false);
    configure(true);
    manager->getQueue()->dispatchSync([] {});
    EXPECT_TRUE(manager->getQueue()->isTimerPaused());
    manager->hear(kMaintenanceUuidA, 50);
    manager->flushCache();
    EXPECT_FALSE(reports.backend().waitForRequests(1, std::chrono::milliseconds(300)));
}

} // namespace
