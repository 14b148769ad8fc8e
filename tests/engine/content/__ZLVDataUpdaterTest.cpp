// The content updater on a real enciphered cache in a temporary folder, fed from the unpacked sample
// archive (offline) and from a loopback backend (online).
#include "engine/content/__ZLVDataUpdater.h"

#include "ZipFixtures.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/content/__ZLVDataRetriever.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "support/FastCoordinator.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/SampleSiteContent.h"
#include "support/StoredRows.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Type = __ZLVDataType;
using Versions = std::unordered_map<int32_t, __ZLVDataTypeVersions>;

// Passed as the site id for content that belongs to no single site; getVersions files the global
// record under it. getMappedBeacons takes it for its other two arguments as well.
constexpr int32_t kGlobal = -999999;
// The explicit length must match the literal: the constructor copies exactly 32 characters and
// does not stop at a terminator.
const std::string kKey("content-updater-test-key-32bytes", 32);
const std::string kSampleSite = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";

// Geofence is in this list and in kSiteTypes, since there are global geofences and geofences of a
// site. A full pass is therefore ten updates, six global and four for site 1.
const std::vector<Type> kGlobalTypes = {Type::Beacons, Type::Configuration, Type::Geofence,
                                        Type::Codec,   Type::Sites,         Type::FeatureType};
const std::vector<Type> kSiteTypes = {Type::Poi, Type::Obstacles, Type::Graph, Type::Geofence};

// What the updater's callback reported. Success is an empty text with code 200; a document that
// was retrieved but could not be parsed also has code 200, so the code alone does not tell success
// from failure.
struct Outcome {
    std::string text;
    int32_t code = 0;
    bool operator==(const Outcome&) const = default;
};

// Lets gtest print both values when a comparison fails; without it the failure would show raw
// bytes.
std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    return stream << "(\"" << outcome.text << "\", " << outcome.code << ")";
}

// Turns the asynchronous getVersions into a blocking call.
Versions versionsOf(const __ZLVDataRetriever& retriever, bool isOnline, int32_t siteId) {
    // Owned jointly with the callback, so a callback that comes late still finds a live promise.
    auto promise = std::make_shared<std::promise<Versions>>();
    auto future = promise->get_future();
    retriever.getVersions(isOnline, siteId,
                          [promise](const Versions& versions) { promise->set_value(versions); });
    EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "no versions";
    return future.get();
}

class DataUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Storage has to exist before useArchive runs, because the updater built there is given
        // both the storage and the retriever.
        storage = std::make_shared<__ZLVDataStorage>();
        storage->init(folder.file("zelvor-data-storage.sqlite3"), kKey);
        ASSERT_TRUE(storage->isInitialized());
        useArchive(kSampleSite + "/ZelvorContent.zip");
    }

    // Unpacked into a folder of its own: files of an earlier archive stay in a folder unpacked into.
    void useArchive(const std::string& archive, const std::string& offlineFolder = "offline") {
        // In the offline tests the coordinator is null here. The online fixture creates it before
        // this point, and the retriever gets whichever is set at this moment.
        retriever = std::make_shared<__ZLVDataRetriever>(coordinator, archive, folder.file(offlineFolder));
        ASSERT_NE(retriever->getOfflineDataDirectory(), "");
        // The updater is given its retriever at construction, so switching archives means a new
        // updater as well; the old one would go on reading the previous folder. The storage is
        // kept.
        updater = std::make_unique<__ZLVDataUpdater>(storage, retriever, queue);
    }

    // Starts the update and waits (at most 10 s) for its one callback, which must come on the queue.
    Outcome update(Type type, bool online, int32_t siteId, const __ZLVDataTypeVersions& versions) {
        // Both shared objects outlive this call: after a timeout the function returns, and a late
        // callback must not write into a dead stack frame.
        auto promise = std::make_shared<std::promise<Outcome>>();
        auto future = promise->get_future();
        auto calledOn = std::make_shared<std::thread::id>();
        updater->update(type, online, siteId, versions,
                        [promise, calledOn](const __ZLVDataManagementError& error) {
                            *calledOn = std::this_thread::get_id();
                            // Setting the promise comes last because it publishes the thread id:
                            // once the future is ready, the write to calledOn is visible to the
                            // waiting thread without a lock. A second callback would make
                            // set_value throw, so "one callback" is enforced here too.
                            promise->set_value({error.getText(), error.getCode()});
                        });
        if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "no callback for " << __ZLVDataTypeToString(type);
            // Matches none of the expected outcomes, so the caller's own check fails too instead
            // of passing on a default value.
            return {"never called", -1};
        }
        // Comparing thread ids works because the serial queue runs its work on one thread.
        EXPECT_EQ(*calledOn, queueThread()) << "callback off the queue";
        return future.get();
    }

    std::thread::id queueThread() {
        std::thread::id id;
        // Capturing a local by reference is fine because dispatchSync returns only after the block
        // has run.
        queue->dispatchSync([&id] { id = std::this_thread::get_id(); });
        return id;
    }

    // Runs the updates one at a time: update() waits for its callback before the next type starts.
    // The check is called on the test's own thread, so it may read the storage or a log capture
    // without further waiting.
    void updateAll(bool online, const __ZLVDataTypeVersions& global, const __ZLVDataTypeVersions& site,
                   const std::function<void(Type, int32_t, const Outcome&)>& check) {
        for (const Type type : kGlobalTypes) {
            check(type, kGlobal, update(type, online, kGlobal, global));
        }
        for (const Type type : kSiteTypes) {
            check(type, 1, update(type, online, 1, site));
        }
    }

    // Members are destroyed in reverse order: the updater goes first, then retriever, storage,
    // coordinator and queue, then the folder holding the database file. The watchdog comes first
    // so that its 60 seconds cover set-up, the test and tear-down.
    TestWatchdog watchdog{std::chrono::seconds(60)};
    TempFolder folder;
    std::shared_ptr<__ZLVDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("DataManagerQueue");
    // Stays null in the offline tests.
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
    std::shared_ptr<__ZLVDataStorage> storage;
    std::shared_ptr<__ZLVDataRetriever> retriever;
    std::unique_ptr<__ZLVDataUpdater> updater;
};

TEST_F(DataUpdaterTest, OfflineUpdateStoresEveryTypeAndMergesItsVersions) {
    // The same versions that lie beside the content in the archive, so the empty storage needs
    // each of the types. at() throws if the retriever did not return a record under this key.
    const __ZLVDataTypeVersions global = versionsOf(*retriever, false, kGlobal).at(kGlobal);
    const __ZLVDataTypeVersions site = versionsOf(*retriever, false, 1).at(1);
    updateAll(false, global, site, [](Type type, int32_t siteId, const Outcome& outcome) {
        EXPECT_EQ(outcome, (Outcome{"", 200})) << __ZLVDataTypeToString(type) << " " << siteId;
    });
    // Each update has called back by now, so none may still be counted.
    EXPECT_EQ(updater->pendingCount(), 0);

    EXPECT_EQ(storage->getSites().size(), 1u);
    EXPECT_FALSE(storage->getFeatureTypes().empty());
    EXPECT_EQ(storage->getBeaconCodecs().size(), 1u);
    EXPECT_FALSE(storage->getMappedBeacons(kGlobal, kGlobal, kGlobal).empty());
    EXPECT_FALSE(storage->select("configuration", "*", "").empty());
    // Global geofences and those of site 1 come from two documents and land in the same store,
    // told apart by site id: 1 and 6 entries.
    EXPECT_EQ(storage->getGeofences(kGlobal).size(), 1u);
    EXPECT_EQ(storage->getGeofences(1).size(), 6u);
    ASSERT_NE(storage->getGraph(1), nullptr);
    EXPECT_FALSE(storage->getObstacles(1).empty());
    // Must not be empty, or the order check below would pass without comparing anything.
    const auto pois = storage->getPois(1);
    ASSERT_FALSE(pois.empty());
    // Compares neighbours, hence the start at 1. Equal titles are allowed; what is checked is that
    // the storage returns the points in ascending title order.
    for (size_t i = 1; i < pois.size(); ++i) {
        EXPECT_LE(pois[i - 1]->getNormalizedTitle(false), pois[i]->getNormalizedTitle(false)) << i;
    }

    // Read back from the storage instead of from the updater, so the check covers what a later
    // start would find.
    const __ZLVDataTypeVersions storedGlobal = storage->getVersions(kGlobal);
    const __ZLVDataTypeVersions storedSite = storage->getVersions(1);
    for (const Type type : kGlobalTypes) {
        EXPECT_FALSE(ZLV::needsUpdate(storedGlobal, global, type)) << __ZLVDataTypeToString(type);
    }
    for (const Type type : kSiteTypes) {
        EXPECT_FALSE(ZLV::needsUpdate(storedSite, site, type)) << __ZLVDataTypeToString(type);
    }

    // A second update only finds each type up to date.
    LogCapture log;
    // The log is not cleared between types, so the line looked for names both type and site; this
    // keeps the two Geofence updates apart. The trailing comma prevents site 1 from matching a
    // longer id that begins with 1.
    updateAll(false, global, site, [&log](Type type, int32_t siteId, const Outcome& outcome) {
        EXPECT_EQ(outcome, (Outcome{"", 200}));
        EXPECT_TRUE(log.contains("Data type = " + __ZLVDataTypeToString(type) +
                                 " is already up to date for siteId = " + std::to_string(siteId) + ","))
            << __ZLVDataTypeToString(type);
    });
    // The whole records are compared, so an update that finds nothing newer must not alter a
    // version, the site id or the address.
    EXPECT_EQ(storage->getVersions(kGlobal), storedGlobal);
    EXPECT_EQ(storage->getVersions(1), storedSite);
}

TEST_F(DataUpdaterTest, OfflineFailuresAreReportedPerTypeAndLoggedOnce) {
    // Both versions documents are intact, so each type is seen as needing an update and its
    // document is opened. The others are broken in different ways: no JSON, a cut-off array, a
    // wrong value type, a missing list, a stray bracket. Obstacles are intact as the
    // counter-example; featureTypes.json and 1/geofences.json are left out.
    ZipFixtures::Entries entries = {
        {"versions.json", ZipFixtures::readFile(kSampleSite + "/content/versions.json")},
        {"1/versions.json", ZipFixtures::readFile(kSampleSite + "/content/1/versions.json")},
        {"beacons.json", "not json"},
        {"configurations.json", "[1, 2"},
        {"geofences.json", "{\"type\":\"FeatureCollection\",\"features\":7}"},
        {"codecs.json", "{}"},
        {"sites.json", "{\"sites\":\"none\"}"},
        {"1/pois.json", "[]]"},
        {"1/graphs.json", "\"graphs\""},
        {"1/obstacles.json", ZipFixtures::readFile(kSampleSite + "/content/1/obstacles.json")},
    };
    ASSERT_TRUE(ZipFixtures::writeSignedArchive(folder.file("ZelvorContent.zip"), entries));
    // A separate folder is essential: SetUp has already unpacked the sample archive into
    // "offline", and its leftover featureTypes.json would turn the expected 404 into a success.
    useArchive(folder.file("ZelvorContent.zip"), "broken-offline");
    const __ZLVDataTypeVersions global = versionsOf(*retriever, false, kGlobal).at(kGlobal);
    const __ZLVDataTypeVersions site = versionsOf(*retriever, false, 1).at(1);

    // Keyed by type and site because Geofence fails in two ways: the global document is there but
    // malformed (200), the one of site 1 is absent (404).
    const std::map<std::pair<Type, int32_t>, Outcome> expected = {
        {{Type::Beacons, kGlobal}, {"Failed to parse JSON response for Beacons", 200}},
        {{Type::Configuration, kGlobal}, {"Failed to parse JSON response for Configuration", 200}},
        {{Type::Geofence, kGlobal}, {"Failed to parse JSON response for Geofences", 200}},
        {{Type::Codec, kGlobal}, {"Failed to parse JSON response for Codecs", 200}},
        {{Type::Sites, kGlobal}, {"Failed to parse JSON response for Sites", 200}},
        {{Type::FeatureType, kGlobal}, {"Offline data file doesn't exist", 404}},
        {{Type::Poi, 1}, {"Failed to parse JSON response for Pois", 200}},
        {{Type::Obstacles, 1}, {"", 200}},
        {{Type::Graph, 1}, {"Failed to parse JSON response for Graph", 200}},
        {{Type::Geofence, 1}, {"Offline data file doesn't exist", 404}},
    };
    // Started after the versions have been read, so it captures just the content updates.
    LogCapture log;
    updateAll(false, global, site, [&](Type type, int32_t siteId, const Outcome& outcome) {
        EXPECT_EQ(outcome, expected.at({type, siteId})) << __ZLVDataTypeToString(type) << " " << siteId;
    });
    // Seven documents fail to parse and two files are absent, yet the general hint may appear once
    // for the whole pass.
    EXPECT_EQ(
        log.count("Failed to parse offline data, make sure your SDK and ZelvorContent.zip are up to date"),
        1u);
    // The warning carries the rejected text itself, so a log is enough to see what was received.
    EXPECT_TRUE(log.contains("Failed to parse Beacons JSON:\nnot json"));

    // Only what was stored had its versions merged.
    const __ZLVDataTypeVersions storedGlobal = storage->getVersions(kGlobal);
    const __ZLVDataTypeVersions storedSite = storage->getVersions(1);
    for (const Type type : kGlobalTypes) {
        // A failed type keeps its old version and is therefore tried again in the next cycle.
        // Recording the version without the content would make the gap permanent.
        EXPECT_TRUE(ZLV::needsUpdate(storedGlobal, global, type)) << __ZLVDataTypeToString(type);
    }
    // The one intact document is merged although Poi, Graph and Geofence of the same site failed:
    // versions are recorded type by type, not per site.
    EXPECT_FALSE(ZLV::needsUpdate(storedSite, site, Type::Obstacles));
    EXPECT_TRUE(ZLV::needsUpdate(storedSite, site, Type::Poi));
    EXPECT_TRUE(storage->getSites().empty());
    EXPECT_TRUE(storage->getPois(1).empty());
    EXPECT_EQ(storage->getGraph(1), nullptr);
}

TEST_F(DataUpdaterTest, UnknownTypesAreAnsweredAtOnce) {
    // Zone (4) and Versions (7) are named types that still have no content to update; the
    // remaining codes have no name.
    for (const int32_t code : {4, 7, 5, 11, 13, 40, -1}) {
        std::vector<Outcome> outcomes;
        // Calls the updater directly, since the fixture's update() would wait for the callback.
        // The vector is read right after the call, so the answer must have come before update()
        // returned, and its single element shows that it came once.
        updater->update(static_cast<Type>(code), false, kGlobal, __ZLVDataTypeVersions(),
                        [&outcomes](const __ZLVDataManagementError& error) {
                            outcomes.push_back({error.getText(), error.getCode()});
                        });
        EXPECT_EQ(outcomes, (std::vector<Outcome>{{"Unknown update type", 404}})) << code;
        // A refused type must not leave a pending count behind, or waitUntilDone would wait for an
        // update that was never started.
        EXPECT_EQ(updater->pendingCount(), 0) << code;
    }
}

TEST_F(DataUpdaterTest, DocumentWithoutTheUpdatedSiteStoresNothing) {
    // Calls the static parse-and-store steps directly, so neither queue nor retrieval nor versions
    // are involved. They return the error text, empty on success.
    struct Case {
        const char* file;
        std::string (*parseAndStore)(__ZLVDataStorage&, std::string, int32_t);
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"1/pois.json", &__ZLVDataUpdater::parseAndStorePoi,
         "Pois for the updated site do not exist in response data"},
        {"1/graphs.json", &__ZLVDataUpdater::parseAndStoreGraph,
         "Graph for the updated site does not exist in response data"},
        {"1/obstacles.json", &__ZLVDataUpdater::parseAndStoreObstacles,
         "Obstacles for the updated site do not exist in response data"},
    };
    for (const Case& c : cases) {
        // The sample documents describe site 1, while the update is for site 2. They parse well,
        // so the error comes from the missing site and not from the syntax.
        EXPECT_EQ(c.parseAndStore(*storage, ZipFixtures::readFile(kSampleSite + "/content/" + c.file), 2),
                  c.expected);
    }
    EXPECT_TRUE(storage->getPois(2).empty());
    EXPECT_EQ(storage->getGraph(2), nullptr);
    EXPECT_TRUE(storage->getObstacles(2).empty());

    // Geofences are stored under the update's site, whatever sites the document names.
    const std::string geofences = ZipFixtures::readFile(kSampleSite + "/content/geofences.json");
    EXPECT_EQ(__ZLVDataUpdater::parseAndStoreGeofence(*storage, geofences, 2), "");
    // The single global geofence is now found under site 2, and the next line shows that nothing
    // was written under the global id.
    EXPECT_EQ(storage->getGeofences(2).size(), 1u);
    EXPECT_TRUE(storage->getGeofences(kGlobal).empty());
}

// Every row of `tables`: what the cache holds there.
std::string storedRows(__ZLVDataStorage& storage, const std::vector<std::string>& tables) {
    // Texts are joined in the order of the list, so two results are comparable only if the same
    // list was used for both.
    std::string all;
    for (const auto& table : tables) {
        all += storedRows(storage, table);
    }
    return all;
}

// The tables a type's content step writes: its own, the versions and the key-value store.
std::vector<std::string> tablesOf(Type type) {
    // Types without an entry, such as Zone, make at() throw; callers pass only types that are
    // updated.
    const std::map<Type, std::string> tables = {
        {Type::Poi, "poisv2"},
        {Type::Beacons, "mappedBeacons"},
        {Type::Obstacles, "obstacles"},
        {Type::Graph, "graphs"},
        {Type::Geofence, "geofences"},
        {Type::Configuration, "configuration"},
        {Type::Codec, "keyvaluestore"},
        {Type::Sites, "keyvaluestore"},
        {Type::FeatureType, "keyvaluestore"},
    };
    // For Codec, Sites and FeatureType the key-value store is listed twice. That repeats its rows
    // in the text, before and after alike, so the comparison still holds.
    return {tables.at(type), "versions", "keyvaluestore"};
}

// Used for failure messages, so that a missing log line can be compared with the lines that were
// written.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

// A GeoJSON feature of site 1, building 10 (properties appended to fid, typeCode, sid, bid and lvl).
std::string hostileFeature(int n, const std::string& geometry, const std::string& properties = "") {
    // The fixed part has 24 characters and the number is padded to 12, so with the terminator 37
    // of the 40 bytes are used. n = 1 ends in 000000000001.
    char fid[40];
    std::snprintf(fid, sizeof fid, "00000000-0000-4000-8000-%012d", n);
    // The geometry is pasted in unchecked, so callers can pass "7" or "null" to break it. Extra
    // properties must start with a comma and come last: a second "lvl" or "bid" stands behind the
    // valid one, and the expected refusals show that the later value is the one judged.
    return R"({"type": "Feature", "geometry": )" + geometry + R"(, "properties": {"fid": ")" + fid +
           R"(", "typeCode": "x", "sid": 1, "bid": 10, "lvl": 1)" + properties + "}}";
}

std::string hostileCollection(const std::vector<std::string>& features) {
    std::string list;
    for (const auto& feature : features) {
        // The separator goes in front of an entry only if something precedes it, so an empty
        // vector gives "features": [], which the empty-list cases need.
        list += (list.empty() ? "" : ", ") + feature;
    }
    return R"({"type": "FeatureCollection", "features": [)" + list + "]}";
}

// Hostile and broken documents of every type, each read over content stored from the sample archive: the
// step fails, and nothing it would write changes (no row, no version). A well-formed empty list is stored as
// empty, and its version recorded.
TEST_F(DataUpdaterTest, HostileDocumentsLeaveTheStoredContentAndFail) {
    const __ZLVDataTypeVersions global = versionsOf(*retriever, false, kGlobal).at(kGlobal);
    const __ZLVDataTypeVersions site = versionsOf(*retriever, false, 1).at(1);
    // The sample content goes in first: leaving stored content alone can only be shown when there
    // is some to lose.
    updateAll(false, global, site, [](Type type, int32_t siteId, const Outcome& outcome) {
        ASSERT_EQ(outcome, (Outcome{"", 200})) << __ZLVDataTypeToString(type) << " " << siteId;
    });
    // Newer versions of everything, read from the (rewritten) unpacked archive.
    __ZLVDataTypeVersions newerGlobal = global;
    // Without higher versions the updater would answer that the type is up to date and never open
    // the rewritten file; the bad document would then seem to succeed.
    for (const Type type : kGlobalTypes) {
        newerGlobal.setGlobalVersion(type, kNewerThanSampleContent);
    }
    __ZLVDataTypeVersions newerSite = site;
    // The structured binding copies the pair, so site itself stays as it was and the changed
    // building is written to newerSite. Each building is raised for the four site types.
    for (auto [building, versions] : site.getBuildingVersions()) {
        for (const Type type : kSiteTypes) {
            versions.setVersion(type, kNewerThanSampleContent);
        }
        newerSite.setBuildingVersions(building, versions);
    }
    const auto offlineFile = [&](Type type, int32_t siteId) {
        const std::map<Type, std::string> names = {
            {Type::Poi, "pois.json"},
            {Type::Beacons, "beacons.json"},
            {Type::Obstacles, "obstacles.json"},
            {Type::Configuration, "configurations.json"},
            {Type::Graph, "graphs.json"},
            {Type::Geofence, "geofences.json"},
            {Type::Codec, "codecs.json"},
            {Type::Sites, "sites.json"},
            {Type::FeatureType, "featureTypes.json"},
        };
        // Global documents lie at the top of the offline folder, those of site 1 in the subfolder
        // "1". The directory text is joined directly to the name, so it has to end with a
        // separator.
        return retriever->getOfflineDataDirectory() + (siteId == kGlobal ? "" : "1/") + names.at(type);
    };

    const std::string point = R"({"type": "Point", "coordinates": [120.0005, 30.0005]})";
    // 1e308 still fits a double, so it can be read as a number and then be refused by the range
    // check. 1e400 in farSquare does not fit, and that case expects "none of its 1 entries is
    // valid" instead of a range line.
    const std::string farPoint = R"({"type": "Point", "coordinates": [1e308, 1e308]})";
    // The ring ends on its first point, as GeoJSON requires of a polygon, so on its own it gives
    // no reason for refusal.
    const std::string square =
        R"({"type": "Polygon", "coordinates": [[[120.0, 30.0], [120.001, 30.0], [120.001, 30.001], [120.0, 30.0]]]})";
    const std::string farSquare =
        R"({"type": "Polygon", "coordinates": [[[120.0, 30.0], [1e400, 30.0], [120.001, 30.001], [120.0, 30.0]]]})";
    const std::string beacon = R"(, "uuid": "ff1059f6-d42a-5249-bfe6-6b1256474d6a", "major": 1, "minor": 2)";
    // Entries that are each out of range in one field.
    const auto outOfRange = [&](const std::string& geometry, const std::string& extra) {
        // One faulty field per entry gives each field the count 1. The log lists the fields by
        // name, not in the order of the entries: bid, coordinates, lvl. The third entry replaces
        // the caller's geometry with the far point, which is counted under coordinates for polygon
        // types too.
        return hostileCollection({
            hostileFeature(1, geometry, extra + R"(, "lvl": -99999)"),
            hostileFeature(2, geometry, extra + R"(, "bid": -1)"),
            hostileFeature(3, farPoint, extra),
        });
    };
    // One document, the update it is fed to and the reason the log should give.
    struct Case {
        Type type;
        int32_t siteId;
        const char* what;
        std::string document;
        const char* line; // a log line the case must write, or nullptr
    };
    // The kinds recur from type to type: entries that are all unusable, a wrong outer shape, an
    // object without the list, and values out of range. In the last Beacons case the three entries
    // fail on txPower, major and lvl, one each. The Codec field starts at bit 150 with 16 bits, so
    // it would end at bit 166. Where the last member is nullptr, just the common warning with the
    // document is required.
    const std::vector<Case> cases = {
        {Type::Beacons, kGlobal, "all invalid",
         hostileCollection({hostileFeature(1, farPoint, beacon), hostileFeature(2, farPoint, beacon)}),
         "Beacons document: 2 entries refused for values out of range: coordinates (2)"},
        {Type::Beacons, kGlobal, "wrong shape", "[" + hostileFeature(1, point, beacon) + "]",
         "beacon json is not a json object"},
        {Type::Beacons, kGlobal, "{}", "{}", "Features list not found while parsing beacons json"},
        {Type::Beacons, kGlobal, "out of range",
         hostileCollection(
             {hostileFeature(1, point, beacon + R"(, "txPower": 1e308)"),
              hostileFeature(2, point, R"(, "uuid": "ff1059f6-d42a-5249-bfe6-6b1256474d6a", "major": 1e308)"),
              hostileFeature(3, point, beacon + R"(, "lvl": -99999)")}),
         "Beacons document: 3 entries refused for values out of range: lvl (1), major (1), txPower (1)"},
        {Type::Geofence, kGlobal, "all invalid", hostileCollection({hostileFeature(1, farSquare)}),
         "Geofences document: none of its 1 entries is valid"},
        {Type::Geofence, kGlobal, "wrong shape", R"({"data": "geofences"})", "geofence is not a json object"},
        {Type::Geofence, kGlobal, "{}", "{}", nullptr},
        {Type::Geofence, 1, "out of range", outOfRange(square, ""),
         "Geofences document: 3 entries refused for values out of range: bid (1), coordinates (1), lvl (1)"},
        {Type::Configuration, kGlobal, "all invalid", R"({"sites": [{"siteInternalIdentifier": -4}]})",
         "Configuration document: none of its 1 entries is valid"},
        {Type::Configuration, kGlobal, "wrong shape", "[1, 2]", nullptr},
        {Type::Configuration, kGlobal, "{}", "{}", "the configurations document holds no configuration"},
        {Type::Configuration, kGlobal, "out of range",
         R"({"data": {}, "sites": [{"siteInternalIdentifier": -1}, {"siteInternalIdentifier": -2}]})",
         "Configuration document: 2 entries refused for values out of range: siteInternalIdentifier (2)"},
        {Type::Codec, kGlobal, "all invalid", R"([{"fields": [{"name": "a"}]}])",
         "startbit or bitlength is not set, ignoring field"},
        {Type::Codec, kGlobal, "wrong shape", R"({"data": 7})",
         "codecs is neither a json array nor a json object"},
        {Type::Codec, kGlobal, "{}", "{}", "Invalid codec, fields not found"},
        {Type::Codec, kGlobal, "out of range",
         R"([{"fields": [{"name": "a", "startBit": 150, "bitLength": 16, "type": "unsignedInteger"}]}])",
         "reaches past the beacon payload"},
        {Type::Sites, kGlobal, "all invalid",
         R"([{"siteInternalIdentifier": 1, "buildings": [{"buildingInternalIdentifier": 10, "title": "B"}]}])",
         "Sites document: none of its 1 entries is valid"},
        {Type::Sites, kGlobal, "wrong shape", R"({"sites": {"siteInternalIdentifier": 1, "title": "Mall"}})",
         "'sites' is not a JSON array"},
        {Type::Sites, kGlobal, "{}", "{}", "the sites document holds no site list"},
        {Type::Sites, kGlobal, "out of range", R"([{"siteInternalIdentifier": -1, "title": "Mall"}])",
         "Sites document: 1 entries refused for values out of range: siteInternalIdentifier (1)"},
        {Type::FeatureType, kGlobal, "all invalid", R"([{"code": "shop", "properties": 3}])", nullptr},
        {Type::FeatureType, kGlobal, "wrong shape", R"({"data": {"code": "shop"}})", nullptr},
        {Type::FeatureType, kGlobal, "{}", "{}", nullptr},
        {Type::Poi, 1, "all invalid",
         hostileCollection({hostileFeature(1, R"({"type": "Point"})"), hostileFeature(2, "7")}),
         "Poi document: none of its 2 entries is valid"},
        {Type::Poi, 1, "wrong shape", R"({"type": "FeatureCollection", "features": {}})",
         "pois is not a json array"},
        {Type::Poi, 1, "{}", "{}", "Features list not found while parsing poi json"},
        {Type::Poi, 1, "out of range", outOfRange(point, ""),
         "Poi document: 3 entries refused for values out of range: bid (1), coordinates (1), lvl (1)"},
        {Type::Obstacles, 1, "all invalid", hostileCollection({hostileFeature(1, point)}),
         "Obstacles document: none of its 1 entries is valid"},
        {Type::Obstacles, 1, "wrong shape", R"({"body": [1]})", "obstacle json is not a json object"},
        {Type::Obstacles, 1, "{}", R"({"body": {}})", "Features list not found while parsing obstacle json"},
        {Type::Obstacles, 1, "out of range", outOfRange(square, ""),
         "Obstacles document: 3 entries refused for values out of range: bid (1), coordinates (1), lvl (1)"},
        // The syntax error's excerpt shows the text as it was, escapes and quotation marks included.
        {Type::Graph, 1, "syntax error", R"({"type": "FeatureCollection", "features": [{"a\"b": "c"}, tru]})",
         R"(: {"type": "FeatureCollection", "features": [{"a\"b": "c"}, tru]})"},
        {Type::Graph, 1, "all invalid", hostileCollection({hostileFeature(1, "null")}),
         "Graph document: none of its 1 entries is valid"},
        {Type::Graph, 1, "wrong shape", "[]", "graph json is not a json object"},
        {Type::Graph, 1, "{}", "{}", "Features list not found while parsing graph json"},
        {Type::Graph, 1, "out of range", outOfRange(point, ""),
         "Graph document: 3 entries refused for values out of range: bid (1), coordinates (1), lvl (1)"},
    };
    // Taken for the types in the table before the first bad document is read. A change made by one
    // case thus also shows in the later cases of its type, and a step that wrote into another
    // type's table would be noticed there.
    std::map<Type, std::string> before;
    for (const Case& c : cases) {
        if (before.count(c.type) == 0) {
            before[c.type] = storedRows(*storage, tablesOf(c.type));
        }
    }
    for (const Case& c : cases) {
        const std::string name =
            __ZLVDataTypeToString(c.type) + " " + std::to_string(c.siteId) + " " + c.what;
        // The stream is a temporary that closes at the end of this statement, so the document is
        // fully on disk before the update reads it. Truncating removes the rest of a longer
        // earlier document.
        std::ofstream(offlineFile(c.type, c.siteId), std::ios::trunc) << c.document;
        // New for each case, so the counts and lines below belong to one document.
        LogCapture log;
        // The versions stay newer than the stored ones throughout, because a failed step records
        // none; the same two records therefore serve for each case.
        const Outcome outcome =
            update(c.type, false, c.siteId, c.siteId == kGlobal ? newerGlobal : newerSite);
        // The file was found and read, so the code is that of a successful retrieval. The failure
        // is carried by the text alone.
        EXPECT_EQ(outcome.code, 200) << name;
        EXPECT_TRUE(outcome.text.starts_with("Failed to parse JSON response for")) << name << ": " << outcome;
        // The warning shows the whole document as the retriever read it, though it was parsed in place.
        EXPECT_TRUE(log.contains(" JSON:\n" + c.document)) << name << "\n" << joinedLines(log.lines());
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << name << "\n" << joinedLines(log.lines());
            // Refused entries are summed up in one line per document. A document with thousands of
            // bad entries must not write thousands of lines.
            EXPECT_LE(log.count("entries refused for values out of range"), 1u) << name;
        }
        // Covers the versions and key-value tables besides the type's own, so a version recorded
        // for a refused document would fail here even if the content were intact.
        EXPECT_EQ(storedRows(*storage, tablesOf(c.type)), before.at(c.type)) << name;
    }

    // Well-formed empty lists: stored as empty, versions recorded.
    const std::vector<std::tuple<Type, int32_t, std::string>> empty = {
        {Type::Beacons, kGlobal, hostileCollection({})},
        {Type::Geofence, kGlobal, "[]"},
        {Type::Codec, kGlobal, "[]"},
        {Type::Sites, kGlobal, "[]"},
        {Type::FeatureType, kGlobal, "[]"},
        {Type::Configuration, kGlobal, R"({"data": {"globalConfiguration": {}}, "sites": []})"},
        {Type::Poi, 1, R"({"features": []})"},
        {Type::Obstacles, 1, R"({"type": "FeatureCollection", "features": []})"},
        {Type::Graph, 1, R"({"features": []})"},
        {Type::Geofence, 1, R"({"features": []})"},
    };
    for (const auto& [type, siteId, document] : empty) {
        const std::string name = __ZLVDataTypeToString(type) + " " + std::to_string(siteId) + " empty";
        std::ofstream(offlineFile(type, siteId), std::ios::trunc) << document;
        // Still counts as an update, since the failed cases above left the stored versions at
        // those of the sample archive.
        EXPECT_EQ(update(type, false, siteId, siteId == kGlobal ? newerGlobal : newerSite),
                  (Outcome{"", 200}))
            << name;
        // Recording the version matters here: otherwise a site that really has no content of a
        // type would fetch the empty document again in each cycle.
        EXPECT_FALSE(
            ZLV::needsUpdate(storage->getVersions(siteId), siteId == kGlobal ? newerGlobal : newerSite, type))
            << name;
    }
    // The sample content was still in place after the bad documents, so empty results here mean
    // that the empty lists replaced it.
    EXPECT_TRUE(storage->getMappedBeacons(kGlobal, kGlobal, kGlobal).empty());
    EXPECT_TRUE(storage->getGeofences(kGlobal).empty());
    EXPECT_TRUE(storage->getGeofences(1).empty());
    EXPECT_TRUE(storage->getBeaconCodecs().empty());
    EXPECT_TRUE(storage->getSites().empty());
    EXPECT_TRUE(storage->getFeatureTypes().empty());
    EXPECT_TRUE(storage->getPois(1).empty());
    EXPECT_TRUE(storage->getObstacles(1).empty());
    // An empty graph is stored as a graph without nodes, which is not the same as the null pointer
    // returned for a site whose graph was never stored.
    ASSERT_NE(storage->getGraph(1), nullptr);
    EXPECT_TRUE(storage->getGraph(1)->getNodes().empty());
}

class DataUpdaterOnlineTest : public DataUpdaterTest {
protected:
    void SetUp() override {
        // Short dispatch cycles and back-off steps keep the test fast.
        coordinator = makeFastCoordinator(backend.baseUrl());
        // Identifier and token are set before start(), so they are in place when the first request
        // goes out.
        coordinator->setDeviceIdentifier("device-1");
        coordinator->setJwtToken("token.abc");
        coordinator->start();
        // Has to follow the creation of the coordinator: the base set-up builds the retriever with
        // it, and one built earlier would hold a null pointer.
        DataUpdaterTest::SetUp();
        // Read offline, although the tests update online, so no versions route is needed on the
        // backend. The storage is empty, so any site type with a version here needs an update.
        site = versionsOf(*retriever, false, 1).at(1);
    }
    void TearDown() override {
        // Stopped here and not left to the destructors: backend is a member of the derived class
        // and is destroyed before the coordinator in the base, which could otherwise still be
        // sending requests to it.
        coordinator->stop();
        coordinator->stopQueues();
    }

    // Constructed with the fixture and so already available when SetUp asks for its address.
    LoopbackBackend backend;
    __ZLVDataTypeVersions site;
};

TEST_F(DataUpdaterOnlineTest, OnlineDocumentIsStoredAndARetrievalFailurePassedOn) {
    backend.respond("GET", "/api/v8/sites/1/graphs", 200,
                    ZipFixtures::readFile(kSampleSite + "/content/1/graphs.json"));
    // The result is the same as for an offline update: content stored and version merged, so the
    // source makes no difference after retrieval.
    EXPECT_EQ(update(Type::Graph, true, 1, site), (Outcome{"", 200}));
    EXPECT_NE(storage->getGraph(1), nullptr);
    EXPECT_FALSE(ZLV::needsUpdate(storage->getVersions(1), site, Type::Graph));

    // The retrieval itself fails this time. The updater passes on the code 404 instead of the 200
    // it reports for parse errors, and leaves both content and version alone.
    backend.respond("GET", "/api/v8/sites/1/pois", 404, R"({"error":{"message":"gone"}})");
    const Outcome missing = update(Type::Poi, true, 1, site);
    EXPECT_EQ(missing.code, 404);
    EXPECT_FALSE(missing.text.empty());
    EXPECT_TRUE(storage->getPois(1).empty());
    EXPECT_TRUE(ZLV::needsUpdate(storage->getVersions(1), site, Type::Poi));
}

TEST_F(DataUpdaterOnlineTest, ContentBaseAddressOfTheVersionsIsUsed) {
    // A second server makes the source visible: the main backend has no obstacles route, so
    // success is possible only through the address in the versions.
    LoopbackBackend cdn;
    cdn.respond("GET", "/v8/sites/1/obstacles/latest.json", 200,
                ZipFixtures::readFile(kSampleSite + "/content/1/obstacles.json"));
    // A copy, so the fixture's record keeps its own address.
    __ZLVDataTypeVersions withCdn = site;
    withCdn.setCdnUrl(cdn.baseUrl());
    EXPECT_EQ(update(Type::Obstacles, true, 1, withCdn), (Outcome{"", 200}));
    EXPECT_FALSE(storage->getObstacles(1).empty());
    // Fatal on a mismatch, because front() on an empty list is undefined.
    ASSERT_EQ(cdn.requests().size(), 1u);
    // The fixture has set a token, but it is meant for the backend; the content address must not
    // receive it.
    EXPECT_EQ(cdn.requests().front().header("Authorization"), "");
}

TEST_F(DataUpdaterOnlineTest, WaitUntilDoneWaitsForAnOutstandingRetrieval) {
    updater->waitUntilDone(); // nothing pending: returns at once

    std::promise<void> release;
    // A shared future can be copied into the route's handler and waited on from the server's
    // thread; a plain future could only be moved.
    std::shared_future<void> released = release.get_future().share();
    const std::string graphs = ZipFixtures::readFile(kSampleSite + "/content/1/graphs.json");
    backend.route("GET", "/api/v8/sites/1/graphs",
                  [released, graphs](const httplib::Request&, httplib::Response& response) {
                      // Bounded, so a test that fails before the release does not hold the server
                      // thread for good.
                      released.wait_for(std::chrono::seconds(20));
                      response.set_content(graphs, "application/json");
                  });
    std::promise<Outcome> outcome;
    // Not the fixture's update(), which would block until the callback; this test needs the
    // retrieval to stay open.
    updater->update(Type::Graph, true, 1, site, [&outcome](const __ZLVDataManagementError& error) {
        outcome.set_value({error.getText(), error.getCode()});
    });
    // Already counted when update() returns, so a waitUntilDone called right after cannot miss it.
    EXPECT_EQ(updater->pendingCount(), 1);
    // Makes sure the request has reached the handler and is held there before the waiting starts.
    ASSERT_TRUE(backend.waitForRequests(1));
    // The async policy forces a thread of its own. With a deferred launch, wait_for would report
    // deferred and never timeout.
    auto waited = std::async(std::launch::async, [this] { updater->waitUntilDone(); });
    // Looks without waiting. The answer cannot have been given yet, so a finished waiter would
    // mean that waitUntilDone ignored the open retrieval.
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    release.set_value();
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(updater->pendingCount(), 0);
    auto result = outcome.get_future();
    // The promise should already be set when waitUntilDone has returned, so the time allowed is
    // short compared with the 10 seconds above.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(result.get(), (Outcome{"", 200}));
}

} // namespace
