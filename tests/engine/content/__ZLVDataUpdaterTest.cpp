// The content updater on a real enciphered cache in a temporary folder, fed from the unpacked sample
// archive (offline) and from a loopback backend (online).
#include "engine/content/__ZLVDataUpdater.h"

#include "ZipFixtures.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "engine/content/__ZLVDataRetriever.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Type = __ZLVDataType;
using Versions = std::unordered_map<int32_t, __ZLVDataTypeVersions>;

constexpr int32_t kGlobal = -999999;
const std::string kKey("content-updater-test-key-32bytes", 32);
const std::string kSampleSite = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";

const std::vector<Type> kGlobalTypes = {Type::Beacons, Type::Configuration, Type::Geofence,
                                        Type::Codec,   Type::Sites,         Type::FeatureType};
const std::vector<Type> kSiteTypes = {Type::Poi, Type::Obstacles, Type::Graph, Type::Geofence};

struct Outcome {
    std::string text;
    int32_t code = 0;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    return stream << "(\"" << outcome.text << "\", " << outcome.code << ")";
}

Versions versionsOf(const __ZLVDataRetriever& retriever, bool isOnline, int32_t siteId) {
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
        storage = std::make_shared<__ZLVDataStorage>();
        storage->init(folder.file("zelvor-data-storage.sqlite3"), kKey);
        ASSERT_TRUE(storage->isInitialized());
        useArchive(kSampleSite + "/ZelvorContent.zip");
    }

    // Unpacked into a folder of its own: files of an earlier archive stay in a folder unpacked into.
    void useArchive(const std::string& archive, const std::string& offlineFolder = "offline") {
        retriever = std::make_shared<__ZLVDataRetriever>(coordinator, archive, folder.file(offlineFolder));
        ASSERT_NE(retriever->getOfflineDataDirectory(), "");
        updater = std::make_unique<__ZLVDataUpdater>(storage, retriever, queue);
    }

    // Starts the update and waits (at most 10 s) for its one callback, which must come on the queue.
    Outcome update(Type type, bool online, int32_t siteId, const __ZLVDataTypeVersions& versions) {
        auto promise = std::make_shared<std::promise<Outcome>>();
        auto future = promise->get_future();
        auto calledOn = std::make_shared<std::thread::id>();
        updater->update(type, online, siteId, versions,
                        [promise, calledOn](const __ZLVDataManagementError& error) {
                            *calledOn = std::this_thread::get_id();
                            promise->set_value({error.getText(), error.getCode()});
                        });
        if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "no callback for " << __ZLVDataTypeToString(type);
            return {"never called", -1};
        }
        EXPECT_EQ(*calledOn, queueThread()) << "callback off the queue";
        return future.get();
    }

    std::thread::id queueThread() {
        std::thread::id id;
        queue->dispatchSync([&id] { id = std::this_thread::get_id(); });
        return id;
    }

    void updateAll(bool online, const __ZLVDataTypeVersions& global, const __ZLVDataTypeVersions& site,
                   const std::function<void(Type, int32_t, const Outcome&)>& check) {
        for (const Type type : kGlobalTypes) {
            check(type, kGlobal, update(type, online, kGlobal, global));
        }
        for (const Type type : kSiteTypes) {
            check(type, 1, update(type, online, 1, site));
        }
    }

    TestWatchdog watchdog{std::chrono::seconds(60)};
    TempFolder folder;
    std::shared_ptr<__ZLVDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("DataManagerQueue");
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
    std::shared_ptr<__ZLVDataStorage> storage;
    std::shared_ptr<__ZLVDataRetriever> retriever;
    std::unique_ptr<__ZLVDataUpdater> updater;
};

TEST_F(DataUpdaterTest, OfflineUpdateStoresEveryTypeAndMergesItsVersions) {
    const __ZLVDataTypeVersions global = versionsOf(*retriever, false, kGlobal).at(kGlobal);
    const __ZLVDataTypeVersions site = versionsOf(*retriever, false, 1).at(1);
    updateAll(false, global, site, [](Type type, int32_t siteId, const Outcome& outcome) {
        EXPECT_EQ(outcome, (Outcome{"", 200})) << __ZLVDataTypeToString(type) << " " << siteId;
    });
    EXPECT_EQ(updater->pendingCount(), 0);

    EXPECT_EQ(storage->getSites().size(), 1u);
    EXPECT_FALSE(storage->getFeatureTypes().empty());
    EXPECT_EQ(storage->getBeaconCodecs().size(), 1u);
    EXPECT_FALSE(storage->getMappedBeacons(kGlobal, kGlobal, kGlobal).empty());
    EXPECT_FALSE(storage->select("configuration", "*", "").empty());
    EXPECT_EQ(storage->getGeofences(kGlobal).size(), 1u);
    EXPECT_EQ(storage->getGeofences(1).size(), 6u);
    ASSERT_NE(storage->getGraph(1), nullptr);
    EXPECT_FALSE(storage->getObstacles(1).empty());
    const auto pois = storage->getPois(1);
    ASSERT_FALSE(pois.empty());
    for (size_t i = 1; i < pois.size(); ++i) {
        EXPECT_LE(pois[i - 1]->getNormalizedTitle(false), pois[i]->getNormalizedTitle(false)) << i;
    }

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
    updateAll(false, global, site, [&log](Type type, int32_t siteId, const Outcome& outcome) {
        EXPECT_EQ(outcome, (Outcome{"", 200}));
        EXPECT_TRUE(log.contains("Data type = " + __ZLVDataTypeToString(type) +
                                 " is already up to date for siteId = " + std::to_string(siteId) + ","))
            << __ZLVDataTypeToString(type);
    });
    EXPECT_EQ(storage->getVersions(kGlobal), storedGlobal);
    EXPECT_EQ(storage->getVersions(1), storedSite);
}

TEST_F(DataUpdaterTest, OfflineFailuresAreReportedPerTypeAndLoggedOnce) {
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
    useArchive(folder.file("ZelvorContent.zip"), "broken-offline");
    const __ZLVDataTypeVersions global = versionsOf(*retriever, false, kGlobal).at(kGlobal);
    const __ZLVDataTypeVersions site = versionsOf(*retriever, false, 1).at(1);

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
    LogCapture log;
    updateAll(false, global, site, [&](Type type, int32_t siteId, const Outcome& outcome) {
        EXPECT_EQ(outcome, expected.at({type, siteId})) << __ZLVDataTypeToString(type) << " " << siteId;
    });
    EXPECT_EQ(
        log.count("Failed to parse offline data, make sure your SDK and ZelvorContent.zip are up to date"),
        1u);
    EXPECT_TRUE(log.contains("Failed to parse Beacons JSON:\nnot json"));

    // Only what was stored had its versions merged.
    const __ZLVDataTypeVersions storedGlobal = storage->getVersions(kGlobal);
    const __ZLVDataTypeVersions storedSite = storage->getVersions(1);
    for (const Type type : kGlobalTypes) {
        EXPECT_TRUE(ZLV::needsUpdate(storedGlobal, global, type)) << __ZLVDataTypeToString(type);
    }
    EXPECT_FALSE(ZLV::needsUpdate(storedSite, site, Type::Obstacles));
    EXPECT_TRUE(ZLV::needsUpdate(storedSite, site, Type::Poi));
    EXPECT_TRUE(storage->getSites().empty());
    EXPECT_TRUE(storage->getPois(1).empty());
    EXPECT_EQ(storage->getGraph(1), nullptr);
}

TEST_F(DataUpdaterTest, UnknownTypesAreAnsweredAtOnce) {
    for (const int32_t code : {4, 7, 5, 11, 13, 40, -1}) {
        std::vector<Outcome> outcomes;
        updater->update(static_cast<Type>(code), false, kGlobal, __ZLVDataTypeVersions(),
                        [&outcomes](const __ZLVDataManagementError& error) {
                            outcomes.push_back({error.getText(), error.getCode()});
                        });
        EXPECT_EQ(outcomes, (std::vector<Outcome>{{"Unknown update type", 404}})) << code;
        EXPECT_EQ(updater->pendingCount(), 0) << code;
    }
}

TEST_F(DataUpdaterTest, DocumentWithoutTheUpdatedSiteStoresNothing) {
    struct Case {
        const char* file;
        std::string (*parseAndStore)(__ZLVDataStorage&, const std::string&, int32_t);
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
        EXPECT_EQ(c.parseAndStore(*storage, ZipFixtures::readFile(kSampleSite + "/content/" + c.file), 2),
                  c.expected);
    }
    EXPECT_TRUE(storage->getPois(2).empty());
    EXPECT_EQ(storage->getGraph(2), nullptr);
    EXPECT_TRUE(storage->getObstacles(2).empty());

    // Geofences are stored under the update's site, whatever sites the document names.
    const std::string geofences = ZipFixtures::readFile(kSampleSite + "/content/geofences.json");
    EXPECT_EQ(__ZLVDataUpdater::parseAndStoreGeofence(*storage, geofences, 2), "");
    EXPECT_EQ(storage->getGeofences(2).size(), 1u);
    EXPECT_TRUE(storage->getGeofences(kGlobal).empty());
}

class DataUpdaterOnlineTest : public DataUpdaterTest {
protected:
    void SetUp() override {
        coordinator = std::make_shared<__ZLVNetworkCoordinator>("", backend.baseUrl(), "");
        auto section = std::make_shared<__ZLVDataManagerConfiguration>(true);
        section->setFloat("networkCoordinatorDispatchPeriod", 0.01, false);
        section->setFloat("networkCoordinatorFlushingPeriod", 0.02, false);
        coordinator->updateConfiguration(section);
        coordinator->setDeviceIdentifier("device-1");
        coordinator->setJwtToken("token.abc");
        coordinator->start();
        DataUpdaterTest::SetUp();
        site = versionsOf(*retriever, false, 1).at(1);
    }
    void TearDown() override {
        coordinator->stop();
        coordinator->stopQueues();
    }

    LoopbackBackend backend;
    __ZLVDataTypeVersions site;
};

TEST_F(DataUpdaterOnlineTest, OnlineDocumentIsStoredAndARetrievalFailurePassedOn) {
    backend.respond("GET", "/api/v8/sites/1/graphs", 200,
                    ZipFixtures::readFile(kSampleSite + "/content/1/graphs.json"));
    EXPECT_EQ(update(Type::Graph, true, 1, site), (Outcome{"", 200}));
    EXPECT_NE(storage->getGraph(1), nullptr);
    EXPECT_FALSE(ZLV::needsUpdate(storage->getVersions(1), site, Type::Graph));

    backend.respond("GET", "/api/v8/sites/1/pois", 404, R"({"error":{"message":"gone"}})");
    const Outcome missing = update(Type::Poi, true, 1, site);
    EXPECT_EQ(missing.code, 404);
    EXPECT_FALSE(missing.text.empty());
    EXPECT_TRUE(storage->getPois(1).empty());
    EXPECT_TRUE(ZLV::needsUpdate(storage->getVersions(1), site, Type::Poi));
}

TEST_F(DataUpdaterOnlineTest, ContentBaseAddressOfTheVersionsIsUsed) {
    LoopbackBackend cdn;
    cdn.respond("GET", "/v8/sites/1/obstacles/latest.json", 200,
                ZipFixtures::readFile(kSampleSite + "/content/1/obstacles.json"));
    __ZLVDataTypeVersions withCdn = site;
    withCdn.setCdnUrl(cdn.baseUrl());
    EXPECT_EQ(update(Type::Obstacles, true, 1, withCdn), (Outcome{"", 200}));
    EXPECT_FALSE(storage->getObstacles(1).empty());
    ASSERT_EQ(cdn.requests().size(), 1u);
    EXPECT_EQ(cdn.requests().front().header("Authorization"), "");
}

TEST_F(DataUpdaterOnlineTest, WaitUntilDoneWaitsForAnOutstandingRetrieval) {
    updater->waitUntilDone(); // nothing pending: returns at once

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::string graphs = ZipFixtures::readFile(kSampleSite + "/content/1/graphs.json");
    backend.route("GET", "/api/v8/sites/1/graphs",
                  [released, graphs](const httplib::Request&, httplib::Response& response) {
                      released.wait_for(std::chrono::seconds(20));
                      response.set_content(graphs, "application/json");
                  });
    std::promise<Outcome> outcome;
    updater->update(Type::Graph, true, 1, site, [&outcome](const __ZLVDataManagementError& error) {
        outcome.set_value({error.getText(), error.getCode()});
    });
    EXPECT_EQ(updater->pendingCount(), 1);
    ASSERT_TRUE(backend.waitForRequests(1));
    auto waited = std::async(std::launch::async, [this] { updater->waitUntilDone(); });
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    release.set_value();
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(updater->pendingCount(), 0);
    auto result = outcome.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(result.get(), (Outcome{"", 200}));
}

} // namespace
