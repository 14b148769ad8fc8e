// The data manager's content cycle end to end: the sample mall's content archive unpacked into a temporary
// folder, a real enciphered cache database, and a loopback backend that serves version records and the
// content files ("latest.json" under the content base address).
#include "engine/content/__ZLVDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/__ZLVDataTypeVersions.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/SampleSiteContent.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace {

constexpr int32_t kUnset = -999999;
constexpr int32_t kMall = 1;
constexpr int32_t kMallBuilding = 10;
const std::string kClient = "client-1";
const std::string kDataManagerTestKey("data-manager-test-storage-key-32", 32);

std::string sampleContent(const std::string& relativePath) {
    std::ifstream in(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/" + relativePath,
                     std::ios::binary);
    EXPECT_TRUE(in.good()) << relativePath;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every event as one line: "<event> <site> <offline|online> ...". The site is "GLOBAL" or its identifier
// and title.
class EventRecorder : public __ZLVDataManagerListener {
public:
    void onDataManagerReadyForSite(std::shared_ptr<__ZLVSite> site) override { add("ready " + name(site)); }
    void onDataManagerStartDataManagementForSite(std::shared_ptr<__ZLVSite> site, bool online) override {
        add("start " + name(site) + phase(online));
    }
    void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite> site, bool successful, bool online,
                                         const std::vector<std::string>& messages) override {
        add("complete " + name(site) + phase(online) + (successful ? " ok" : " failed") + joined(messages));
    }
    void onDataManagerBeginProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType type,
                                                 bool online) override {
        add("begin " + name(site) + phase(online) + " " + __ZLVDataTypeToString(type));
    }
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType type,
                                               bool online, bool successful,
                                               const std::vector<std::string>& messages) override {
        add("end " + name(site) + phase(online) + " " + __ZLVDataTypeToString(type) +
            (successful ? " ok" : " failed") + joined(messages));
    }
    void onDataManagerVersionsRetrieved(std::shared_ptr<__ZLVSite> site, bool online,
                                        const __ZLVDataTypeVersions& versions) override {
        add("versions " + name(site) + phase(online) + " site=" + std::to_string(versions.getSiteId()));
    }

    std::vector<std::string> events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    // Waits (at most 60 s of real time) until `count` events start with `prefix`; fails the test otherwise.
    bool waitFor(const std::string& prefix, size_t count = 1) const {
        std::unique_lock lock(_mutex);
        const bool arrived = _changed.wait_for(lock, std::chrono::seconds(60), [&] {
            return static_cast<size_t>(
                       std::count_if(_events.begin(), _events.end(), [&](const std::string& event) {
                           return event.rfind(prefix, 0) == 0;
                       })) >= count;
        });
        EXPECT_TRUE(arrived) << "no " << count << " x \"" << prefix << "\"; events so far:\n"
                             << joinedLines(_events);
        return arrived;
    }
    void clear() {
        std::lock_guard lock(_mutex);
        _events.clear();
    }

    static std::string joinedLines(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) {
            text += line + "\n";
        }
        return text;
    }

private:
    static std::string name(const std::shared_ptr<__ZLVSite>& site) {
        if (!site) {
            return "null";
        }
        if (site->getInternalIdentifier() == kUnset) {
            return "GLOBAL";
        }
        return std::to_string(site->getInternalIdentifier()) + "(" + site->getTitle() + ")";
    }
    static std::string phase(bool online) { return online ? " online" : " offline"; }
    static std::string joined(const std::vector<std::string>& messages) {
        std::string text;
        for (const auto& message : messages) {
            text += " [" + message + "]";
        }
        return text;
    }
    void add(std::string event) {
        std::lock_guard lock(_mutex);
        _events.push_back(std::move(event));
        _changed.notify_all();
    }

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::vector<std::string> _events;
};

// The events of one phase of `site` ("1(Sample Mall) offline"), in arrival order.
std::vector<std::string> phaseEvents(const std::vector<std::string>& events, const std::string& sitePhase) {
    std::vector<std::string> found;
    for (const auto& event : events) {
        if (event.find(" " + sitePhase) != std::string::npos) {
            found.push_back(event);
        }
    }
    return found;
}

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage-manager.sqlite3"), kDataManagerTestKey);
        ASSERT_TRUE(storage->isInitialized());
        coordinator = std::make_shared<__ZLVNetworkCoordinator>("", backend.baseUrl(), "");
        auto section = std::make_shared<__ZLVDataManagerConfiguration>(true);
        section->setFloat("networkCoordinatorDispatchPeriod", 0.01, false);
        section->setFloat("networkCoordinatorFlushingPeriod", 0.02, false);
        coordinator->updateConfiguration(section);
        coordinator->setDeviceIdentifier("device-1");
        coordinator->setJwtToken("test-token");
        coordinator->start();

        manager = std::make_shared<__ZLVDataManager>(coordinator, storage,
                                                     std::weak_ptr<__ZLVConfigurationManager>(), "", "");
        manager->setClientInternalIdentifier(kClient);
        manager->addListener(recorder, recorderQueue);
    }
    void TearDown() override {
        coordinator->stop();
        coordinator->stopQueues();
    }

    // Unpacks the sample archive and preloads its configuration and site list; then the site-building
    // manager knows the mall, so that the events carry its title.
    void useArchive() {
        manager->initOfflineDataDirectories(archive, folder.file("zelvor-offline-data"), true);
        siteBuildingManager = std::make_shared<__ZLVSiteBuildingManager>(storage, manager);
        manager->setSiteBuildingManager(siteBuildingManager);
    }

    // Online content newer than the archive's (one version above it everywhere), served under the
    // content base.
    void serveOnlineContent() {
        const std::string cdn = backend.baseUrl() + "/";
        const std::string v = std::to_string(kNewerThanSampleContent);
        backend.respond("GET", "/api/v8/versions", 200,
                        R"({"beacon":)" + v + R"(,"codec":)" + v + R"(,"configuration":)" + v +
                            R"(,"featureType":)" + v + R"(,"geofence":)" + v + R"(,"site":)" + v +
                            R"(,"cdnUrl":")" + cdn + R"("})");
        backend.respond("GET", "/api/v8/sites/1/versions", 200,
                        R"({"sites":[{"siteInternalIdentifier":1,"cdnUrl":")" + cdn +
                            R"(","buildings":[{"buildingInternalIdentifier":10,"geofence":)" + v +
                            R"(,"graph":)" + v + R"(,"obstacle":)" + v + R"(,"poi":)" + v + R"(}]}]})");
        const std::pair<const char*, const char*> files[] = {
            {"/v8/clients/client-1/beacons/latest.json", "beacons.json"},
            {"/v8/clients/client-1/configurations/sdk-configurations/latest.json", "configurations.json"},
            {"/v8/clients/client-1/geofences/global/latest.json", "geofences.json"},
            {"/v8/clients/client-1/codecs/latest.json", "codecs.json"},
            {"/v8/clients/client-1/sites/latest.json", "sites.json"},
            {"/v8/featureTypes/latest.json", "featureTypes.json"},
            {"/v8/sites/1/pois/latest.json", "1/pois.json"},
            {"/v8/sites/1/obstacles/latest.json", "1/obstacles.json"},
            {"/v8/sites/1/graphs/latest.json", "1/graphs.json"},
            {"/v8/sites/1/geofences/latest.json", "1/geofences.json"},
        };
        for (const auto& [path, file] : files) {
            backend.respond("GET", path, 200, sampleContent(file));
        }
    }

    // Runs what the manager queue holds, then what it posted to the recorder.
    std::vector<std::string> settledEvents() {
        manager->getQueue()->dispatchSync([] {});
        recorderQueue->dispatchSync([] {});
        return recorder->events();
    }

    double lastUpdate(int32_t site) {
        return storage->getKeyValueStoreNumber("lastSiteUpdateTimestamp" + std::to_string(site));
    }

    TestWatchdog watchdog{std::chrono::seconds(180)};
    TempFolder folder;
    LoopbackBackend backend;
    const std::string archive = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/ZelvorContent.zip";
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
    std::shared_ptr<__ZLVDataManager> manager;
    std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager;
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    std::shared_ptr<__ZLVSerialDispatchQueue> recorderQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("DataEventRecorderQueue");
};

TEST_F(DataManagerTest, ArchivePreloadStoresTheConfigurationAndTheSiteListOnce) {
    LogCapture log;
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    useArchive();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
    // Stored when initOfflineDataDirectories returns, announced to nobody.
    ASSERT_EQ(storage->getSites().size(), 1u);
    EXPECT_EQ(storage->getVersions(kUnset).getGlobalVersion(__ZLVDataType::Configuration),
              kSampleContentVersion);
    EXPECT_EQ(storage->getVersions(kUnset).getGlobalVersion(__ZLVDataType::Sites), kSampleContentVersion);
    EXPECT_TRUE(log.contains("Finished preloading configuration"));
    EXPECT_TRUE(log.contains("Finished preloading sites metadata"));
    EXPECT_TRUE(settledEvents().empty());
    EXPECT_FALSE(manager->isRunning());

    // A second preload of the same archive finds both up to date.
    log.clear();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    manager->initOfflineDataDirectories(archive, folder.file("zelvor-offline-data"), true);
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
    EXPECT_FALSE(log.contains("preloading"));

    // A required archive that is missing is an error; one that is not required is silent.
    log.clear();
    manager->initOfflineDataDirectories(folder.file("missing.zip"), folder.file("other"), false);
    EXPECT_FALSE(log.contains("ZelvorContent zip is required but does not exist"));
    manager->initOfflineDataDirectories(folder.file("missing.zip"), folder.file("other"), true);
    EXPECT_TRUE(log.contains("ZelvorContent zip is required but does not exist"));
}

TEST_F(DataManagerTest, ASiteLoadRunsTheOfflineThenTheOnlinePhaseAndStoresTheContent) {
    useArchive();
    serveOnlineContent();
    EXPECT_FALSE(manager->isContentReadyForSite(kMall));
    manager->loadDataForSite(kMall, true);
    ASSERT_TRUE(recorder->waitFor("complete 1(Sample Mall) online"));
    const auto events = settledEvents();
    const std::string site = "1(Sample Mall)";

    // The offline phase comes whole before the online one.
    ASSERT_GE(events.size(), 12u) << EventRecorder::joinedLines(events);
    const std::vector<std::string> offline(events.begin(), events.begin() + 12);
    EXPECT_EQ(offline[0], "start " + site + " offline");
    EXPECT_EQ(offline[1], "versions " + site + " offline site=1");
    // Every begin, in ascending type order, before the first end.
    EXPECT_EQ(offline[2], "begin " + site + " offline Poi");
    EXPECT_EQ(offline[3], "begin " + site + " offline Obstacles");
    EXPECT_EQ(offline[4], "begin " + site + " offline Graph");
    EXPECT_EQ(offline[5], "begin " + site + " offline Geofence");
    std::vector<std::string> ends(offline.begin() + 6, offline.begin() + 10);
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{
                        "end " + site + " offline Geofence ok", "end " + site + " offline Graph ok",
                        "end " + site + " offline Obstacles ok", "end " + site + " offline Poi ok"}));
    EXPECT_EQ(offline[10], "ready " + site);
    EXPECT_EQ(offline[11], "complete " + site + " offline ok");

    // Online: the stored content is complete from the start, and the backend's version is newer.
    const std::vector<std::string> online = phaseEvents(events, site + " online");
    ASSERT_GE(online.size(), 2u);
    EXPECT_EQ(online.front(), "start " + site + " online");
    EXPECT_EQ(online.back(), "complete " + site + " online ok");
    EXPECT_EQ(std::count(online.begin(), online.end(), "versions " + site + " online site=1"), 1);
    for (const char* type : {"Poi", "Obstacles", "Graph", "Geofence"}) {
        EXPECT_EQ(
            std::count(online.begin(), online.end(), "end " + site + " online " + std::string(type) + " ok"),
            1)
            << type;
    }
    // Ready before the online start's updates and again after them: the offline one, two online.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ready " + site), 3);
    const size_t onlineStart =
        std::find(events.begin(), events.end(), "start " + site + " online") - events.begin();
    EXPECT_EQ(events.at(onlineStart + 1), "ready " + site);

    // The content is stored with the backend's versions, and the site is marked completed.
    EXPECT_TRUE(manager->isContentReadyForSite(kMall));
    EXPECT_FALSE(storage->getPois(kMall).empty());
    EXPECT_FALSE(storage->getObstacles(kMall).empty());
    EXPECT_TRUE(storage->getGraph(kMall));
    EXPECT_EQ(
        storage->getVersions(kMall).getBuildingVersions().at(kMallBuilding).getVersion(__ZLVDataType::Poi),
        kNewerThanSampleContent);
    EXPECT_NE(lastUpdate(kMall), -999999.0);
    EXPECT_FALSE(manager->isRunning());

    // A second load within the cache age is silent; one without the cache policy runs again and finds
    // every type up to date.
    recorder->clear();
    manager->loadDataForSite(kMall, true);
    EXPECT_TRUE(settledEvents().empty());
    manager->loadDataForSite(kMall, false);
    ASSERT_TRUE(recorder->waitFor("complete " + site + " online"));
    const auto again = settledEvents();
    EXPECT_EQ(std::count_if(again.begin(), again.end(),
                            [](const std::string& e) { return e.rfind("begin", 0) == 0; }),
              0)
        << EventRecorder::joinedLines(again);
    EXPECT_EQ(again.back(), "complete " + site + " online ok");
}

TEST_F(DataManagerTest, AFailingOnlineVersionsRequestLeavesTheSiteUnmarked) {
    useArchive();
    // No routes: the backend answers 404 to everything.
    manager->loadDataForSite(kMall, true);
    manager->loadDataForSite(kMall, true); // refused: the site is in progress
    ASSERT_TRUE(recorder->waitFor("complete 1(Sample Mall) online"));
    const auto events = settledEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "start 1(Sample Mall) offline"), 1);
    EXPECT_EQ(events.at(events.size() - 2), "start 1(Sample Mall) online");
    EXPECT_EQ(events.back(), "complete 1(Sample Mall) online failed [Failed to get online versions]");
    EXPECT_TRUE(std::find(events.begin(), events.end(), "complete 1(Sample Mall) offline ok") !=
                events.end());
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(lastUpdate(kMall), -999999.0);

    // Not marked: the next load with the cache policy runs the cycle again.
    recorder->clear();
    manager->loadDataForSite(kMall, true);
    ASSERT_TRUE(recorder->waitFor("complete 1(Sample Mall) online"));
}

TEST_F(DataManagerTest, TheGlobalScopeLoadsAtStartAndIsNeverReady) {
    useArchive();
    serveOnlineContent();
    manager->start();
    ASSERT_TRUE(recorder->waitFor("complete GLOBAL online"));
    const auto events = settledEvents();
    for (const auto& event : events) {
        EXPECT_EQ(event.rfind("ready", 0), std::string::npos) << event;
    }
    // The preload stored the archive's configuration and sites already.
    const auto offline = phaseEvents(events, "GLOBAL offline");
    for (const char* type : {"Beacons", "Geofence", "Codec", "FeatureType"}) {
        EXPECT_EQ(std::count(offline.begin(), offline.end(), "begin GLOBAL offline " + std::string(type)), 1)
            << type;
    }
    EXPECT_EQ(std::count(offline.begin(), offline.end(), "begin GLOBAL offline Sites"), 0);
    EXPECT_EQ(offline.back(), "complete GLOBAL offline ok");
    EXPECT_EQ(events.back(), "complete GLOBAL online ok");
    EXPECT_FALSE(storage->getMappedBeacons(kUnset, kUnset, kUnset).empty());
    EXPECT_NE(lastUpdate(kUnset), -999999.0);
    EXPECT_EQ(storage->getVersions(kUnset).getGlobalVersion(__ZLVDataType::Sites), kNewerThanSampleContent);
}

TEST_F(DataManagerTest, TheCacheAgeDecidesWhetherALoadWithTheCachePolicyRuns) {
    // No archive: the cycle starts with the online phase.
    storage->setKeyValueStoreNumber("lastSiteUpdateTimestamp12", __ZLVTime::nowInSeconds() - 100);
    storage->setKeyValueStoreNumber("lastSiteUpdateTimestamp13", __ZLVTime::nowInSeconds() - 1000);
    LogCapture log;
    manager->loadDataForSite(12, true);
    EXPECT_TRUE(settledEvents().empty());
    EXPECT_FALSE(log.contains("Starting data management"));

    manager->loadDataForSite(13, true);
    ASSERT_TRUE(recorder->waitFor("complete 13() online"));
    EXPECT_EQ(recorder->events().front(), "start 13() online");
    manager->loadDataForSite(12, false);
    ASSERT_TRUE(recorder->waitFor("complete 12() online"));

    // onSiteChanged respects the cache; the unset site is not a site.
    recorder->clear();
    manager->onSiteChanged(12);
    manager->onSiteChanged(kUnset);
    EXPECT_TRUE(settledEvents().empty());
    // resetCache forgets the in-memory times only: the stored one still counts.
    manager->resetCache();
    manager->onSiteChanged(12);
    EXPECT_TRUE(settledEvents().empty());
}

TEST_F(DataManagerTest, ADatabaseResetReloadsTheKnownSitesGlobalFirst) {
    useArchive();
    serveOnlineContent();
    // The global content was completed just now: the fresh entry is read, remembered, and nothing runs.
    storage->setKeyValueStoreNumber("lastSiteUpdateTimestamp-999999", __ZLVTime::nowInSeconds());
    manager->loadGlobalData();
    EXPECT_TRUE(settledEvents().empty());
    // A building of the site asks for its site.
    manager->onBuildingChanged(kMallBuilding);
    ASSERT_TRUE(recorder->waitFor("complete 1(Sample Mall) online"));
    manager->onBuildingChanged(99); // no known site: nothing
    settledEvents();
    ASSERT_NE(lastUpdate(kMall), -999999.0);

    // Thousands of beacons take long to store under the sanitizers: online they are left out here.
    backend.respond("GET", "/v8/clients/client-1/beacons/latest.json", 404, "{}");
    recorder->clear();
    storage->resetDatabase();
    ASSERT_TRUE(recorder->waitFor("complete GLOBAL online"));
    ASSERT_TRUE(recorder->waitFor("complete 1", 2));
    const auto events = settledEvents();
    const auto firstGlobal = std::find(events.begin(), events.end(), "start GLOBAL offline");
    const auto firstSite = std::find_if(events.begin(), events.end(),
                                        [](const std::string& e) { return e.rfind("start 1", 0) == 0; });
    ASSERT_NE(firstGlobal, events.end());
    ASSERT_NE(firstSite, events.end());
    EXPECT_LT(firstGlobal, firstSite);
    // The emptied cache is filled again.
    EXPECT_FALSE(storage->getPois(kMall).empty());
}

TEST_F(DataManagerTest, AnUnreadableTypeFailsItsPhaseButStillMarksTheSite) {
    useArchive();
    serveOnlineContent();
    backend.respond("GET", "/v8/sites/1/pois/latest.json", 200, "not json");
    manager->loadDataForSite(kMall, true);
    ASSERT_TRUE(recorder->waitFor("complete 1(Sample Mall) online"));
    const auto events = settledEvents();
    const auto online = phaseEvents(events, "1(Sample Mall) online");
    EXPECT_EQ(std::count_if(online.begin(), online.end(),
                            [](const std::string& e) {
                                return e.rfind("end 1(Sample Mall) online Poi failed [", 0) == 0;
                            }),
              1)
        << EventRecorder::joinedLines(online);
    EXPECT_EQ(online.back().rfind("complete 1(Sample Mall) online failed [", 0), 0u) << online.back();
    // Content that arrived but could not be read (200) does not hold the site back.
    EXPECT_NE(lastUpdate(kMall), -999999.0);
    EXPECT_EQ(
        storage->getVersions(kMall).getBuildingVersions().at(kMallBuilding).getVersion(__ZLVDataType::Poi),
        kSampleContentVersion);
}

} // namespace
