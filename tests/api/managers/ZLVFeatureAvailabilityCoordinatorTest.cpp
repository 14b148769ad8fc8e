// The feature-availability coordinator between the permission manager (over the platform stand-ins) and
// a real engine coordinator on a real storage file and the loopback backend: what start stores and
// uploads, the four conversion tables, and which permission changes become reports.
#include "api/managers/ZLVFeatureAvailabilityCoordinator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "api/permissions/PermissionFixture.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/ReportBackend.h"
#include "support/TempFolder.h"

namespace {

// The engine coordinator, uploading to the loopback backend and counting every report it is given.
class CountingFeatureAvailabilityCoordinator : public __ZLVFeatureAvailabilityCoordinator {
public:
    // The base gets null as its first argument, so requests come from the pointer kept here,
    // through getNonVersionedRequests(). The pointer is not owned and must stay valid as long as
    // the coordinator.
    CountingFeatureAvailabilityCoordinator(std::shared_ptr<__ZLVDataStorage> storage,
                                           std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                           const __ZLVNonVersionedRequests* requests)
        : __ZLVFeatureAvailabilityCoordinator(nullptr, std::move(storage), std::move(configurationManager)),
          _requests(requests) {}

    // Counts each report, including one that repeats the state already held. The difference
    // between this count and the announcements shows which reports the engine ignored.
    void setFeatureState(__ZLVNativeFeature feature, __ZLVNativeFeatureState state) override {
        {
            std::lock_guard lock(_mutex);
            ++_reports[static_cast<int>(feature)];
        }
        __ZLVFeatureAvailabilityCoordinator::setFeatureState(feature, state);
    }
    // Reports per feature so far.
    std::map<int, int> reports() const {
        std::lock_guard lock(_mutex);
        return _reports;
    }

protected:
    // The base class asks this method for its request object, so returning the loopback backend's
    // requests sends the uploads there.
    const __ZLVNonVersionedRequests* getNonVersionedRequests() const override { return _requests; }

private:
    const __ZLVNonVersionedRequests* _requests;
    mutable std::mutex _mutex;
    std::map<int, int> _reports;
};

// What the engine announced: one entry per recorded change, as (feature, state).
class AnnouncedFeatures : public __ZLVFeatureAvailabilityCoordinatorListener {
public:
    // Called on the listener's queue while the test thread reads through seen(), hence the lock.
    void onFeatureAvailabilityCoordinatorChangedFeatureState(__ZLVNativeFeature feature,
                                                             __ZLVNativeFeatureState state) override {
        std::lock_guard lock(_mutex);
        _seen.emplace_back(static_cast<int>(feature), static_cast<int>(state));
    }
    std::vector<std::pair<int, int>> seen() const {
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<int, int>> _seen;
};

class ZLVFeatureAvailabilityCoordinatorTest : public PermissionFixture {
protected:
    void SetUp() override {
        PermissionFixture::SetUp();
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("feature-availability-facade-key!!", 32));
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
        engine = std::make_shared<CountingFeatureAvailabilityCoordinator>(storage, configurationManager,
                                                                          reports.requests());
        // The listener has a queue of its own, which heard() can wait on without touching the
        // other queues.
        engine->addListener(announced, announcedQueue);
    }

    // Switches the upload on through a run-time override. A test that expects requests must call
    // this before start(), because the reports made there are what trigger the uploads.
    void enableUpload() {
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        ASSERT_TRUE(overrides->getDataManagerConfiguration()->setBoolean(
            "isNativeFeatureAvailabilityUploadEnabled", true, false));
        configurationManager->updateRuntimeConfiguration(overrides);
    }
    // A permission manager whose first notification read has arrived, and a coordinator over it.
    void makeCoordinator() {
        permissions = ZLVPermissionManager::initWithAppStateManager(appState);
        // The notification status arrives asynchronously. Without this wait, start() could report
        // a status that has not been read yet.
        settle();
        coordinator =
            ZLVFeatureAvailabilityCoordinator::initWithMultiplatformCoordinator(engine, permissions);
    }
    // Waits behind the announcements already queued and then copies the list, so a result read
    // after start() includes what start() caused.
    std::vector<std::pair<int, int>> heard() {
        announcedQueue->dispatchSync([] {});
        return announced->seen();
    }
    // Whether the backend receives its `count`th request while the dispatch cycles of the next `cycles`
    // times 10 ms of the test's clock run.
    bool requestArrivesWithin(size_t count, int cycles) {
        // Advances the test's clock by 10 ms and then gives the backend up to 5 ms of real time,
        // once per cycle. With 30 cycles, that is 300 ms on the test's clock and about 150 ms of
        // real waiting when nothing arrives. `count` is the total since the backend started, not
        // the number of new requests.
        for (int cycle = 0; cycle < cycles; ++cycle) {
            clock.advanceMilliseconds(10);
            if (reports.backend().waitForRequests(count, std::chrono::milliseconds(5))) {
                return true;
            }
        }
        return false;
    }
    // Reads what the engine wrote, for example under "featureAvailability-bluetooth". A feature
    // that was never recorded reads as the unset real number.
    double stored(const std::string& feature) {
        return storage->getKeyValueStoreNumber("featureAvailability-" + feature);
    }

    TempFolder folder;
    // Declared before the engine coordinator, which keeps a plain pointer to this object's
    // requests, so it is destroyed after the fixture's reference to the engine.
    ReportBackend reports;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<CountingFeatureAvailabilityCoordinator> engine;
    std::shared_ptr<AnnouncedFeatures> announced = std::make_shared<AnnouncedFeatures>();
    std::shared_ptr<__ZLVSerialDispatchQueue> announcedQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("AnnouncedFeatures");
    std::shared_ptr<ZLVPermissionManager> permissions;
    std::shared_ptr<ZLVFeatureAvailabilityCoordinator> coordinator;
};

TEST_F(ZLVFeatureAvailabilityCoordinatorTest, StartStoresEveryFeatureOnceAndASecondStartNothingNew) {
    // The platform states are set before the permission manager is created, so that its first
    // reads already find them.
    ZLVCentralManager::setAuthorization(ZLVCentralManager::allowedAlways);
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedWhenInUse);
    ZLVUserNotificationCenter::setAuthorizationStatus(ZLVUserNotificationCenter::provisional);
    ZLVARConfiguration::setSupported(false);
    enableUpload();
    makeCoordinator();

    coordinator->start();
    EXPECT_EQ(stored("bluetooth"), 3);
    // The 5, 4 and 11 come from the conversion tables tested at the end: always allowed gives 5,
    // allowed in use gives 4 and provisional gives 11.
    EXPECT_EQ(stored("bluetoothPermission"), 5);
    EXPECT_EQ(stored("locationPermission"), 4);
    EXPECT_EQ(stored("notificationsPermission"), 11);
    EXPECT_EQ(stored("ARSupport"), 12);
    EXPECT_EQ(stored("location"), ZLV::kUnsetReal); // location services are not reported
    // Feature 2 is Bluetooth, 3 the location permission, 4 the Bluetooth permission, 5 the
    // notification permission and 6 AR support. The list also fixes the order of the reports, with
    // the Bluetooth permission ahead of the location permission.
    EXPECT_EQ(heard(), (std::vector<std::pair<int, int>>{{2, 3}, {4, 5}, {3, 4}, {5, 11}, {6, 12}}));
    // One upload per recorded change; the one after the last change carries all five.
    const auto first = reports.await(5, clock);
    ASSERT_EQ(first.size(), 5u);
    nlohmann::json all = {{"bluetooth", "on"},
                          {"locationPermission", "whenInUse"},
                          {"bluetoothPermission", "always"},
                          {"notificationsPermission", "provisional"},
                          {"ARSupport", "deviceNotCompatible"}};
    // The earlier uploads carry only the features recorded by then. Counting the complete bodies
    // avoids relying on the order in which requests arrive, and the timestamp is erased because it
    // cannot be predicted.
    size_t complete = 0;
    for (const auto& request : first) {
        auto body = nlohmann::json::parse(request.body);
        body.erase("timestampEpochSeconds");
        complete += body == all ? 1 : 0;
    }
    EXPECT_EQ(complete, 1u);

    coordinator->stop();
    coordinator->start();
    // The second start reports the same states again, so the count rises to 2 while the list of
    // announcements stays at five.
    EXPECT_EQ(engine->reports().at(3), 2); // reported again, recorded once
    EXPECT_EQ(heard().size(), 5u);
    // Five requests have already arrived, so waiting for the sixth shows whether the second start
    // sent anything.
    EXPECT_FALSE(requestArrivesWithin(6, 30)) << "the second start uploaded";
}

TEST_F(ZLVFeatureAvailabilityCoordinatorTest, OneLocationChangeIsReportedTwiceAndRecordedOnce) {
    makeCoordinator();
    coordinator->start();
    // A copy of the counts, needed because start() has already reported each permission and the
    // change must be measured from there.
    const auto before = engine->reports();
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedAlways);
    settle();
    // Two reports for one change are expected. The second carries the state just recorded, so the
    // engine drops it, and the pair {3, 5} appears once among the announcements.
    EXPECT_EQ(engine->reports().at(3), before.at(3) + 2);
    const auto seen = heard();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::pair<int, int>{3, 5}), 1);
    EXPECT_EQ(stored("locationPermission"), 5);

    // Stopped, it hears nothing more.
    coordinator->stop();
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::denied);
    settle();
    // Had the denial been heard, the location table would have turned it into 8. The 5 from before
    // stop() must remain.
    EXPECT_EQ(stored("locationPermission"), 5);
}

TEST_F(ZLVFeatureAvailabilityCoordinatorTest, VersionGatesAndTheLocationServicesSwitchReportNothing) {
    // Set before start(), which consults the system version when it decides what to report.
    ZLVDevice::shared().setSystemVersion("10.3");
    makeCoordinator();
    coordinator->start();
    EXPECT_EQ(stored("ARSupport"), 13); // before system version 11: not compatible, whatever the device
    EXPECT_EQ(stored("bluetoothPermission"), ZLV::kUnsetReal);
    // The stored value could also be unset because a report was ignored. The missing count shows
    // that no report was made at all.
    EXPECT_EQ(engine->reports().count(4), 0u);

    // Taken after start(), so the comparison covers just the switch, the move to the background
    // and the Bluetooth change below.
    const auto before = engine->reports();
    ZLVLocationManager::setLocationServicesEnabled(false);
    appState->changeTo(ZLVAppStateBackground);
    // A Bluetooth authorisation change on a system without it is not reported either.
    ZLVCentralManager::setAuthorization(ZLVCentralManager::denied);
    settle();
    auto after = engine->reports();
    EXPECT_EQ(after.count(4), 0u);
    // Turning location services off is not a change of the location permission, so feature 3 gains
    // no report.
    EXPECT_EQ(after.at(3), before.at(3));
    EXPECT_EQ(stored("location"), ZLV::kUnsetReal);
}

TEST_F(ZLVFeatureAvailabilityCoordinatorTest, WithoutAPermissionManagerTheReportsCarryTheConversionsOfZero) {
    // An empty pointer is accepted in place of the permission manager. start() then reports the
    // conversions of 0, and stop() must also work with nothing to observe.
    coordinator = ZLVFeatureAvailabilityCoordinator::initWithMultiplatformCoordinator(engine, {});
    coordinator->start();
    coordinator->stop();
    EXPECT_EQ(stored("bluetooth"), ZLV::kUnsetReal); // 0 is the state already held: nothing recorded
    // Unlike the Bluetooth state, the permission tables turn 0 into 1. That differs from the state
    // held at first and is therefore recorded.
    EXPECT_EQ(stored("bluetoothPermission"), 1);
    EXPECT_EQ(stored("locationPermission"), 1);
    EXPECT_EQ(stored("notificationsPermission"), 1);
    EXPECT_EQ(stored("ARSupport"), 14);
}

// The four conversion tables, "any other" rows included.
struct ConversionRow {
    const char* table;
    // Wide enough for the values of all four tables; the location value is narrowed to 32 bits
    // when it is passed on.
    int64_t platformValue;
    int32_t engineState;
};

class ZLVFeatureAvailabilityConversionTest : public ::testing::TestWithParam<ConversionRow> {};

TEST_P(ZLVFeatureAvailabilityConversionTest, PlatformValueToEngineState) {
    const ConversionRow row = GetParam();
    const std::string table = row.table;
    // No row expects -1, so a misspelt table name fails the test instead of passing unnoticed.
    int32_t converted = -1;
    if (table == "bluetoothState") {
        converted = ZLVFeatureAvailabilityCoordinator::stateForBluetoothState(row.platformValue);
    } else if (table == "bluetoothAuthorization") {
        converted = ZLVFeatureAvailabilityCoordinator::stateForBluetoothAuthorization(row.platformValue);
    } else if (table == "location") {
        converted = ZLVFeatureAvailabilityCoordinator::stateForLocationStatus(
            static_cast<int32_t>(row.platformValue));
    } else if (table == "notification") {
        converted = ZLVFeatureAvailabilityCoordinator::stateForNotificationStatus(row.platformValue);
    }
    EXPECT_EQ(converted, row.engineState);
}

// Each table includes values outside its known range, because the fallbacks differ: 0 for the
// Bluetooth state and the notification status, 1 for the Bluetooth authorisation and 8 for the
// location status.
INSTANTIATE_TEST_SUITE_P(
    Tables, ZLVFeatureAvailabilityConversionTest,
    ::testing::Values(
        ConversionRow{"bluetoothState", 0, 0}, ConversionRow{"bluetoothState", 1, 9},
        ConversionRow{"bluetoothState", 2, 6}, ConversionRow{"bluetoothState", 3, 8},
        ConversionRow{"bluetoothState", 4, 2}, ConversionRow{"bluetoothState", 5, 3},
        ConversionRow{"bluetoothState", 6, 0}, ConversionRow{"bluetoothState", -1, 0},
        ConversionRow{"bluetoothAuthorization", 0, 1}, ConversionRow{"bluetoothAuthorization", 1, 7},
        ConversionRow{"bluetoothAuthorization", 2, 8}, ConversionRow{"bluetoothAuthorization", 3, 5},
        ConversionRow{"bluetoothAuthorization", 4, 1}, ConversionRow{"bluetoothAuthorization", -7, 1},
        ConversionRow{"location", 0, 1}, ConversionRow{"location", 1, 7}, ConversionRow{"location", 2, 8},
        ConversionRow{"location", 3, 5}, ConversionRow{"location", 4, 4}, ConversionRow{"location", 5, 8},
        ConversionRow{"location", -1, 8}, ConversionRow{"notification", 0, 1},
        ConversionRow{"notification", 1, 8}, ConversionRow{"notification", 2, 3},
        ConversionRow{"notification", 3, 11}, ConversionRow{"notification", 4, 6},
        ConversionRow{"notification", 5, 0}, ConversionRow{"notification", -1, 0}),
    [](const ::testing::TestParamInfo<ConversionRow>& info) {
        // Test names may hold only letters, digits and underscores, so the minus sign is spelled
        // out: -7 in the authorisation table becomes "bluetoothAuthorizationMinus7". The names
        // must also be unique, so no table may list the same value twice.
        const int64_t value = info.param.platformValue;
        return std::string(info.param.table) +
               (value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value));
    });

} // namespace
