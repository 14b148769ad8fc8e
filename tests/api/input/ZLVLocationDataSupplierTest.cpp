// The public location data supplier between the platform coordinators and the engine location data
// supplier: beacon readings (UUID map, source, advertisement keys) fed to the engine, the folded service
// state, satellite fixes and regions, the trackings the configuration asks of the location-services
// coordinator, and the two bridges (the engine's native supplier, the application's delegates), ending
// with the whole road from the location manager stand-in's ranging to an application's delegate.
#include "api/input/ZLVLocationDataSupplier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/input/ZLVBeaconTrackingConfiguration.h"
#include "api/input/ZLVCoreBluetoothCoordinator.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVGpsLocationTrackingConfiguration.h"
#include "api/input/ZLVGpsRegionTrackingConfiguration.h"
#include "api/input/__ZLVLocationDataListenerWrapper.h"
#include "api/input/__ZLVLocationDataSupplierWrapper.h"
#include "api/managers/ZLVAppStateManagerInterface.h"
#include "api/model/ZLVBeaconData.h"
#include "api/model/ZLVGeofenceServiceEvent.h"
#include "api/model/ZLVLocation.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/input/__ZLVBeaconCodecManager.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVGpsLocation.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"
#include "support/AllocationCounter.h"
#include "support/BeaconFixtures.h"
#include "support/FixedConfigurationManager.h"
#include "support/LogCapture.h"
#include "support/SampleMallGeofences.h"
#include "support/TempFolder.h"

namespace {

using beacon_fixtures::kSiteUuid;
using beacon_fixtures::MappedBeaconSpec;
using Operation = ZLVLocationDataSupplierDelegate::Operation;

// It only has to differ from the site's UUID, so that a reading can contradict what the UUID map
// holds.
const __ZLVUuid kOtherUuid("e2c56db5-dffb-48d2-b060-d0f5a71096e0");

// The configuration facade as a test changes it: a new document, then the facade's notification.
class ChangingConfigurationManager final : public ZLVConfigurationManagerInterface {
public:
    explicit ChangingConfigurationManager(const std::string& json) : _fixed(json) {}

    // The new document is set before anybody is told, so a listener that reads the configuration
    // inside its callback gets the new values. The listeners are copied under the lock and called
    // after it is released: one that adds or removes itself in the callback would otherwise lock
    // the same mutex twice.
    void change(const std::string& json) {
        _fixed.setDocument(json);
        std::vector<std::weak_ptr<ZLVConfigurationManagerDelegate>> listeners;
        {
            std::lock_guard lock(_mutex);
            listeners = _listeners;
        }
        for (const auto& weak : listeners) {
            if (const auto listener = weak.lock()) {
                listener->onConfigurationManagerChangedConfiguration();
            }
        }
    }
    // Expired entries count too, since only removeListener takes one out. A count of 0 therefore
    // shows that the listener was really removed, not merely that it has died.
    size_t listenerCount() const {
        std::lock_guard lock(_mutex);
        return _listeners.size();
    }

    void addListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener) override {
        std::lock_guard lock(_mutex);
        _listeners.push_back(listener);
    }
    void removeListener(const std::shared_ptr<ZLVConfigurationManagerDelegate>& listener) override {
        std::lock_guard lock(_mutex);
        // An expired entry locks to null and so does not match a living listener; it stays in the
        // list and change() passes over it.
        std::erase_if(_listeners, [&](const auto& weak) { return weak.lock() == listener; });
    }
    std::shared_ptr<ZLVConfiguration> globalConfiguration() const override {
        return _fixed.globalConfiguration();
    }
    // The building is ignored: whatever the identifier, the answer is the global configuration.
    std::shared_ptr<ZLVConfiguration> configurationForBuilding(int32_t) const override {
        return _fixed.globalConfiguration();
    }
    void updateRuntimeConfiguration(const std::shared_ptr<ZLVMutableConfiguration>&) override {}

private:
    FixedConfigurationManager _fixed;
    mutable std::mutex _mutex;
    std::vector<std::weak_ptr<ZLVConfigurationManagerDelegate>> _listeners;
};

// A configuration document: the site's beacon UUID, and the position section's members as given.
std::string supplierDocument(const std::string& positionMembers = "") {
    // The argument is pasted in as bare JSON members, without braces. With "activityType": 4 the
    // position section becomes {"activityType": 4}; with the default it is an empty object and the
    // settings keep their defaults.
    return R"({"sdkConfiguration": {"uuidList": [")" + kSiteUuid.toString() +
           R"("]}, "positionManagerConfiguration": {)" + positionMembers + "}}";
}

// With the state fixed at foreground and no listener kept, the coordinator sees no app state
// change in these tests.
class ForegroundApp final : public ZLVAppStateManagerInterface {
public:
    void addListener(const std::shared_ptr<ZLVAppStateManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVAppStateManagerDelegate>&) override {}
    ZLVAppState getApplicationState() const override { return ZLVAppStateForeground; }
};

// What the engine supplier published, as its own listeners hear it.
class EngineHeard final : public __ZLVLocationDataListener {
public:
    void onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) override {
        std::lock_guard lock(_mutex);
        _beacons.push_back(beaconData);
    }
    void onLocationDataSupplierChangedServiceState(__ZLVPositioningServiceState state) override {
        std::lock_guard lock(_mutex);
        _states.push_back(state);
    }
    void onLocationDataSupplierReceivedGpsLocation(const __ZLVGpsLocation& location) override {
        std::lock_guard lock(_mutex);
        _fixes.push_back(location);
    }
    void onLocationDataSupplierReceivedGeofenceEvent(const __ZLVGeofenceServiceEvent& event) override {
        std::lock_guard lock(_mutex);
        _events.push_back(event);
    }
    std::vector<__ZLVBeaconData> beacons() const {
        std::lock_guard lock(_mutex);
        return _beacons;
    }
    std::vector<__ZLVPositioningServiceState> states() const {
        std::lock_guard lock(_mutex);
        return _states;
    }
    std::vector<__ZLVGpsLocation> fixes() const {
        std::lock_guard lock(_mutex);
        return _fixes;
    }
    std::vector<__ZLVGeofenceServiceEvent> events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }

private:
    // It guards the four lists, since the engine may call from its own queue while the test reads.
    // The getters return copies, so a result stays as it was when later calls add to the lists.
    mutable std::mutex _mutex;
    std::vector<__ZLVBeaconData> _beacons;
    std::vector<__ZLVPositioningServiceState> _states;
    std::vector<__ZLVGpsLocation> _fixes;
    std::vector<__ZLVGeofenceServiceEvent> _events;
};

// An application's delegate; it implements every operation, or only `only`.
class AppHeard final : public ZLVLocationDataSupplierDelegate {
public:
    explicit AppHeard(std::optional<Operation> only = std::nullopt) : _only(only) {}

    // Without a chosen operation the answer is yes to each one; with one chosen, yes to that one
    // alone. The bridge test uses this to show that nothing is built for an operation answered
    // with no.
    bool respondsTo(Operation operation) const override { return !_only || *_only == operation; }
    void onLocationDataSupplierMeasuredBeaconData(const std::shared_ptr<ZLVBeaconData>& beaconData) override {
        std::lock_guard lock(_mutex);
        _beacons.push_back(beaconData);
    }
    void onLocationDataSupplierChangedServiceState(ZLVPositioningServiceState state) override {
        std::lock_guard lock(_mutex);
        _states.push_back(state);
    }
    void onLocationDataSupplierReceivedGeofenceEvent(
        const std::shared_ptr<ZLVGeofenceServiceEvent>& event) override {
        std::lock_guard lock(_mutex);
        _events.push_back(event);
    }
    std::vector<std::shared_ptr<ZLVBeaconData>> beacons() const {
        std::lock_guard lock(_mutex);
        return _beacons;
    }
    std::vector<ZLVPositioningServiceState> states() const {
        std::lock_guard lock(_mutex);
        return _states;
    }
    std::vector<std::shared_ptr<ZLVGeofenceServiceEvent>> events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }

private:
    // Constant after construction, so respondsTo reads it without the lock.
    const std::optional<Operation> _only;
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<ZLVBeaconData>> _beacons;
    std::vector<ZLVPositioningServiceState> _states;
    std::vector<std::shared_ptr<ZLVGeofenceServiceEvent>> _events;
};

// The sample mall's global geofences as the geofence manager asks for their regions.
std::vector<__ZLVGeofenceServiceEvent> globalGeofenceRegions() {
    std::vector<__ZLVGeofenceServiceEvent> regions;
    for (const auto& geofence : sample_mall::globalGeofences()) {
        // The identifier and the circle are all a region request fills in here; the event type
        // keeps its default, since nothing has been crossed yet.
        __ZLVGeofenceServiceEvent region;
        region.identifier = geofence->getFid();
        region.geoCircle = geofence->getGeoCircle();
        regions.push_back(region);
    }
    return regions;
}

struct LocationSupplierTest : TestModeMainLoop {
    void SetUp() override {
        TestModeMainLoop::SetUp();
        ZLVLocationManager::resetSystem();
    }
    void TearDown() override {
        // The order matters: the engine's listener leaves first, settle runs the work this has
        // queued, and only then is the supplier let go, while engine, coordinator and loop still
        // exist. A test that has already released the supplier passes through here unharmed, as
        // resetting an empty pointer does nothing.
        engine->removeListener(engineHeard);
        settle();
        supplier.reset();
        ZLVLocationManager::resetSystem();
        TestModeMainLoop::TearDown();
    }

    // Starts the engine supplier the engine's way, by its first listener, over the stored mapped
    // beacons (no codec stored: the lookup codec). The engine then starts this supplier, on the main
    // thread.
    void startEngine(const std::vector<MappedBeaconSpec>& stored = {}) {
        std::vector<std::shared_ptr<__ZLVMappedBeacon>> mapped;
        for (const auto& spec : stored) {
            mapped.push_back(beacon_fixtures::mappedBeacon(spec));
        }
        // Beacons and codecs are stored before the cache is reset and the first listener added. In
        // another order the engine could start on what the codec manager had read earlier.
        ASSERT_TRUE(storage->setMappedBeacons(mapped));
        ASSERT_TRUE(storage->setBeaconCodecs({}));
        codecManager->resetCache();
        engine->addListener(engineHeard, nullptr);
        settle();
    }
    // Runs the engine's process-wide queue and the main loop until neither has work left.
    void settle() {
        // Work can pass back and forth: a task on the engine's queue may post to the main loop,
        // and that one may queue engine work again. So one empty pass of the loop is not enough.
        // If the loop runs 3 tasks, a new round begins; if it runs 0, the queue is flushed once
        // more, and a second 0 ends the wait. Twenty rounds are the limit.
        for (int round = 0; round < 20; ++round) {
            // An empty task run synchronously returns after the work queued ahead of it, which is
            // how the queue is waited for.
            ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
            if (loop->runUntilIdle() == 0) {
                ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
                if (loop->runUntilIdle() == 0) {
                    return;
                }
            }
        }
    }
    const std::shared_ptr<ZLVLocationManager>& platform() const { return coordinator->locationManager(); }
    // The circular regions the platform monitors (the beacon region aside).
    std::unordered_set<std::string> monitoredGeofenceRegions() const {
        // A set, because the platform's order of regions does not matter to the comparisons.
        std::unordered_set<std::string> names;
        for (const ZLVRegion& region : platform()->monitoredRegions()) {
            if (region.kind() == ZLVRegion::Kind::circular) {
                names.insert(region.identifier());
            }
        }
        return names;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the storage
    // whose database file lies in it. The same order lets the supplier, built from engine,
    // configuration, bluetooth and coordinator, stand after all four.
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage =
        beacon_fixtures::openStorage(folder.file("zelvor-data-storage-public-supplier.sqlite3"));
    std::shared_ptr<__ZLVConfigurationManager> engineConfiguration =
        std::make_shared<__ZLVConfigurationManager>(nullptr, nullptr, "");
    std::shared_ptr<__ZLVBeaconCodecManager> codecManager =
        std::make_shared<__ZLVBeaconCodecManager>(storage, std::weak_ptr<__ZLVDataManager>());
    // Shared by the fixture and the supplier. Tests call it directly to play the engine's side,
    // for instance to ask for geofence regions.
    std::shared_ptr<__ZLVLocationDataSupplier> engine =
        std::make_shared<__ZLVLocationDataSupplier>(engineConfiguration, nullptr, codecManager);
    std::shared_ptr<ChangingConfigurationManager> configuration =
        std::make_shared<ChangingConfigurationManager>(supplierDocument());
    std::shared_ptr<ZLVCoreLocationCoordinator> coordinator =
        ZLVCoreLocationCoordinator::initWithAppStateManager(std::make_shared<ForegroundApp>());
    // Without a permission manager it never makes a central manager: its state stays 0.
    std::shared_ptr<ZLVCoreBluetoothCoordinator> bluetooth =
        ZLVCoreBluetoothCoordinator::initWithConfigurationManager(configuration, nullptr);
    std::shared_ptr<ZLVLocationDataSupplier> supplier =
        ZLVLocationDataSupplier::initWithCpp(engine, configuration, bluetooth, coordinator);
    std::shared_ptr<EngineHeard> engineHeard = std::make_shared<EngineHeard>();
};

// ---- Service state ----------------------------------------------------------------------------------

struct ServiceStateRow {
    int32_t authorisation;
    int64_t bluetooth;
    // The folded state as a plain number, so that the table can be written in digits and compared
    // with the cast result.
    uint64_t expected;
};

class ServiceStateTable : public ::testing::TestWithParam<ServiceStateRow> {};

std::vector<ServiceStateRow> serviceStateRows() {
    // Rows: authorisation 0 to 4 and another value; columns: Bluetooth 0 to 5 and another value.
    const int32_t authorisations[] = {0, 1, 2, 3, 4, 9};
    // The last column, 7, stands for a Bluetooth state outside 0 to 5. Its outcome depends on the
    // authorisation: 4 when not determined, 1 when restricted or denied, 6 when granted, 0 for an
    // authorisation outside 0 to 4.
    const int64_t bluetoothStates[] = {0, 1, 2, 3, 4, 5, 7};
    // Indexed by position in the two arrays above. Authorisation 3 with Bluetooth 4 is row 3,
    // column 4, and gives 2; the same authorisation with Bluetooth 5 gives 6. A new value needs an
    // entry in its array, in the table and in the loop bounds below.
    const uint64_t table[6][7] = {
        {4, 4, 3, 1, 2, 6, 4}, // not determined
        {1, 1, 1, 1, 1, 1, 1}, // restricted
        {1, 1, 1, 1, 1, 1, 1}, // denied
        {0, 0, 3, 1, 2, 6, 6}, // always
        {0, 0, 3, 1, 2, 6, 6}, // when in use
        {0, 0, 3, 1, 2, 6, 0}, // another value
    };
    std::vector<ServiceStateRow> rows;
    // Six rows of seven columns make 42 cases; the two negative ones bring the total to 44.
    for (size_t row = 0; row < 6; ++row) {
        for (size_t column = 0; column < 7; ++column) {
            rows.push_back({authorisations[row], bluetoothStates[column], table[row][column]});
        }
    }
    // A negative Bluetooth state is another value too.
    rows.push_back({3, -1, 6});
    // Both negative cases agree with the last column of their table row: 6 for authorisation 3, 4
    // for authorisation 0.
    rows.push_back({0, -1, 4});
    return rows;
}

TEST_P(ServiceStateTable, FoldsTheAuthorisationAndTheBluetoothState) {
    const ServiceStateRow row = GetParam();
    // The function takes the Bluetooth state first, the reverse of the field order in the row.
    // Both are integers, so a swap would compile.
    EXPECT_EQ(static_cast<uint64_t>(ZLVLocationDataSupplier::computeAggregatedServiceStateWithCBState(
                  row.bluetooth, row.authorisation)),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(AuthorisationByBluetooth, ServiceStateTable, ::testing::ValuesIn(serviceStateRows()),
                         [](const ::testing::TestParamInfo<ServiceStateRow>& info) {
                             // A test name may hold only letters, digits and underscores here, so
                             // the sign is spelled out: authorisation 3 with Bluetooth -1 is named
                             // "L3_Bminus1".
                             return "L" + std::to_string(info.param.authorisation) + "_B" +
                                    (info.param.bluetooth < 0 ? std::string("minus") : std::string()) +
                                    std::to_string(info.param.bluetooth < 0 ? -info.param.bluetooth
                                                                            : info.param.bluetooth);
                         });

TEST_F(LocationSupplierTest, EveryStateReportIsPublishedChangedOrNotAndAnApplicationHearsIt) {
    const auto app = std::make_shared<AppHeard>();
    supplier->addListener(app);
    settle(); // the delegate is the engine supplier's first listener: it starts
    // Four reports, four published states. Authorisation 3 with Bluetooth still 0 folds to
    // Unknown; Bluetooth 5 makes it Ready; the second 5 changes nothing and is published all the
    // same; Bluetooth 4 ends in BluetoothOff.
    supplier->onCoreLocationDidChangeAuthorizationStatus(3);
    supplier->onCoreBluetoothDidUpdateState(5);
    supplier->onCoreBluetoothDidUpdateState(5);
    supplier->onCoreBluetoothDidUpdateState(4);
    settle();
    using S = __ZLVPositioningServiceState;
    EXPECT_EQ(engine->getServiceState(), S::BluetoothOff);
    EXPECT_EQ(app->states(), (std::vector<ZLVPositioningServiceState>{
                                 ZLVPositioningServiceStateUnknown, ZLVPositioningServiceStateReady,
                                 ZLVPositioningServiceStateReady, ZLVPositioningServiceStateBluetoothOff}));
    // A value the public layer does not know reaches the application as Unknown.
    engine->advertiseServiceState(static_cast<S>(7));
    settle();
    EXPECT_EQ(app->states().back(), ZLVPositioningServiceStateUnknown);
    supplier->removeListener(app);
}

TEST_F(LocationSupplierTest, StartTakesBothStatesWithoutPublishingAndBluetoothInputOffGivesZero) {
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedAlways);
    // The switch is set before the start, because the start is what reads both states.
    // Authorisation 3 with Bluetooth 0 then folds to Unknown.
    configuration->change(supplierDocument(R"("isCoreBluetoothEnabled": false)"));
    startEngine();
    EXPECT_EQ(supplier->coreLocationState(), 3);
    EXPECT_EQ(supplier->coreBluetoothState(), 0);
    EXPECT_EQ(supplier->serviceState(), ZLVPositioningServiceStateUnknown);
    EXPECT_EQ(engine->getServiceState(), __ZLVPositioningServiceState::Unknown);
    // The authorisation did move from its initial value, yet the listener has heard nothing: the
    // start stores the states, and only a report from a coordinator publishes.
    EXPECT_TRUE(engineHeard->states().empty());
}

// ---- Beacon readings --------------------------------------------------------------------------------

TEST_F(LocationSupplierTest, TheUuidMapFillsInMissingUuidsAndTakesAChangedOneWithAWarning) {
    startEngine();
    // Made after the start, so the counts cover only what the readings below write.
    LogCapture log;
    // The readings share the map key "1:2". The first stores the site's UUID, the second has none
    // and takes it from the map, the third replaces it with one warning, and the fourth takes the
    // replacement. The falling RSSI, -70 to -73, tells them apart on arrival.
    supplier->processAndAdvertiseBeaconDataFromSource(1, 1, 2, -70, kSiteUuid, std::nullopt);
    supplier->processAndAdvertiseBeaconDataFromSource(1, 1, 2, -71, std::nullopt, std::nullopt);
    EXPECT_FALSE(log.contains("Found a beacon with same major/minor"));
    supplier->processAndAdvertiseBeaconDataFromSource(1, 1, 2, -72, kOtherUuid, std::nullopt);
    EXPECT_EQ(log.count("Found a beacon with same major/minor, different UUID. Updating UUID map anyway."),
              1u);
    supplier->processAndAdvertiseBeaconDataFromSource(1, 1, 2, -73, std::nullopt, std::nullopt);
    // Never seen with a UUID: the nil identifier, which the engine drops.
    supplier->processAndAdvertiseBeaconDataFromSource(1, 1, 3, -74, std::nullopt, std::nullopt);
    settle();
    const auto beacons = engineHeard->beacons();
    // Five readings went in; the one for major 1, minor 3 was dropped, so four came out.
    ASSERT_EQ(beacons.size(), 4u);
    const __ZLVUuid expected[] = {kSiteUuid, kSiteUuid, kOtherUuid, kOtherUuid};
    for (size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(beacons[index].getUuid(), expected[index]) << index;
        EXPECT_EQ(beacons[index].getRssi(), -70 - static_cast<int32_t>(index));
    }
    EXPECT_EQ(supplier->majorMinorUuidMap().at("1:2"), kOtherUuid);
    // A failed lookup leaves no entry behind, so the nil identifier cannot be handed to a later
    // reading of 1:3.
    EXPECT_FALSE(supplier->majorMinorUuidMap().contains("1:3"));

    // stop forgets the map.
    supplier->stop();
    EXPECT_TRUE(supplier->majorMinorUuidMap().empty());
}

TEST_F(LocationSupplierTest, SourceOneIsRangingAndEveryOtherSourceIsBluetooth) {
    startEngine();
    // Value 1 is the only one with a meaning of its own; 0, 3 and 5 show that the rest fall to
    // Bluetooth without being refused.
    const struct {
        uint64_t source;
        __ZLVBeaconSource expected;
    } cases[] = {{1, __ZLVBeaconSource::CoreLocation},
                 {5, __ZLVBeaconSource::CoreBluetooth},
                 {0, __ZLVBeaconSource::CoreBluetooth},
                 {3, __ZLVBeaconSource::CoreBluetooth}};
    for (const auto& c : cases) {
        supplier->processAndAdvertiseBeaconDataFromSource(c.source, 4, 5, -60, kSiteUuid, std::nullopt);
    }
    settle();
    const auto beacons = engineHeard->beacons();
    ASSERT_EQ(beacons.size(), std::size(cases));
    // Compared by position: the same beacon with the same RSSI four times must arrive four times
    // and in order, so no reading may be merged with the one before.
    for (size_t index = 0; index < beacons.size(); ++index) {
        EXPECT_EQ(beacons[index].getSource(), cases[index].expected) << cases[index].source;
    }
}

TEST_F(LocationSupplierTest, AReadingHandedInOffTheMainThreadIsFedOnIt) {
    startEngine();
    std::thread other(
        [this] { supplier->processAndAdvertiseBeaconDataFromSource(1, 8, 9, -65, kSiteUuid, std::nullopt); });
    other.join();
    // This flushes the engine's queue but does not run the main loop. An empty list here means
    // that the reading is waiting for the main thread, not that the engine is slow.
    ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
    EXPECT_TRUE(engineHeard->beacons().empty()); // waits for the main thread
    // The map is untouched as well: the lookup and the update wait together with the reading, so a
    // call from another thread does not change the map on that thread.
    EXPECT_TRUE(supplier->majorMinorUuidMap().empty());
    settle();
    ASSERT_EQ(engineHeard->beacons().size(), 1u);
    EXPECT_EQ(supplier->majorMinorUuidMap().at("8:9"), kSiteUuid);
}

TEST(LocationSupplierAdvertisement, ServiceDataAndTransmitPowerBecomeTheLibrarysKeys) {
    using Bytes = ZLVAdvertisementValue::Bytes;
    using ServiceData = ZLVAdvertisementValue::ServiceData;
    // Plain bytes of the text, without a terminating zero. The length matters, because the service
    // value is accepted at seven bytes and ignored at eight.
    const auto ascii = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    const struct {
        const char* name;
        // In the accepted case "ZLVa049" is cut into four characters of name, "ZLVa", two of
        // firmware, "04", and one of battery, "9". The seven bytes under FEAA leave no trace. The
        // service data key itself does not appear in the result, whether the value was accepted or
        // not.
        ZLVAdvertisementData input;
        // An empty map is the result for a value of eight bytes, for seven bytes that are not all
        // ASCII, and for service data without entries; none of these is an error. The transmit
        // power changes its key, while other keys keep theirs. Raw bytes become hex in groups of
        // four, so five bytes give "<4c000215 ab>".
        __ZLVRawBeaconData::AdvertisementData expected;
    } cases[] = {
        {"eight bytes", {{"kCBAdvDataServiceData", ServiceData{{"FE9A", ascii("ZLVa0427")}}}}, {}},
        {"name, firmware, battery",
         {{"kCBAdvDataServiceData", ServiceData{{"FE9A", ascii("ZLVa049")}, {"FEAA", ascii("1234567")}}},
          {"kCBAdvDataLocalName", "beacon"}},
         {{"kZLVUniqueNameKey", "ZLVa"},
          {"kZLVFirmwareKey", "04"},
          {"kZLVBatteryKey", "9"},
          {"kCBAdvDataLocalName", "beacon"}}},
        {"not ASCII",
         {{"kCBAdvDataServiceData", ServiceData{{"FE9A", Bytes{'a', 'b', 'c', 0xC3, 0xA9, 'd', 'e'}}}}},
         {}},
        {"no service value", {{"kCBAdvDataServiceData", ServiceData{}}}, {}},
        {"transmit power",
         {{"kCBAdvDataTxPowerLevel", int64_t{-59}}, {"kCBAdvDataIsConnectable", int64_t{1}}},
         {{"kZLVTxPowerKey", "-59"}, {"kCBAdvDataIsConnectable", "1"}}},
        {"other values as text",
         {{"kCBAdvDataManufacturerData", Bytes{0x4C, 0x00, 0x02, 0x15, 0xAB}}, {"ratio", 0.5}},
         {{"kCBAdvDataManufacturerData", "<4c000215 ab>"}, {"ratio", "0.5"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZLVLocationDataSupplier::advertisementMapFromAdvertisementData(c.input), c.expected)
            << c.name;
    }
    // A reading without an advertisement, as from ranging, gives an empty map too.
    EXPECT_TRUE(ZLVLocationDataSupplier::advertisementMapFromAdvertisementData(std::nullopt).empty());
}

TEST_F(LocationSupplierTest, TheReadingCarriesTheAdvertisementMapToTheEngine) {
    startEngine();
    // Seven ASCII characters again, split 4, 2, 1: "Zq1a", "03" and "2". Together with the
    // transmit power that makes the four keys expected at the engine.
    const std::string text = "Zq1a032";
    ZLVAdvertisementData advertisement{
        {"kCBAdvDataServiceData",
         ZLVAdvertisementValue::ServiceData{
             {"FE9A", ZLVAdvertisementValue::Bytes(text.begin(), text.end())}}},
        {"kCBAdvDataTxPowerLevel", int64_t{-59}}};
    supplier->processAndAdvertiseBeaconDataFromSource(0, 3, 4, -80, kSiteUuid, advertisement);
    settle();
    ASSERT_EQ(engineHeard->beacons().size(), 1u);
    EXPECT_EQ(engineHeard->beacons()[0].getAdvertisementData(),
              (__ZLVRawBeaconData::AdvertisementData{{"kZLVUniqueNameKey", "Zq1a"},
                                                     {"kZLVFirmwareKey", "03"},
                                                     {"kZLVBatteryKey", "2"},
                                                     {"kZLVTxPowerKey", "-59"}}));
}

// ---- Satellite fixes and regions -------------------------------------------------------------------

TEST_F(LocationSupplierTest, OfABatchOfFixesOnlyTheLastIsPublishedAndAnInvalidOneNot) {
    startEngine();
    // Each fix is latitude, longitude, accuracy and time in seconds. The first two are valid, yet
    // they are dropped because a newer one stands behind them in the batch.
    supplier->processAndAdvertiseGpsLocations({{46.0, 14.0, 5, 1'700'000'000.25},
                                               {46.1, 14.1, 6, 1'700'000'001.5},
                                               {46.2, 14.2, 7, 1'700'000'002.1234567}});
    supplier->processAndAdvertiseGpsLocations(
        {{46.3, 14.3, -1, 1'700'000'003}}); // the platform's invalid fix
    // An empty batch has no last fix, so it must end quietly without publishing.
    supplier->processAndAdvertiseGpsLocations({});
    settle();
    const auto fixes = engineHeard->fixes();
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0].getLat(), 46.2);
    EXPECT_EQ(fixes[0].getLon(), 14.2);
    EXPECT_EQ(fixes[0].getAccuracy(), 7);
    // The engine counts whole microseconds and the rest is cut off, not rounded: 2.1234567 seconds
    // past the round number become 2'123'456, where rounding would give 2'123'457.
    EXPECT_EQ(fixes[0].getTimestamp().time_since_epoch().count(), 1'700'000'002'123'456);

    // The coordinator's fixes take the same road; an application never hears a fix.
    const auto app = std::make_shared<AppHeard>();
    supplier->addListener(app);
    supplier->onCoreLocationDidUpdateLocations({{46.4, 14.4, 5, 1'700'000'004}});
    settle();
    // One from the first batch and one from the coordinator's call.
    EXPECT_EQ(engineHeard->fixes().size(), 2u);
    EXPECT_TRUE(app->beacons().empty());
    EXPECT_TRUE(app->events().empty());
    // No state either: a delegate that joins a running supplier is not told the current one, it
    // hears only the next report.
    EXPECT_TRUE(app->states().empty());
    supplier->removeListener(app);
}

TEST_F(LocationSupplierTest, TheEnginesRegionsAreMonitoredUnderTheLibrarysNamesAndTheirCrossingsComeBack) {
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedAlways);
    startEngine();
    const std::vector<__ZLVGeofenceServiceEvent> regions = globalGeofenceRegions();
    std::unordered_set<std::string> expected;
    for (const auto& region : regions) {
        expected.insert("zlv-geofence-" + region.identifier.toString());
    }
    // With no regions the comparisons below would hold for a supplier that does nothing, and
    // regions[0] would not exist.
    ASSERT_FALSE(regions.empty());
    // As the geofence manager asks it: through the engine supplier and the bridge.
    engine->registerToGeofenceEvents(regions);
    settle();
    // Compared as sets, so the order of monitoring is free, but a region too many fails as much as
    // a missing one.
    EXPECT_EQ(monitoredGeofenceRegions(), expected);
    ASSERT_EQ(supplier->gpsRegions().size(), regions.size());
    // The supplier keeps the regions in the order of the request, so index 0 is the same geofence
    // on both sides. Centre and radius are taken over without conversion.
    EXPECT_EQ(supplier->gpsRegions()[0].latitude, regions[0].geoCircle.getCenter().getLat());
    EXPECT_EQ(supplier->gpsRegions()[0].radius, regions[0].geoCircle.getRadius());

    // The platform reports an entry and an exit: the engine hears both, and so does an application.
    const auto app = std::make_shared<AppHeard>();
    supplier->addListener(app);
    // A copy, so the region reported below does not depend on the supplier's own list, which a new
    // request replaces.
    const ZLVCircularRegion crossed = supplier->gpsRegions()[0];
    ZLVLocationManager::reportRegionEntry(crossed);
    ZLVLocationManager::reportRegionExit(crossed);
    settle();
    const auto events = engineHeard->events();
    ASSERT_EQ(events.size(), 2u);
    // The name given to the platform carries the prefix "zlv-geofence-"; by the time the event is
    // back at the engine, the prefix is gone and the bare identifier matches the request.
    EXPECT_EQ(events[0].identifier, regions[0].identifier);
    EXPECT_EQ(events[0].type, __ZLVGeofenceEventType::Enter);
    EXPECT_EQ(events[1].type, __ZLVGeofenceEventType::Exit);
    ASSERT_EQ(app->events().size(), 2u);
    // The application's event carries the same identifier as text.
    EXPECT_EQ(app->events()[0]->identifier(), regions[0].identifier.toString());
    supplier->removeListener(app);

    // No regions: region tracking stops and is not started again.
    engine->registerToGeofenceEvents({});
    settle();
    EXPECT_TRUE(supplier->gpsRegions().empty());
    // Both ends must let go: the supplier drops its request and the coordinator has no active one
    // left, so the platform monitors none of the circles.
    EXPECT_EQ(supplier->gpsRegionConfiguration(), nullptr);
    EXPECT_EQ(coordinator->activeGpsRegionTrackingConfiguration(), nullptr);
    EXPECT_TRUE(monitoredGeofenceRegions().empty());
}

// ---- Configuration and trackings ---------------------------------------------------------------------

TEST_F(LocationSupplierTest, TheLocationInputSwitchStopsAndRestartsAllThreeTrackings) {
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedWhenInUse);
    startEngine();
    engine->registerToGeofenceEvents(globalGeofenceRegions());
    settle();
    // Beacon, satellite and region tracking, in this order. The coordinator is asked, not the
    // supplier, because a supplier can hold a request that it has not started.
    const auto tracking = [this] {
        return std::vector<bool>{coordinator->activeBeaconTrackingConfiguration() != nullptr,
                                 coordinator->activeGpsLocationTrackingConfiguration() != nullptr,
                                 coordinator->activeGpsRegionTrackingConfiguration() != nullptr};
    };
    EXPECT_EQ(tracking(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(coordinator->monitoredBeaconUuids()->size(), 1u);

    configuration->change(supplierDocument(R"("isCoreLocationEnabled": false)"));
    // The change reaches the supplier through its configuration listener, and settle runs whatever
    // that leaves for the main thread or the engine's queue.
    settle();
    EXPECT_EQ(tracking(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(supplier->beaconConfiguration(), nullptr);
    EXPECT_EQ(supplier->gpsLocationConfiguration(), nullptr);

    configuration->change(supplierDocument(R"("isCoreLocationEnabled": true)"));
    settle();
    // Region tracking is back although the engine has not asked again. The supplier must therefore
    // keep the regions while the switch is off; dropping them there would lose the geofences until
    // the next request.
    EXPECT_EQ(tracking(), (std::vector<bool>{true, true, true}));

    // stop withdraws every request and listens no more.
    supplier->stop();
    settle();
    EXPECT_EQ(tracking(), (std::vector<bool>{false, false, false}));
    // The supplier is still alive here, so a count of 0 comes from its leaving the list and not
    // from an expired pointer.
    EXPECT_EQ(configuration->listenerCount(), 0u);
    // Unlike the switch, stop also forgets the regions; after a new start the engine has to
    // register them again.
    EXPECT_TRUE(supplier->gpsRegions().empty());
}

TEST_F(LocationSupplierTest, TheTrackingRequestsFollowTheConfiguration) {
    startEngine();
    ASSERT_NE(supplier->beaconConfiguration(), nullptr);
    // The document sets nothing in the position section, so these values are the defaults.
    // Background tracking is off for beacons and for satellite fixes alike.
    EXPECT_FALSE(supplier->beaconConfiguration()->isBackgroundTrackingEnabled());
    EXPECT_EQ(supplier->beaconConfiguration()->uuids(), (std::unordered_set<__ZLVUuid>{kSiteUuid}));
    // The satellite request with the catalogue's defaults.
    const auto gps = supplier->gpsLocationConfiguration();
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(gps->activityType(), 2);
    EXPECT_EQ(gps->distanceFilter(), -1.0);
    EXPECT_EQ(gps->accuracyModeInForeground(), 2);
    EXPECT_EQ(gps->accuracyModeInBackground(), 4);
    EXPECT_TRUE(gps->isForegroundTrackingEnabled());
    EXPECT_FALSE(gps->isBackgroundTrackingEnabled());
    EXPECT_TRUE(gps->isBackgroundTrackingPauseAllowed());
    EXPECT_EQ(supplier->gpsRegionConfiguration(), nullptr); // no regions yet

    // Background positioning turns on the beacon request's background tracking only. The satellite
    // request does not follow it, and its foreground switch is now off, so neither of its two
    // modes is left.
    configuration->change(supplierDocument(
        R"("isBackgroundPositioningEnabled": true, "isGpsTrackingEnabledInForeground": false, "activityType": 4)"));
    settle();
    EXPECT_TRUE(supplier->beaconConfiguration()->isBackgroundTrackingEnabled());
    // Neither satellite switch on: made but not started.
    EXPECT_EQ(supplier->gpsLocationConfiguration()->activityType(), 4);
    EXPECT_EQ(coordinator->activeGpsLocationTrackingConfiguration(), nullptr);
}

// ---- The bridges -----------------------------------------------------------------------------------

TEST(LocationSupplierBridges, ADelegateIsSentOnlyWhatItHandlesAndNothingIsBuiltForTheRest) {
    // Built before the counter is read, so its own allocations stay out of the measurement.
    const __ZLVBeaconData beacon(__ZLVRawBeaconData(__ZLVBeaconSource::CoreLocation, 7, 9, kSiteUuid, -70,
                                                    {{"kZLVTxPowerKey", "-59"}},
                                                    __ZLVTime::TimePoint(__ZLVTime::Duration(1))),
                                 __ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 1, 12, 3), true, {});
    __ZLVGeofenceServiceEvent event;
    event.identifier = kOtherUuid;
    for (const bool handles : {false, true}) {
        SCOPED_TRACE(handles);
        // When handles is false the delegate answers yes to service states alone, so the beacon
        // and the geofence call below must end before a public object is made.
        const auto app = std::make_shared<AppHeard>(
            handles ? std::nullopt : std::optional<Operation>(Operation::ChangedServiceState));
        __ZLVLocationDataListenerWrapper wrapper(app);
        // The counter belongs to the calling thread. The bridge calls the delegate directly on it,
        // so the difference covers the three calls that follow and no other thread's work.
        const int64_t before = threadAllocationCount();
        wrapper.onLocationDataSupplierReceivedBeaconData(beacon);
        wrapper.onLocationDataSupplierReceivedGeofenceEvent(event);
        // A satellite fix has no counterpart in the application's delegate, so it must cost
        // nothing in either round.
        wrapper.onLocationDataSupplierReceivedGpsLocation(__ZLVGpsLocation());
        // Taken before the service state call, because storing the state makes the delegate's own
        // list allocate and would spoil the expected 0.
        const int64_t allocations = threadAllocationCount() - before;
        wrapper.onLocationDataSupplierChangedServiceState(__ZLVPositioningServiceState::Available);
        // The engine's Available is the public Ready. Both rounds get it, which shows that the
        // restricted delegate is still connected.
        EXPECT_EQ(app->states(), std::vector<ZLVPositioningServiceState>{ZLVPositioningServiceStateReady});
        if (handles) {
            EXPECT_GT(allocations, 0);
            ASSERT_EQ(app->beacons().size(), 1u);
            EXPECT_EQ(app->beacons()[0]->minor(), 9);
            EXPECT_EQ(app->beacons()[0]->advertisementData().at("kZLVTxPowerKey"), "-59");
            ASSERT_EQ(app->events().size(), 1u);
        } else {
            EXPECT_EQ(allocations, 0);
            EXPECT_TRUE(app->beacons().empty());
            EXPECT_TRUE(app->events().empty());
        }
    }
    // A released delegate: nothing, and nothing built.
    auto gone = std::make_shared<AppHeard>();
    __ZLVLocationDataListenerWrapper wrapper(gone);
    // The bridge holds the delegate weakly, so this releases the object even though the bridge
    // lives on. A strong pointer would keep it alive and getListener would not be null.
    gone.reset();
    EXPECT_EQ(wrapper.getListener(), nullptr);
    const int64_t before = threadAllocationCount();
    wrapper.onLocationDataSupplierReceivedBeaconData(beacon);
    EXPECT_EQ(threadAllocationCount() - before, 0);
}

TEST_F(LocationSupplierTest, ADelegateAddedTwiceIsRefusedAndOnceGoneTheBridgeAnswersNothing) {
    LogCapture log;
    const auto app = std::make_shared<AppHeard>();
    supplier->addListener(app);
    // The second call is refused with one log line and makes no second entry, so the single
    // removal below is enough.
    supplier->addListener(app);
    EXPECT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);
    supplier->removeListener(app);
    supplier->removeListener(std::make_shared<AppHeard>()); // unknown: nothing
    settle();

    // The engine holds the bridge weakly and the bridge the supplier: once the supplier is released,
    // the engine's service state is Unknown and its commands do nothing.
    supplier->onCoreLocationDidChangeAuthorizationStatus(3);
    supplier->onCoreBluetoothDidUpdateState(5);
    // The engine's answer comes from the supplier through the bridge: authorisation 3 with
    // Bluetooth 5.
    EXPECT_EQ(engine->getServiceState(), __ZLVPositioningServiceState::Available);
    // A second bridge over the same supplier, made here so that the calls below can go straight to
    // one whose target is gone.
    const auto bridge = std::make_shared<__ZLVLocationDataSupplierWrapper>(supplier);
    // The fixture's pointer must be the last strong one. Were the bridge or the engine to hold the
    // supplier strongly, the state would still read Available after this.
    supplier.reset();
    EXPECT_EQ(engine->getServiceState(), __ZLVPositioningServiceState::Unknown);
    EXPECT_EQ(bridge->getServiceState(), __ZLVPositioningServiceState::Unknown);
    bridge->start();
    bridge->stop();
    // The list is not empty, so doing nothing is due to the released supplier and not to an empty
    // request.
    bridge->registerToGeofenceEvents({__ZLVGeofenceServiceEvent{}});
    // Zero tasks run: the commands end at once and post nothing that could later meet a supplier
    // that is gone.
    EXPECT_EQ(loop->runUntilIdle(), 0u);
}

// ---- The whole road -----------------------------------------------------------------------------------

TEST_F(LocationSupplierTest, ARangedBeaconReachesAnApplicationWithItsStoredLocation) {
    // These fields come back in the last check. Major and minor match the ranged beacon, and the
    // rest is the location that only the storage knows.
    MappedBeaconSpec stored;
    stored.major = 7;
    stored.minor = 9;
    stored.level = 2;
    stored.site = 12;
    stored.building = 3;
    stored.latitude = 46.0512;
    stored.longitude = 14.5021;
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedWhenInUse);
    const std::string regionName = ZLVCoreLocationCoordinator::beaconRegionIdentifier(kSiteUuid);
    // Set before the start, since the platform answers with this state once monitoring begins, and
    // only "inside" leads to ranging.
    ZLVLocationManager::setRegionState(regionName, ZLVLocationManager::regionStateInside);
    // An application's delegate is what makes the engine supplier run.
    const auto app = std::make_shared<AppHeard>();
    // The mapped beacon has to be stored before any reading comes; otherwise the reading would
    // find no location.
    startEngine({stored});
    supplier->addListener(app);
    settle();
    ASSERT_EQ(coordinator->monitoredBeaconUuids()->size(), 1u);
    std::unordered_set<std::string> ranged;
    // The test makes sure that the region is really ranged, so the report below arrives as the
    // platform would send it.
    for (const ZLVRegion& region : platform()->rangedRegions()) {
        ranged.insert(region.identifier());
    }
    ASSERT_TRUE(ranged.contains(regionName));

    platform()->reportRangedBeacons({{kSiteUuid, 7, 9, -70, 1.5}}, ZLVBeaconRegion{regionName, kSiteUuid});
    settle();
    const auto beacons = app->beacons();
    ASSERT_EQ(beacons.size(), 1u);
    const auto& beacon = beacons[0];
    // The public source is the number 1, ranging, the same value that the supplier takes for its
    // own readings.
    EXPECT_EQ(beacon->source(), 1u);
    EXPECT_EQ(beacon->major(), 7);
    EXPECT_EQ(beacon->minor(), 9);
    EXPECT_EQ(beacon->rssi(), -70);
    EXPECT_EQ(beacon->uuid(), kSiteUuid);
    EXPECT_TRUE(beacon->isEnabled());
    ASSERT_NE(beacon->location(), nullptr);
    // After the point come level 2, site 12 and building 3. The reading carried none of them, so
    // equality shows that the engine joined it with the stored beacon on the way to the
    // application.
    EXPECT_EQ(*beacon->location()->cppLocation(), __ZLVLocation(__ZLVGeoPoint(46.0512, 14.5021), 2, 12, 3));
    supplier->removeListener(app);
}

} // namespace
