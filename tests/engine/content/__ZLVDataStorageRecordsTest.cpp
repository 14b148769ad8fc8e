// The typed content accessors of the data storage for the site content records, on a real enciphered
// database in a temporary folder; and the stored forms the accessors write.
#include "engine/content/__ZLVDataStorage.h"

#include "engine/backend/__ZLVUserSession.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/__ZLVBeaconCodec.h"
#include "engine/input/__ZLVBeaconCodecEncryption.h"
#include "engine/input/__ZLVBeaconCodecField.h"
#include "engine/input/__ZLVJsonBeaconCodec.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/services/__ZLVAnalyticsData.h"
#include "engine/services/__ZLVGeofence.h"
#include "support/LogCapture.h"
#include "support/SerializationTestRecords.h"
#include "support/TempFolder.h"

namespace {

using test_records::le32;
using test_records::le64;

// The constructor is given the length, so the key is exactly 32 bytes whatever its last byte
// holds.
const std::string kKey("records-accessor-key-32-bytes!!\x03", 32);
// Plays two parts here: in getMappedBeacons it means "no condition on this column", while for
// geofences and versions it is an ordinary site id under which a row is stored and found again.
constexpr int32_t kUnset = ZLV::kUnset;

// Must be alive while the storage call that logs is running. The destructor puts back the default
// minimum level, not the level found on entry, so an inner instance that ends also ends the effect
// of an outer one.
struct VerboseLogging {
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// One GeoJSON feature of type code `typeCode`; `n` makes its identifier.
std::string featureJson(int n, const char* typeCode, int site, int building, int level,
                        const std::string& more = "") {
    // Room for the 36 characters of the identifier and the terminating zero. The number fills the
    // first group in hexadecimal: n = 10 gives 0000000a-3c4a-4b5c-9d6e-7f8091a2b3c4.
    char fid[37];
    std::snprintf(fid, sizeof fid, "%08x-3c4a-4b5c-9d6e-7f8091a2b3c4", n);
    // The extra text is pasted unchanged after the level, inside "properties", so it must bring
    // its own leading comma. The polygon's ring repeats its first point at the end, as GeoJSON
    // asks.
    return std::string(
               R"({"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[[14.4999, 46.0499],
        [14.5001, 46.0499], [14.5001, 46.0501], [14.4999, 46.0499]]]}, "properties": {"fid": ")") +
           fid + R"(", "typeCode": ")" + typeCode + R"(", "sid": )" + std::to_string(site) + R"(, "bid": )" +
           std::to_string(building) + R"(, "lvl": )" + std::to_string(level) + more + "}}";
}

// Builds a record from JSON text. A parse error is reported with the text but does not stop the
// helper, so the record is then still made from the document's root.
template <class Record> std::shared_ptr<Record> read(const std::string& text) {
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<Record>(document.root());
}

// The number serves as the identifier and as the minor value, so a test can tell which beacons
// came back by looking at the minors alone.
std::shared_ptr<__ZLVMappedBeacon> beacon(int n, int site, int building, int level) {
    return read<__ZLVMappedBeacon>(featureJson(
        n, "beacon", site, building, level,
        R"(, "uuid": "f7826da6-4fa2-4e98-8024-bc5b71e0893e", "major": 1, "minor": )" + std::to_string(n)));
}

// Building and level are fixed at 3 and 1; the number makes the identifier and the name, so two
// geofences of one site still differ.
std::shared_ptr<__ZLVGeofence> geofence(int n, int site) {
    return read<__ZLVGeofence>(
        featureJson(n, "zone", site, 3, 1, R"(, "name": "zone )" + std::to_string(n) + "\""));
}

// Makes a new codec on each call with the same content, so two results are equal in content but
// never the same object.
std::shared_ptr<__ZLVBeaconCodec> codec() {
    auto made = std::make_shared<__ZLVBeaconCodec>();
    made->addField(
        std::make_shared<__ZLVBeaconCodecField>("level", 0, 8, __ZLVBeaconCodecFieldTypeSignedInteger));
    made->addOperation(std::make_shared<__ZLVBeaconCodecEncryption>(32, 128, 0x1234));
    return made;
}

// The result depends on the site id alone, so a test can store one and later compare what it reads
// with a second call. It sets fields of its own and a nested building entry, which keeps it
// distinct from the default-constructed record that stands for "nothing stored".
__ZLVDataTypeVersions versions(int32_t siteId) {
    __ZLVDataTypeVersions made;
    made.setSiteId(siteId);
    made.setCdnUrl("https://cdn.example/" + std::to_string(siteId));
    __ZLVBuildingVersions building;
    building.setSiteId(siteId);
    building.setBuildingId(3);
    building.setVersion(__ZLVDataType::Poi, 7);
    made.setBuildingVersions(3, building);
    return made;
}

// Compares what the pointers point to, in order. Comparing the vectors directly would compare
// addresses, which differ once records have been read back from the file. A null on either side
// counts as unequal, even against another null, so lists with null entries need a check of their
// own.
template <class T>
bool samePointees(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i] || !b[i] || !(*a[i] == *b[i])) {
            return false;
        }
    }
    return true;
}

// Gives each test its own folder and an opened storage. Tests call the typed accessors and use
// select and insert on the same storage to look at rows or to plant damaged ones.
class DataStorageRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // A failed assertion here returns from this method only. Called from SetUp it keeps the test
    // body from running; called from reopen, the test carries on after the reported failure.
    void open() {
        storage = std::make_unique<__ZLVDataStorage>();
        storage->init(path, kKey);
        ASSERT_TRUE(storage->isInitialized());
    }

    // Closes and reopens the file: everything read afterwards came through the enciphered pages.
    void reopen() {
        // The old storage is destroyed before the new one is made, so the two never have the file
        // open together.
        storage.reset();
        open();
    }

    // An empty condition counts the whole table; otherwise the text is used as the SQL condition,
    // such as "siteId=12".
    size_t rowCount(const std::string& table, const std::string& condition = "") {
        return storage->select(table, "*", condition).size();
    }

    // Leaves two rows, one for site 12 and one for the unset site. Tests call it just before
    // reading damaged data: an empty versions table afterwards shows that the read cleared the
    // versions, and not merely those of the damaged site.
    void storeSomeVersions() {
        storage->setVersions(12, versions(12));
        storage->setVersions(kUnset, versions(kUnset));
    }

    // Declaration order matters: the path is computed from the folder, and members are destroyed
    // in reverse, so the storage closes its file before the folder goes away.
    TempFolder folder;
    const std::string path = folder.file("zelvor-data-storage-records.sqlite3");
    std::unique_ptr<__ZLVDataStorage> storage;
};

// Writes one value of each kind, closes and reopens the file, then compares. Without the
// reopening, a value held in memory could pass for a stored one.
TEST_F(DataStorageRecordsTest, EveryAccessorRoundTripsThroughTheEncipheredFile) {
    const auto pois = std::vector<std::shared_ptr<__ZLVPoi>>{
        read<__ZLVPoi>(featureJson(1, "shop", 12, 3, 0, R"(, "translations": {"es": {"name": "Tienda"}})")),
        read<__ZLVPoi>(featureJson(2, "cafe", 12, 3, 1))};
    auto graph = std::make_shared<__ZLVSiteGraph>(12);
    graph->addNode(read<__ZLVGraphNode>(
        featureJson(3, "lift-node", 12, 3, 0,
                    R"(, "neighbors": [{"fid": "00000004-3c4a-4b5c-9d6e-7f8091a2b3c4", "speed": 2}])")));
    const std::vector<__ZLVObstacle> obstacles = {*read<__ZLVObstacle>(featureJson(5, "wall", 12, 3, 0))};
    const auto geofences = std::vector<std::shared_ptr<__ZLVGeofence>>{geofence(6, 12), geofence(7, 12)};
    const auto global = std::vector<std::shared_ptr<__ZLVGeofence>>{geofence(8, kUnset)};
    // Two different codec classes with a null between them: the list must keep the null's place
    // and bring each entry back as its own class.
    const std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>> codecs = {
        codec(), nullptr, std::make_shared<__ZLVJsonBeaconCodec>()};
    const auto sites =
        std::vector<std::shared_ptr<__ZLVSite>>{std::make_shared<__ZLVSite>(12, "S-12", "Mall")};
    auto analytics = std::make_shared<__ZLVAnalyticsData>();
    analytics->setData("sessionStartTimestamp", 1700000000);
    const __ZLVCalculatedLocation saved(__ZLVGeoPoint(46.05, 14.5));

    storage->setPois(12, pois);
    storage->setGraph(12, graph);
    storage->setObstacles(12, obstacles);
    storage->setGeofences(12, geofences);
    // Stored beside the geofences of site 12 in the same table; the two reads below show that
    // neither write replaced the other.
    storage->setGeofences(kUnset, global);
    storage->setBeaconCodecs(codecs);
    storage->setSites(sites);
    storage->setAnalytics(analytics);
    storage->addSavedLocation(100, saved);
    storeSomeVersions();
    reopen();

    EXPECT_TRUE(samePointees(storage->getPois(12), pois));
    const auto graphBack = storage->getGraph(12);
    ASSERT_TRUE(graphBack);
    EXPECT_EQ(*graphBack, *graph);
    EXPECT_EQ(storage->getObstacles(12), obstacles);
    EXPECT_TRUE(samePointees(storage->getGeofences(12), geofences));
    EXPECT_TRUE(samePointees(storage->getGeofences(kUnset), global));
    const auto codecsBack = storage->getBeaconCodecs();
    ASSERT_EQ(codecsBack.size(), 3u);
    // The entries are interface pointers, so the comparison goes through the serialized type,
    // which names the concrete class to compare as.
    EXPECT_TRUE(
        ZLV::serializedTypeIsEqual(__ZLVSerializedType::BeaconCodec, codecsBack[0].get(), codecs[0].get()));
    EXPECT_EQ(codecsBack[1], nullptr);
    ASSERT_TRUE(codecsBack[2]);
    EXPECT_EQ(codecsBack[2]->getSerializedType(), __ZLVSerializedType::JsonBeaconCodec);
    EXPECT_TRUE(samePointees(storage->getSites(), sites));
    const auto analyticsBack = storage->getAnalytics();
    ASSERT_TRUE(analyticsBack);
    EXPECT_EQ(*analyticsBack, *analytics);
    EXPECT_EQ(storage->getSavedLocations(), std::vector<__ZLVCalculatedLocation>{saved});
    EXPECT_EQ(storage->getVersions(12), versions(12));
    EXPECT_EQ(storage->getVersions(kUnset), versions(kUnset));

    // Other sites hold nothing.
    EXPECT_TRUE(storage->getPois(13).empty());
    EXPECT_EQ(storage->getGraph(13), nullptr);
    // A site without a row gives a default-constructed record, not an error.
    EXPECT_EQ(storage->getVersions(13), __ZLVDataTypeVersions());

    // Writes replace.
    storage->setPois(12, {pois[1]});
    EXPECT_TRUE(samePointees(storage->getPois(12), {pois[1]}));
    // One row shows that the earlier list was replaced and not kept beside the new one.
    EXPECT_EQ(rowCount("poisv2"), 1u);
    storage->setGraph(12, nullptr);
    EXPECT_EQ(storage->getGraph(12), nullptr);
    storage->setAnalytics(nullptr);
    // Null analytics leave no row behind, so the next read finds nothing instead of a stored null.
    EXPECT_EQ(rowCount("analytics"), 0u);
    // The timestamp is the key: a second location at 100 takes the place of the first, and the
    // count stays at one.
    storage->addSavedLocation(100, __ZLVCalculatedLocation());
    EXPECT_EQ(storage->getSavedLocations().size(), 1u);
    storage->clearSavedLocations();
    EXPECT_TRUE(storage->getSavedLocations().empty());
}

// Covers three states of the stored session: readable, emptied by storing null, and damaged. The
// first two leave nothing to repair; the damaged one must also remove its entry.
TEST_F(DataStorageRecordsTest, UserSessionRoundTripsAndAnUnreadableOneIsRemoved) {
    VerboseLogging verbose;
    const std::string key = "__storedUserSession";
    auto session = std::make_shared<__ZLVUserSession>();
    session->setLangCode("en_GB");
    storage->setUserSession(session);
    reopen();
    const auto stored = storage->getUserSession();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, *session);

    storage->setUserSession(nullptr);
    LogCapture emptyLog;
    EXPECT_EQ(storage->getUserSession(), nullptr);
    EXPECT_TRUE(emptyLog.contains(key + " is empty"));

    // Writes below the typed accessor, straight under the key it uses, which is how unreadable
    // bytes get there.
    storage->setKeyValueStore(key, "not a session");
    LogCapture damagedLog;
    EXPECT_EQ(storage->getUserSession(), nullptr);
    EXPECT_TRUE(damagedLog.contains("Failed to deserialize " + key));
    // The failed read has dropped the entry, so a later read finds it empty instead of failing on
    // the same bytes again.
    EXPECT_TRUE(storage->getKeyValueStore(key).empty());
}

TEST_F(DataStorageRecordsTest, MappedBeaconConditions) {
    // The null in the middle is skipped and the beacons after it are still stored, as the first
    // case below shows with minors 1 to 4.
    storage->setMappedBeacons(
        {beacon(1, 12, 3, 0), beacon(2, 12, 3, 1), nullptr, beacon(3, 12, 4, 0), beacon(4, 13, 3, 0)});
    reopen();
    // Unset fields put no condition on their column and set ones are combined. Building 3 alone
    // gives 1, 2 and 4, since beacon 3 is in building 4. Level 0 is a real condition, not "unset":
    // it leaves out beacon 2, which is on level 1.
    const struct {
        int32_t site, building, level;
        std::vector<int> minors;
    } cases[] = {
        {kUnset, kUnset, kUnset, {1, 2, 3, 4}}, {12, kUnset, kUnset, {1, 2, 3}},
        {kUnset, 3, kUnset, {1, 2, 4}},         {12, 3, 1, {2}},
        {kUnset, kUnset, 0, {1, 3, 4}},         {14, kUnset, kUnset, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> minors;
        for (const auto& read : storage->getMappedBeacons(c.site, c.building, c.level)) {
            minors.push_back(read->getMinor());
        }
        // This test is about which beacons match, so their order is taken out of the comparison.
        std::sort(minors.begin(), minors.end());
        EXPECT_EQ(minors, c.minors) << c.site << "/" << c.building << "/" << c.level;
    }
    {
        LogCapture log;
        // A list with nothing but null still replaces the stored beacons: the four from before are
        // gone and the table ends empty.
        storage->setMappedBeacons({nullptr});
        EXPECT_TRUE(log.contains("Beacon is null, skipping"));
    }
    EXPECT_EQ(rowCount("mappedBeacons"), 0u);

    // One unreadable row is left out, once per read, and the versions are cleared.
    storage->setMappedBeacons({beacon(1, 12, 3, 0), beacon(2, 12, 3, 0)});
    // Added beside the two good rows with the same site, building and level, so one query meets
    // all three.
    storage->insert(
        "mappedBeacons",
        {{"buildingId", 3}, {"data", std::string("\x01\x02garbage")}, {"level", 0}, {"siteId", 12}}, false);
    storeSomeVersions();
    LogCapture log;
    EXPECT_EQ(storage->getMappedBeacons(12, 3, 0).size(), 2u);
    EXPECT_EQ(log.count("Beacons deserialization failed"), 1u);
    EXPECT_EQ(rowCount("versions"), 0u);
    // The unreadable row stays in the table. It is the cleared versions that mark the stored
    // content as no longer complete.
    EXPECT_EQ(rowCount("mappedBeacons"), 3u);
}

// The rows of a list of beacons are written one after another through one buffer: each row holds its
// own beacon's stored form and cells, whatever the length of the row written before it.
TEST_F(DataStorageRecordsTest, EachBeaconRowHoldsItsOwnRecord) {
    // The note makes a beacon's stored form longer by about the given length and changes nothing
    // else about the record.
    const auto withNote = [](int n, int site, int building, int level, size_t length) {
        return read<__ZLVMappedBeacon>(
            featureJson(n, "beacon", site, building, level,
                        R"(, "uuid": "f7826da6-4fa2-4e98-8024-bc5b71e0893e", "major": 1, "minor": )" +
                            std::to_string(n) + R"(, "note": ")" + std::string(length, 'n') + "\""));
    };
    // The lengths run long, empty, middling, short, so rows two and four each follow a longer one.
    // Sites, buildings and levels differ too, so a cell carried over from the row before would
    // show.
    const std::vector<std::shared_ptr<__ZLVMappedBeacon>> beacons = {
        withNote(1, 12, 3, 0, 2000), withNote(2, 12, 4, 1, 0), withNote(3, 13, 5, 2, 300),
        withNote(4, 14, 6, 3, 5)};
    storage->setMappedBeacons(beacons);
    const auto rows = storage->select("mappedBeacons", "*", "");
    ASSERT_EQ(rows.size(), beacons.size());
    // A long row, then a shorter one: the second must not keep the first one's tail.
    EXPECT_GT(rows[0].at("data").getBytes().size(), rows[1].at("data").getBytes().size() + 1000);
    for (size_t i = 0; i < beacons.size(); ++i) {
        // A new stream for each beacon gives bytes that cannot hold anything from its neighbours;
        // the stored row must equal them exactly.
        std::stringstream own;
        ZLV::serialize(own, beacons[i]);
        const std::string expected = std::move(own).str();
        EXPECT_EQ(rows[i].at("data").getBytes(), expected) << "beacon " << i + 1;
        const __ZLVLocation location = beacons[i]->getLocation();
        EXPECT_EQ(rows[i].at("siteId").getInteger(), location.getSiteId());
        EXPECT_EQ(rows[i].at("buildingId").getInteger(), location.getBuildingId());
        EXPECT_EQ(rows[i].at("level").getInteger(), location.getLevelIndex());
    }
    // Reads the rows back through the accessor as well: a leftover tail might still parse, and the
    // byte comparison above does not exercise reading.
    const auto stored = storage->getMappedBeacons(kUnset, kUnset, kUnset);
    ASSERT_EQ(stored.size(), beacons.size());
    for (size_t i = 0; i < beacons.size(); ++i) {
        EXPECT_EQ(stored[i]->getMinor(), beacons[i]->getMinor());
    }
}

// A reader of the beacons (the lookup codec reads thousands of them) must not hold the storage while it
// makes and takes its records: another thread's storage call, such as a content update's, goes through
// meanwhile. Every beacon still comes, in the stored order.
TEST_F(DataStorageRecordsTest, BeaconsAreHandedOutWithoutHoldingTheStorage) {
    storage->setMappedBeacons({beacon(1, 12, 3, 0), beacon(2, 12, 3, 0), beacon(3, 13, 4, 1)});
    storage->setKeyValueStore("other", "value");
    std::vector<int> minors;
    // Kept until the read has ended: a call still waiting for the storage ends once it is let go.
    std::vector<std::future<std::string>> others;
    // The callback starts a second thread that uses the same storage and waits for it. If the
    // storage were held during the callback, that thread could not finish until the callback
    // returned, and the callback would be waiting for the thread.
    storage->forEachMappedBeacon(kUnset, kUnset, kUnset, [&](std::shared_ptr<__ZLVMappedBeacon> stored) {
        minors.push_back(stored->getMinor());
        // The destructor of a future from std::async blocks until its task ends. Held as a local,
        // it would hang the callback for good in the very case under test; in the outer vector it
        // is destroyed after the read.
        others.push_back(
            std::async(std::launch::async, [this] { return storage->getKeyValueStore("other"); }));
        // The limit turns a deadlock into a failure. With three beacons, a storage that stays
        // locked costs at most about 60 seconds before the test goes on and reports.
        EXPECT_EQ(others.back().wait_for(std::chrono::seconds(20)), std::future_status::ready)
            << "another thread's storage call waited for beacon " << stored->getMinor();
    });
    EXPECT_EQ(minors, (std::vector<int>{1, 2, 3}));
    for (auto& other : others) {
        EXPECT_EQ(other.get(), "value");
    }
}

TEST_F(DataStorageRecordsTest, RowOfAnotherRecordTypeIsRemovedAndVersionsCleared) {
    // A geofence list where a graph belongs: the plain-pointer word differs.
    std::stringstream other;
    ZLV::serialize(other, std::vector<std::shared_ptr<__ZLVGeofence>>{geofence(1, 12)});
    // The row is well formed SQL data holding a valid record of the wrong kind, so only the checks
    // on the stored form can refuse it.
    storage->insert("graphs", {{"data", other.str()}, {"siteId", 12}}, true);
    // A graph node's code stored where a site graph belongs.
    const auto node = read<__ZLVGraphNode>(featureJson(2, "lift-node", 12, 3, 0));
    std::stringstream nodeBytes;
    node->serialization(__ZLVSerializationOperation::Serialize, nodeBytes);
    // Here the first word is the right one for a graph and the fault is in the next four bytes,
    // the type code. Site 13 thus gets past the check that stops site 12, and both must end the
    // same way.
    storage->insert(
        "graphs",
        {{"data", le32(ZLV::kPlainPointerVersionWord) + le32(12) + nodeBytes.str()}, {"siteId", 13}}, true);
    // The versions are stored again in each round, because the failed read of the round before has
    // cleared them.
    for (const int32_t site : {12, 13}) {
        storeSomeVersions();
        {
            LogCapture log;
            EXPECT_EQ(storage->getGraph(site), nullptr);
            EXPECT_TRUE(log.contains("Deserialization failed for site= " + std::to_string(site)));
            EXPECT_TRUE(log.contains("Clearing stored versions"));
        }
        EXPECT_EQ(rowCount("graphs", "siteId=" + std::to_string(site)), 0u);
        EXPECT_EQ(rowCount("versions"), 0u);
        VerboseLogging verbose;
        LogCapture log;
        // The second read finds no row and reports a plain miss, which shows that the damage is
        // dealt with once and not met on each read.
        EXPECT_EQ(storage->getGraph(site), nullptr);
        EXPECT_TRUE(log.contains("No graphs found in storage for siteId = " + std::to_string(site)));
    }
}

TEST_F(DataStorageRecordsTest, UnreadableRowsFollowTheTable) {
    // The explicit length covers the 4 leading bytes and the 13 characters after them.
    const std::string garbage("\x05\x06\x07\x08garbage-bytes", 17);
    // What becomes of an unreadable row depends on its table. The list tables keep the row and
    // clear the versions; a graph row is removed and the versions cleared; an unreadable versions
    // row is removed alone, leaving other sites' versions. The warnings differ in spacing as well,
    // and are matched as written.
    const struct {
        const char* table;
        const char* warning;
        bool rowStays;
        bool versionsCleared;
        std::function<bool(__ZLVDataStorage&)> readsEmpty;
    } cases[] = {
        {"poisv2", "Deserialization failed for siteId=12", true, true,
         [](auto& s) { return s.getPois(12).empty(); }},
        {"obstacles", "Deserialization failed for siteId=12", true, true,
         [](auto& s) { return s.getObstacles(12).empty(); }},
        {"geofences", "Deserialization failed for siteId=12", true, true,
         [](auto& s) { return s.getGeofences(12).empty(); }},
        {"graphs", "Deserialization failed for site= 12", false, true,
         [](auto& s) { return !s.getGraph(12); }},
        {"versions", "Deserialization failed for siteId = 12", false, false,
         [](auto& s) { return s.getVersions(12) == __ZLVDataTypeVersions(); }},
    };
    for (const auto& c : cases) {
        storeSomeVersions();
        // Comes after storeSomeVersions on purpose: in the "versions" case it replaces the good
        // row just written for site 12.
        storage->insert(c.table, {{"data", garbage}, {"siteId", 12}}, true);
        LogCapture log;
        EXPECT_TRUE(c.readsEmpty(*storage)) << c.table;
        EXPECT_TRUE(log.contains(c.warning)) << c.table;
        EXPECT_EQ(rowCount(c.table, "siteId=12"), c.rowStays ? 1u : 0u) << c.table;
        // Looks at the unset site's row, not at the whole table: in the "versions" case the row of
        // site 12 is gone either way, and only the other site's row tells whether everything was
        // cleared.
        EXPECT_EQ(rowCount("versions", "siteId=" + std::to_string(kUnset)), c.versionsCleared ? 0u : 1u)
            << c.table;
        // Empties the table so that rows which stay after a failed read do not reach the next case
        // or the checks below.
        storage->deleteFrom(c.table, "");
    }

    // A partly readable record is not handed out.
    std::stringstream bytes;
    versions(12).serialization(__ZLVSerializationOperation::Serialize, bytes);
    const std::string whole = bytes.str();
    // Six bytes are cut from the end, so the first fields can still be read. The result must equal
    // the default record, with not even the site id filled in.
    storage->insert("versions", {{"data", whole.substr(0, whole.size() - 6)}, {"siteId", 12}}, true);
    EXPECT_EQ(storage->getVersions(12), __ZLVDataTypeVersions());
    auto analytics = std::make_shared<__ZLVAnalyticsData>();
    analytics->setData("sessionStartTimestamp", 1);
    // Gives the record more content after the session data, so the nine bytes cut off below leave
    // a readable beginning.
    analytics->addPoiSearchData("milk", false, __ZLVCalculatedLocation(), {});
    std::stringstream analyticsBytes;
    ZLV::serialize(analyticsBytes, analytics);
    storage->insert(
        "analytics",
        {{"buildingId", kUnset}, {"data", analyticsBytes.str().substr(0, analyticsBytes.str().size() - 9)}},
        true);
    LogCapture log;
    EXPECT_EQ(storage->getAnalytics(), nullptr);
    EXPECT_TRUE(log.contains("Analytics Deserialization failed"));
    EXPECT_EQ(rowCount("analytics"), 0u);

    // Key lists keep the entries read before the damage and drop the key.
    std::stringstream sitesBytes;
    ZLV::serialize(sitesBytes,
                   std::vector<std::shared_ptr<__ZLVSite>>{std::make_shared<__ZLVSite>(1, "", "A"),
                                                           std::make_shared<__ZLVSite>(2, "", "B")});
    // Cutting three bytes damages the second site only. The list is written in order, so site "A"
    // is whole and is the one entry expected back.
    storage->setKeyValueStore("Sites", sitesBytes.str().substr(0, sitesBytes.str().size() - 3));
    storeSomeVersions();
    const auto sites = storage->getSites();
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0]->getTitle(), "A");
    EXPECT_TRUE(log.contains("Deserialization failed for Sites"));
    EXPECT_TRUE(storage->getKeyValueStore("Sites").empty());
    EXPECT_EQ(rowCount("versions"), 0u);
}

// A graph of `count` nodes, each with an edge to the next.
std::shared_ptr<__ZLVSiteGraph> chainGraph(int count) {
    // Identifiers run from 1 and levels go round 0 to 3. The last node's edge names a node that is
    // not in the graph: with 300 nodes it points to 0000012d, which is 301.
    auto graph = std::make_shared<__ZLVSiteGraph>(12);
    for (int n = 1; n <= count; ++n) {
        char next[37];
        std::snprintf(next, sizeof next, "%08x-3c4a-4b5c-9d6e-7f8091a2b3c4", n + 1);
        graph->addNode(read<__ZLVGraphNode>(
            featureJson(n, "graph-node", 12, 3, n % 4,
                        std::string(R"(, "neighbors": [{"fid": ")") + next + R"(", "speed": 1.5}])")));
    }
    return graph;
}

// The graph's own stored form: a plain pointer to it.
std::string ownForm(const std::shared_ptr<__ZLVSiteGraph>& graph) {
    std::stringstream stream;
    // The pointer's type chooses the form. Serializing the shared pointer itself would write the
    // shared-record word at the front instead of the plain-pointer one.
    __ZLVSiteGraph* const plain = graph.get();
    ZLV::serialize(stream, plain);
    return stream.str();
}

TEST_F(DataStorageRecordsTest, GraphsAreStoredDeflatedAndRowsInTheGraphsOwnFormStillLoad) {
    const auto graph = chainGraph(300);
    const std::string own = ownForm(graph);
    ASSERT_TRUE(storage->setGraph(12, graph));
    const auto rows = storage->select("graphs", "data", "siteId=12");
    ASSERT_EQ(rows.size(), 1u);
    const std::string stored = rows.front().at("data").getBytes();
    // The deflated form's word, the own form's length, then zlib's stream of the own form.
    EXPECT_EQ(stored.substr(0, 12), le32(ZLV::versionWord("__ZLVDeflatedRecord", 1)) + le64(own.size()));
    std::string inflated(own.size(), '\0');
    // For zlib this is the buffer's capacity going in and the number of bytes written coming out.
    uLongf inflatedSize = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedSize,
                         reinterpret_cast<const Bytef*>(stored.data() + 12),
                         static_cast<uLong>(stored.size() - 12)),
              Z_OK);
    EXPECT_EQ(inflated, own);
    // Less than a quarter of the plain size. The nodes repeat nearly the same text, so 300 of them
    // compress well.
    EXPECT_LT(stored.size() * 4, own.size());
    reopen();
    const auto back = storage->getGraph(12);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *graph);

    // A row as it was written before graphs were deflated.
    storage->insert("graphs", {{"data", own}, {"siteId", 13}}, true);
    const auto old = storage->getGraph(13);
    ASSERT_TRUE(old);
    // The row is filed under site 13 while the graph inside was made for 12: the column only finds
    // the row, and the graph comes back as it was written.
    EXPECT_EQ(*old, *graph);
}

TEST_F(DataStorageRecordsTest, DamagedDeflatedGraphRowsAreRemovedAndVersionsCleared) {
    ASSERT_TRUE(storage->setGraph(12, chainGraph(40)));
    const std::string stored = storage->select("graphs", "data", "siteId=12").front().at("data").getBytes();
    std::string flipped = stored;
    // Changes a single bit in the middle of the row, well past the 12 leading bytes and so inside
    // the compressed data.
    flipped[stored.size() / 2] = static_cast<char>(flipped[stored.size() / 2] ^ 0x04);
    std::string longer = stored;
    // Byte 4 is the lowest byte of the little-endian length, so the row now claims a length that
    // its data does not give.
    longer[4] = static_cast<char>(longer[4] + 1);
    // Four kinds of damage: the end cut off, a changed bit, a false length, and the leading 12
    // bytes with no data after them. A zlib stream ends with an Adler-32 checksum of its content,
    // so changed data that still inflates is noticed too.
    for (const std::string& damaged :
         {stored.substr(0, stored.size() - 8), flipped, longer, stored.substr(0, 12)}) {
        storage->insert("graphs", {{"data", damaged}, {"siteId", 12}}, true);
        storeSomeVersions();
        LogCapture log;
        EXPECT_EQ(storage->getGraph(12), nullptr);
        EXPECT_TRUE(log.contains("Deserialization failed for site= 12"));
        EXPECT_EQ(rowCount("graphs", "siteId=12"), 0u);
        EXPECT_EQ(rowCount("versions"), 0u);
    }
}

// The storage is never initialized. Reads return their empty value and writes do nothing, with no
// exception and no crash.
TEST(DataStorageRecordsClosedTest, ClosedStorageGivesEmptyResults) {
    __ZLVDataStorage storage;
    LogCapture log;
    EXPECT_EQ(storage.getAnalytics(), nullptr);
    EXPECT_EQ(storage.getVersions(1), __ZLVDataTypeVersions());
    EXPECT_EQ(storage.getGraph(1), nullptr);
    EXPECT_TRUE(storage.getPois(1).empty());
    EXPECT_TRUE(storage.getMappedBeacons(kUnset, kUnset, kUnset).empty());
    EXPECT_TRUE(storage.getObstacles(1).empty());
    EXPECT_TRUE(storage.getGeofences(1).empty());
    EXPECT_TRUE(storage.getBeaconCodecs().empty());
    EXPECT_TRUE(storage.getSites().empty());
    EXPECT_TRUE(storage.getSavedLocations().empty());
    storage.setPois(1, {});
    storage.addSavedLocation(1, __ZLVCalculatedLocation());
    // Ten reads and two writes, one message each. Adding a call above means raising this number.
    EXPECT_EQ(log.count("Storage is not initialized, skipping storage operation"), 12u);
}

// The byte forms the accessors store.
TEST(StoredContentFormsTest, ListAndSharedRecordBytes) {
    // The words at the front of the stored forms are this hash plus an offset: 1000 for a list,
    // 7000 for a shared record. Changing these bytes would make existing databases unreadable.
    const uint32_t hash = ZLV::serializationHash("ZLV");
    std::stringstream empty;
    ZLV::serialize(empty, std::vector<std::shared_ptr<__ZLVGeofence>>());
    EXPECT_EQ(empty.str(), le32(hash + 1000) + le64(0));

    std::stringstream absent;
    ZLV::serialize(absent, std::vector<std::shared_ptr<__ZLVGeofence>>{nullptr});
    // A null entry still takes eight bytes, the shared-record word and type code 0, so the list is
    // 4 + 8 + 8 = 20 bytes long and its count stays true.
    EXPECT_EQ(absent.str(), le32(hash + 1000) + le64(1) + le32(hash + 7000) + le32(0));
    std::vector<std::shared_ptr<__ZLVGeofence>> back;
    std::stringstream absentIn(absent.str());
    ASSERT_TRUE(ZLV::deserialize(absentIn, back));
    EXPECT_EQ(back, std::vector<std::shared_ptr<__ZLVGeofence>>{nullptr});

    // Type codes: the geofence and mapped beacon their own, sites 47, bit-field codecs 34, lookup codecs 35.
    const struct {
        std::string bytes;
        int32_t code;
    } cases[] = {
        {[] {
             std::stringstream s;
             ZLV::serialize(s, geofence(1, 12));
             return s.str();
         }(),
         20},
        {[] {
             std::stringstream s;
             ZLV::serialize(s, beacon(1, 12, 3, 0));
             return s.str();
         }(),
         4},
        {[] {
             std::stringstream s;
             ZLV::serialize(s, std::make_shared<__ZLVSite>(1, "", "A"));
             return s.str();
         }(),
         47},
        {[] {
             std::stringstream s;
             ZLV::serialize(s, std::shared_ptr<__ZLVBeaconCodecInterface>(codec()));
             return s.str();
         }(),
         34},
        {[] {
             std::stringstream s;
             ZLV::serialize(
                 s, std::shared_ptr<__ZLVBeaconCodecInterface>(std::make_shared<__ZLVJsonBeaconCodec>()));
             return s.str();
         }(),
         35},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bytes.substr(0, 8), le32(hash + 7000) + le32(static_cast<uint32_t>(c.code))) << c.code;
    }
}

TEST(StoredContentFormsTest, FiveGeofencesWithADamagedThird) {
    std::vector<std::shared_ptr<__ZLVGeofence>> five;
    std::vector<size_t> ends; // where each element's bytes end
    std::stringstream stream;
    for (int i = 0; i < 5; ++i) {
        five.push_back(geofence(i + 1, 12));
    }
    ZLV::serialize(stream, five);
    std::string bytes = stream.str();
    // The elements start after the list's word (4 bytes) and its count (8 bytes).
    size_t offset = 12;
    for (const auto& one : five) {
        std::stringstream element;
        ZLV::serialize(element, one);
        offset += element.str().size();
        ends.push_back(offset);
    }
    // Confirms that the elements lie end to end with nothing between or after them. The offsets
    // used for the damage below are right only if this holds.
    ASSERT_EQ(ends.back(), bytes.size());
    // The third body's version word (after its pointer word and type code).
    bytes[ends[1] + 8] ^= 0x40;

    LogCapture log;
    std::stringstream in(bytes);
    std::vector<std::shared_ptr<__ZLVGeofence>> read;
    EXPECT_FALSE(ZLV::deserialize(in, read));
    // Reading stops at the damaged element: the two before it are kept, and the intact fourth and
    // fifth are not reached.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(*read[1] == *five[1]);
    EXPECT_TRUE(log.contains("Failed to deserialize vector item!"));

    // A count far beyond the bytes left fails at the first missing element without reserving for it.
    std::string huge = le32(ZLV::kVectorVersionWord) + le64(UINT64_MAX) + bytes.substr(12, ends[0] - 12);
    // Holds the largest possible count followed by the bytes of one geofence, so the first element
    // reads well and the second finds the stream at its end.
    std::stringstream hugeIn(huge);
    std::vector<std::shared_ptr<__ZLVGeofence>> some;
    EXPECT_FALSE(ZLV::deserialize(hugeIn, some));
    EXPECT_EQ(some.size(), 1u);
}

} // namespace
