// The engine location data supplier: checking, decoding and publishing raw beacon readings, the choice
// among several codecs, the codec-selection history and its window, the building lookups, and the road
// of a scan from mapped beacons stored in the enciphered cache to a listener on its own queue.
#include "engine/input/__ZLVLocationDataSupplier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/input/__ZLVBeaconCodec.h"
#include "engine/input/__ZLVBeaconCodecManager.h"
#include "engine/input/__ZLVBeaconCodecMappedField.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVGpsLocation.h"
#include "engine/input/__ZLVJsonBeaconCodec.h"
#include "engine/input/__ZLVNativeLocationDataSupplier.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "support/BeaconFixtures.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using beacon_fixtures::kSiteUuid;
using beacon_fixtures::mappedBeacon;
using beacon_fixtures::MappedBeaconSpec;
using std::chrono::seconds;

const __ZLVTime::TimePoint kStart(__ZLVTime::Duration(1'700'000'000'000'000));
// The outline of building 3, counter-clockwise as polygons keep their outer rings: P0, P1 (east of P0),
// P2, P3 (north of P0).
const __ZLVGeoPoint kP0(46.05, 14.5);
const __ZLVGeoPoint kP1(46.05, 14.5013);
const __ZLVGeoPoint kP2(46.0509, 14.5013);
const __ZLVGeoPoint kP3(46.0509, 14.5);

__ZLVRawBeaconData reading(uint16_t major, uint16_t minor, __ZLVTime::TimePoint time,
                           const __ZLVUuid& uuid = kSiteUuid, int32_t rssi = -70) {
    return __ZLVRawBeaconData(__ZLVBeaconSource::CoreLocation, major, minor, uuid, rssi, {}, time);
}

// A bit-field codec reading "level" and "facility" from the minor's two bytes (in the order given), "x"
// and "y" as fractions from the major's two bytes, always enabled, and a "codec" field naming it.
std::shared_ptr<__ZLVBeaconCodec> outlineCodec(const char* name, int levelStart, int facilityStart) {
    auto codec = std::make_shared<__ZLVBeaconCodec>();
    codec->addField(std::make_shared<__ZLVBeaconCodecField>("level", levelStart, 8,
                                                            __ZLVBeaconCodecFieldTypeUnsignedInteger));
    codec->addField(std::make_shared<__ZLVBeaconCodecField>("facility", facilityStart, 8,
                                                            __ZLVBeaconCodecFieldTypeUnsignedInteger));
    codec->addField(
        std::make_shared<__ZLVBeaconCodecField>("x", 16, 8, __ZLVBeaconCodecFieldTypeNormalizedFloat));
    codec->addField(
        std::make_shared<__ZLVBeaconCodecField>("y", 24, 8, __ZLVBeaconCodecFieldTypeNormalizedFloat));
    // A mask of zeros: every pattern matches.
    codec->addField(
        std::make_shared<__ZLVBeaconCodecMappedField>("isEnabled", 32, 8, "00", __ZLVValue(true), "00"));
    codec->addField(
        std::make_shared<__ZLVBeaconCodecMappedField>("codec", 32, 8, "00", __ZLVValue(name), "00"));
    return codec;
}

// Records what it receives, on its own queue.
class RecordingLocationListener : public __ZLVLocationDataListener {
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

    // Everything received so far, after the queue has run what was posted to it.
    std::vector<__ZLVBeaconData> beacons() {
        queue->dispatchSync([] {});
        std::lock_guard lock(_mutex);
        return _beacons;
    }
    std::vector<__ZLVPositioningServiceState> states() {
        queue->dispatchSync([] {});
        std::lock_guard lock(_mutex);
        return _states;
    }
    std::vector<__ZLVGpsLocation> fixes() {
        queue->dispatchSync([] {});
        std::lock_guard lock(_mutex);
        return _fixes;
    }

    const std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("LocationListenerQueue");

private:
    std::mutex _mutex;
    std::vector<__ZLVBeaconData> _beacons;
    std::vector<__ZLVPositioningServiceState> _states;
    std::vector<__ZLVGpsLocation> _fixes;
};

class FakeNativeLocationSupplier : public __ZLVNativeLocationDataSupplier {
public:
    void start() override { ++starts; }
    void stop() override { ++stops; }
    __ZLVPositioningServiceState getServiceState() override {
        return __ZLVPositioningServiceState::Available;
    }
    void registerToGeofenceEvents(const std::vector<__ZLVGeofenceServiceEvent>& events) override {
        registered = events.size();
    }
    int starts = 0;
    int stops = 0;
    size_t registered = 0;
};

void settleGlobalQueue() {
    ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
}

class LocationDataSupplierTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto site = sites->addSite(12, {3, 4});
        const auto building = site->getBuildings().front();
        for (int32_t index = 0; index <= 3; ++index) {
            building->addLevel(std::make_shared<__ZLVLevel>(index, "", "", building, ""));
        }
        building->setGeometry(__ZLVGeoPolygon({kP0, kP1, kP2, kP3, kP0}));
    }
    void TearDown() override {
        if (supplier) {
            supplier->removeListener(listener);
            settleGlobalQueue();
        }
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
    }

    // Stores the codecs (and mapped beacons), then starts the supplier the way the engine does: by its
    // first listener.
    void startWith(const std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>>& codecs,
                   const std::vector<MappedBeaconSpec>& beacons = {}) {
        std::vector<std::shared_ptr<__ZLVMappedBeacon>> mapped;
        for (const auto& spec : beacons) {
            mapped.push_back(mappedBeacon(spec));
        }
        storage->setMappedBeacons(mapped);
        storage->setBeaconCodecs(codecs);
        codecManager->resetCache();
        supplier->addListener(listener, listener->queue);
        settleGlobalQueue();
    }

    void setCodecConfiguration(double window, bool favorLookup) {
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        auto section = overrides->getPositionManagerConfiguration();
        ASSERT_TRUE(section->setFloat("codecSelectionWindowDuration", window, false));
        ASSERT_TRUE(section->setBoolean("shouldFavorLookupCodec", favorLookup, false));
        configurationManager->updateRuntimeConfiguration(overrides);
        // The notification reaches the supplier on the process-wide queue.
        settleGlobalQueue();
    }

    std::string lastCodec() {
        const auto received = listener->beacons();
        return received.empty() ? "" : received.back().getValues()["codec"].getString();
    }

    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage =
        beacon_fixtures::openStorage(folder.file("zelvor-data-storage-supplier.sqlite3"));
    std::shared_ptr<FakeSiteBuildingManager> sites = std::make_shared<FakeSiteBuildingManager>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager =
        std::make_shared<__ZLVConfigurationManager>(nullptr, nullptr, "");
    std::shared_ptr<__ZLVBeaconCodecManager> codecManager =
        std::make_shared<__ZLVBeaconCodecManager>(storage, std::weak_ptr<__ZLVDataManager>());
    std::shared_ptr<__ZLVLocationDataSupplier> supplier =
        std::make_shared<__ZLVLocationDataSupplier>(configurationManager, sites, codecManager);
    std::shared_ptr<RecordingLocationListener> listener = std::make_shared<RecordingLocationListener>();
};

TEST_F(LocationDataSupplierTest, BeforeAnyCodecUpdateValidReadingsArePublishedUnlocated) {
    // Not started: the codec list is still empty.
    supplier->__ZLVAdvertiser<__ZLVLocationDataListener>::addListener(listener, listener->queue);
    supplier->feedBeaconData(reading(1, 2, kStart));
    supplier->feedBeaconData(reading(1, 2, kStart, kSiteUuid, 0)); // RSSI 0: dropped without a trace
    supplier->feedBeaconData(reading(1, 2, kStart, __ZLVUuid()));  // no UUID: dropped too
    const auto received = listener->beacons();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].getLocation(), __ZLVLocation());
    EXPECT_FALSE(received[0].isEnabled());
    EXPECT_TRUE(received[0].getValues().empty());
    supplier->__ZLVAdvertiser<__ZLVLocationDataListener>::removeListener(listener);
    supplier.reset();
}

TEST_F(LocationDataSupplierTest, ASingleCodecIsPublishedAsItComes) {
    MappedBeaconSpec stored;
    stored.minor = 2;
    stored.level = 2;
    startWith({}, {stored}); // nothing stored: one lookup codec
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    LogCapture log;
    supplier->feedBeaconData(reading(1, 2, kStart));
    supplier->feedBeaconData(reading(1, 3, kStart)); // not a stored beacon
    const auto received = listener->beacons();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0].isValid());
    EXPECT_EQ(received[0].getLocation(), __ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3));
    // The lookup codec gives latitude, longitude and site: no building is looked up.
    EXPECT_EQ(sites->getBuildingCount(), 0u);

    EXPECT_FALSE(received[1].isValid());
    EXPECT_EQ(received[1].getLocation(), __ZLVLocation());
    const auto values = received[1].getValues();
    EXPECT_EQ(values.size(), 8u);
    for (const char* name : {"x", "y", "lat", "lon", "level", "facility", "venue", "isEnabled"}) {
        EXPECT_TRUE(values.at(name).isNull()) << name;
    }
    EXPECT_TRUE(log.contains("Failed to decode beacon {__ZLVRawBeaconData: major=1, minor=3"));
}

TEST_F(LocationDataSupplierTest, OutlineCoordinatesBecomeTheGeographicPointAndTheBuildingGivesTheSite) {
    startWith({outlineCodec("A", 0, 8)});
    const struct {
        uint16_t major; // y in the high byte, x in the low byte, as fractions of 256
        __ZLVGeoPoint expected;
        double tolerance; // degrees
    } cases[] = {
        {0x0000, kP0, 1e-12},
        {0x0080, __ZLVGeoPoint(46.05045, 14.5), 1e-8},     // x: half way towards P3
        {0x8000, __ZLVGeoPoint(46.05, 14.50065), 1e-8},    // y: half way towards P1
        {0x00ff, __ZLVGeoPoint(46.0509, 14.5), 1e-5},      // x = 255/256: almost P3
        {0x8080, __ZLVGeoPoint(46.05045, 14.50065), 1e-8}, // the rectangle's centre
    };
    for (const auto& c : cases) {
        supplier->feedBeaconData(reading(c.major, 0x0301, kStart)); // building 3, level 1
        const auto location = listener->beacons().back().getLocation();
        EXPECT_NEAR(location.getLat(), c.expected.getLat(), c.tolerance) << c.major;
        EXPECT_NEAR(location.getLon(), c.expected.getLon(), c.tolerance) << c.major;
        EXPECT_EQ(location.getSiteId(), 12);
        EXPECT_EQ(location.getBuildingId(), 3);
        EXPECT_EQ(location.getLevelIndex(), 1);
    }
    // A building without an outline leaves the point unset but still gives the site.
    supplier->feedBeaconData(reading(0x8080, 0x0401, kStart));
    const auto outlineless = listener->beacons().back().getLocation();
    EXPECT_EQ(outlineless.getLat(), -999999.0);
    EXPECT_EQ(outlineless.getSiteId(), 12);
    // An unknown building leaves both.
    supplier->feedBeaconData(reading(0x8080, 0x0901, kStart));
    EXPECT_EQ(listener->beacons().back().getLocation().getSiteId(), -999999);
}

TEST_F(LocationDataSupplierTest, AmongSeveralCodecsOnlyPlausibleResultsMatch) {
    MappedBeaconSpec stored;
    stored.major = 0x8080;
    stored.minor = 0x0103; // codec A reads building 1 (unknown), B building 3 level 1
    stored.level = 3;
    startWith({outlineCodec("A", 0, 8), outlineCodec("B", 8, 0), std::make_shared<__ZLVJsonBeaconCodec>()},
              {stored});
    LogCapture log;
    // 0x0103: A reads building 1 (unknown), B building 3 level 1, the lookup codec the stored beacon on
    // level 3 of building 3: two matches, and the lookup codec is favoured although it comes last.
    supplier->feedBeaconData(reading(0x8080, 0x0103, kStart));
    EXPECT_EQ(listener->beacons().back().getLocation().getLevelIndex(), 3);
    EXPECT_TRUE(log.contains("Beacon data matches multiple codecs including lookup, will use lookup"));

    // 0x0301: only A places it (building 3, level 1): published without any info line.
    log.clear();
    supplier->feedBeaconData(reading(0x8080, 0x0301, kStart + seconds(1)));
    EXPECT_EQ(lastCodec(), "A");
    EXPECT_FALSE(log.contains("matches multiple codecs"));

    // None is plausible (building 9 is unknown to all three): the unlocated record.
    supplier->feedBeaconData(reading(0x8080, 0x0909, kStart + seconds(2)));
    const auto none = listener->beacons().back();
    EXPECT_EQ(none.getLocation(), __ZLVLocation());
    EXPECT_TRUE(none.getValues().empty());
}

TEST_F(LocationDataSupplierTest, WithoutTheLookupPreferenceTheHistoryDecides) {
    MappedBeaconSpec stored;
    stored.major = 0x8080;
    stored.minor = 0x0303;
    stored.level = 2;
    startWith({outlineCodec("A", 0, 8), std::make_shared<__ZLVJsonBeaconCodec>()}, {stored});
    setCodecConfiguration(20.0, false);
    LogCapture log;
    // Both match 0x0303 (A: building 3 level 3; lookup: level 2); the history holds only this reading,
    // so the scores tie and the first codec, A, wins although the lookup codec matched.
    supplier->feedBeaconData(reading(0x8080, 0x0303, kStart));
    EXPECT_EQ(lastCodec(), "A");
    EXPECT_TRUE(log.contains(
        "Beacon data matches multiple codecs, will select the best codec via beacon data history"));
}

TEST_F(LocationDataSupplierTest, TheHistoryWindowDecidesWhichReadingsCount) {
    startWith({outlineCodec("A", 0, 8), outlineCodec("B", 8, 0)});
    // Three readings only B can place (building 3 level 1), then one both can place (building 3 level 3).
    for (int i = 0; i < 3; ++i) {
        supplier->feedBeaconData(reading(0x8080, 0x0103, kStart + seconds(i)));
        EXPECT_EQ(lastCodec(), "B");
    }
    const size_t lookupsBefore = sites->getBuildingCount();
    supplier->feedBeaconData(reading(0x8080, 0x0303, kStart + seconds(10)));
    EXPECT_EQ(lastCodec(), "B"); // 4 plausible readings against 1
    // Two buildings were involved (3, and 1 for A's readings of 0x0103): at most one lookup each.
    EXPECT_LE(sites->getBuildingCount() - lookupsBefore, 2u);

    // A 5 s window prunes, as soon as the configuration arrives, everything up to 5 s before the newest
    // entry: only the ambiguous reading stays, so the next one ties and the first codec wins.
    setCodecConfiguration(5.0, true);
    supplier->feedBeaconData(reading(0x8080, 0x0303, kStart + seconds(11)));
    EXPECT_EQ(lastCodec(), "A");

    // A reading stamped earlier than the newest still enters at the back, and pruning measures from the
    // entry appended last: the entries of 10 s and 11 s stay, and all four count at the next choice
    // (A: 3 of 4, B: 4 of 4).
    supplier->feedBeaconData(reading(0x8080, 0x0103, kStart + seconds(3)));
    EXPECT_EQ(lastCodec(), "B"); // only B can place this one
    supplier->feedBeaconData(reading(0x8080, 0x0303, kStart + seconds(4)));
    EXPECT_EQ(lastCodec(), "B");
}

TEST_F(LocationDataSupplierTest, SelectionStaticsScoreWholeHistories) {
    const std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>> codecs = {outlineCodec("A", 0, 8),
                                                                            outlineCodec("B", 8, 0)};
    const std::vector<__ZLVRawBeaconData> forB = {reading(0x8080, 0x0103, kStart),
                                                  reading(0x8080, 0x0303, kStart)};
    EXPECT_EQ(__ZLVLocationDataSupplier::selectCodecFromRawData(codecs, forB, sites), codecs[1]);
    // All scores 0, or a tie: the first codec.
    EXPECT_EQ(__ZLVLocationDataSupplier::selectCodecFromRawData(codecs, {reading(1, 0x0909, kStart)}, sites),
              codecs[0]);
    EXPECT_EQ(
        __ZLVLocationDataSupplier::selectCodecFromRawData(codecs, {reading(0x8080, 0x0303, kStart)}, sites),
        codecs[0]);
    // Without a site-building manager plausibility is plain validity: building 1 needs no lookup.
    const auto decoded =
        __ZLVLocationDataSupplier::decode(codecs[0], reading(0x8080, 0x0103, kStart), nullptr);
    EXPECT_FALSE(decoded.isValid()); // no outline, no site: the location is incomplete
    EXPECT_FALSE(__ZLVLocationDataSupplier::isBeaconDataUsable(decoded, sites));
    const __ZLVBeaconData complete(reading(1, 2, kStart), __ZLVLocation(kP0, 7, 12, 1), true, {});
    EXPECT_TRUE(__ZLVLocationDataSupplier::isBeaconDataUsable(complete, nullptr));
    EXPECT_FALSE(__ZLVLocationDataSupplier::isBeaconDataUsable(complete, sites)); // building 1 unknown
}

TEST_F(LocationDataSupplierTest, TheOtherEventsAndThePlatformSide) {
    startWith({});
    supplier->advertiseServiceState(__ZLVPositioningServiceState::BluetoothOff);
    supplier->advertiseGpsLocation(__ZLVGpsLocation(kStart, 46.05, 14.5, 5));
    EXPECT_EQ(listener->states(),
              std::vector<__ZLVPositioningServiceState>{__ZLVPositioningServiceState::BluetoothOff});
    ASSERT_EQ(listener->fixes().size(), 1u);
    EXPECT_EQ(listener->fixes()[0].getAccuracy(), 5);

    // Without a native supplier the forwards answer the defaults.
    EXPECT_EQ(supplier->getServiceState(), __ZLVPositioningServiceState::Unknown);
    EXPECT_FALSE(supplier->isSimulating());
    auto native = std::make_shared<FakeNativeLocationSupplier>();
    supplier->setNativeSupplier(native);
    EXPECT_EQ(supplier->getServiceState(), __ZLVPositioningServiceState::Available);
    supplier->registerToGeofenceEvents(std::vector<__ZLVGeofenceServiceEvent>(2));
    EXPECT_EQ(native->registered, 2u);
    // The last listener's removal stops the platform side, on the process-wide queue.
    supplier->removeListener(listener);
    settleGlobalQueue();
    EXPECT_EQ(native->stops, 1);
    supplier->addListener(listener, listener->queue);
    settleGlobalQueue();
    EXPECT_EQ(native->starts, 1);
}

// End to end: mapped beacons stored in the enciphered cache, the codec manager builds its lookup
// codec from them, and a scan fed to the supplier reaches a listener on its own queue, in order, with
// each stored beacon's level and position.
TEST(LocationDataSupplierEndToEndTest, AScanOfStoredBeaconsReachesAListenerInOrder) {
    TempFolder folder;
    const std::string path = folder.file("zelvor-data-storage-scan.sqlite3");
    std::vector<MappedBeaconSpec> specs;
    {
        auto writer = beacon_fixtures::openStorage(path);
        std::vector<std::shared_ptr<__ZLVMappedBeacon>> beacons;
        for (uint16_t minor = 1; minor <= 40; ++minor) {
            MappedBeaconSpec spec;
            spec.major = 100;
            spec.minor = minor;
            spec.level = minor % 3;
            spec.latitude = 46.05 + minor * 1e-5;
            spec.longitude = 14.5 + minor * 2e-5;
            specs.push_back(spec);
            beacons.push_back(mappedBeacon(spec));
        }
        writer->setMappedBeacons(beacons);
    }
    // A fresh connection: everything below comes through the enciphered pages.
    auto storage = beacon_fixtures::openStorage(path);
    auto codecManager = std::make_shared<__ZLVBeaconCodecManager>(storage, std::weak_ptr<__ZLVDataManager>());
    codecManager->start();
    auto configurationManager = std::make_shared<__ZLVConfigurationManager>(nullptr, nullptr, "");
    auto supplier = std::make_shared<__ZLVLocationDataSupplier>(configurationManager, nullptr, codecManager);
    auto listener = std::make_shared<RecordingLocationListener>();
    supplier->addListener(listener, listener->queue);
    settleGlobalQueue(); // the start job

    // Every beacon of the scan twice, in reverse order, with a stray beacon nobody mapped.
    std::vector<uint16_t> scan;
    for (int round = 0; round < 2; ++round) {
        for (uint16_t minor = 40; minor >= 1; --minor) {
            scan.push_back(minor);
        }
        scan.push_back(999);
    }
    for (size_t i = 0; i < scan.size(); ++i) {
        supplier->feedBeaconData(reading(100, scan[i], kStart + std::chrono::milliseconds(20 * i), kSiteUuid,
                                         -60 - static_cast<int32_t>(i % 30)));
    }

    const auto received = listener->beacons();
    ASSERT_EQ(received.size(), scan.size());
    for (size_t i = 0; i < scan.size(); ++i) {
        EXPECT_EQ(received[i].getMinor(), scan[i]) << i;
        EXPECT_EQ(received[i].getTimestamp(), kStart + std::chrono::milliseconds(20 * i));
        if (scan[i] == 999) {
            EXPECT_FALSE(received[i].isValid());
            continue;
        }
        const MappedBeaconSpec& spec = specs[scan[i] - 1];
        const __ZLVLocation location = received[i].getLocation();
        EXPECT_TRUE(received[i].isValid()) << i;
        EXPECT_EQ(location.getLevelIndex(), spec.level);
        EXPECT_EQ(location.getSiteId(), 12);
        EXPECT_EQ(location.getBuildingId(), 3);
        EXPECT_NEAR(location.getLat(), spec.latitude, 1e-9);
        EXPECT_NEAR(location.getLon(), spec.longitude, 1e-9);
    }

    supplier->removeListener(listener);
    settleGlobalQueue();
    codecManager->stop();
}

} // namespace
