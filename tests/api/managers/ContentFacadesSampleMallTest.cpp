// The content facades (data, site, obstacle, graph, feature types) over a whole engine that loads the
// sample mall: first from its offline content archive, then from the development backend, which serves
// the same content under newer versions. What the facades answer is checked against the content files
// read here with nlohmann-json, independently of the engine's readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "api/ZLVDataManagerDelegate.h"
#include "api/ZLVGraphManagerDelegate.h"
#include "api/ZLVObstacleManagerDelegate.h"
#include "api/ZLVSiteManagerDelegate.h"
#include "api/managers/ZLVDataManager.h"
#include "api/managers/ZLVFeatureTypeCoordinator.h"
#include "api/managers/ZLVGraphManager.h"
#include "api/managers/ZLVObstacleManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVFeatureType.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVObstacle.h"
#include "api/model/ZLVSite.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "support/LogCapture.h"
#include "support/SampleSiteContent.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"
#include "tools/dev-backend/DevelopmentBackend.h"

namespace {

// The folder in the source tree. The engine gets it as its resources, and the tests read the
// expected answers from its content subfolder. It must stay unchanged, so whatever a test rewrites
// is a copy in a temporary folder.
const std::string kMallContent = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
// Also the base of the identifiers that must not be found: kMall + 1000 is 1001, a site the
// content does not have.
constexpr int32_t kMall = 1;
constexpr int32_t kMallBuilding = 10;

// Reads from the source tree and not from the copy the backend serves, so versions and titles
// changed during the suite do not show here. A missing file is recorded as a failure first;
// parsing the empty stream then throws.
nlohmann::json mallDocument(const std::string& relativePath) {
    std::ifstream in(kMallContent + "/content/" + relativePath, std::ios::binary);
    EXPECT_TRUE(in.good()) << relativePath;
    return nlohmann::json::parse(in);
}

std::string mallText(const std::filesystem::path& path) {
    // Binary mode, so that line ends are not translated and a rewritten file differs in the
    // replaced text alone.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every `"key":from` of the text becomes `"key":to`.
void mallReplaceAll(const std::filesystem::path& path, const std::string& from, const std::string& to) {
    std::string text = mallText(path);
    size_t at = 0;
    size_t replaced = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Goes on after the inserted text. Searching it again would never end when the new text
        // contains the old one, as in replacing "a" with "aa".
        at += to.size();
        ++replaced;
    }
    // The match is on the exact text, so a file written with a space after the colon would not
    // match. This stops the test then, before the file is touched, instead of letting it run on
    // with old content.
    ASSERT_GT(replaced, 0u) << from << " not in " << path;
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the
    // backend can read the new text as soon as this returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The public content types of the global content and of a site's buildings, as versions.json names them.
std::set<int32_t> mallVersionedTypes(bool global) {
    // Names in versions.json against the public numbers. For a site, the first building of the
    // first site is looked at.
    static const std::map<std::string, int32_t> kNumbers{
        {"poi", 0},      {"beacon", 1}, {"obstacle", 2}, {"configuration", 3}, {"graph", 6},
        {"geofence", 8}, {"codec", 9},  {"site", 10},    {"featureType", 12}};
    const auto versions = mallDocument("versions.json");
    const auto& holder = global ? versions : versions["sites"][0]["buildings"][0];
    std::set<int32_t> types;
    for (const auto& [key, value] : holder.items()) {
        // Skips keys that are no content type, such as a building's identifier or the list of
        // sites.
        if (kNumbers.contains(key)) {
            types.insert(kNumbers.at(key));
        }
    }
    return types;
}

// One event as the data delegate received it.
struct DataEvent {
    // Callbacks without a type, a result or errors leave the fields below at their defaults, so a
    // default of successful says nothing about a start or begin event.
    std::string kind; // start, begin, end, ready (filed as offline: it has no source), complete
    int32_t site = 0;
    std::string title;
    bool online = false;
    int32_t type = ZLVDataTypes::kNone;
    bool successful = true;
    size_t errors = 0;
};

// Turns the data delegate's callbacks into one ordered list of plain values. Every callback ends
// in record(), which appends under the mutex and wakes awaitCompletions(); of() hands out a copy,
// so a test can walk through the events while the engine adds more.
class DataEvents : public ZLVDataManagerDelegate {
public:
    void onDataManagerReadyForSite(const std::shared_ptr<ZLVSite>& site) override { record({"ready", site}); }
    void onDataManagerStartDataManagementForSite(const std::shared_ptr<ZLVSite>& site, bool online) override {
        record({"start", site, online});
    }
    void onDataManagerCompleteAllForSite(const std::shared_ptr<ZLVSite>& site, bool successful, bool online,
                                         const ZLVDataTypes::ErrorMap& errors) override {
        // A completion covers the whole phase, so it has no type. The error count is the number of
        // entries in the map.
        record({"complete", site, online, ZLVDataTypes::kNone, successful, errors.size()});
    }
    void onDataManagerBeginProcessingDataForSite(const std::shared_ptr<ZLVSite>& site, int32_t type,
                                                 bool online) override {
        record({"begin", site, online, type});
    }
    void onDataManagerEndProcessingDataForSite(const std::shared_ptr<ZLVSite>& site, int32_t type,
                                               bool online, bool successful,
                                               const std::vector<std::string>& errors) override {
        record({"end", site, online, type, successful, errors.size()});
    }

    // Waits for the `n`th completion of a phase of `site` (counting from one).
    bool awaitCompletions(int32_t site, bool online, size_t n) {
        std::unique_lock lock(_mutex);
        // The predicate counts over the whole history, so a completion that came before the call
        // is seen too and cannot be missed. n is therefore a running total: with one completion
        // behind it, a caller waiting for the next passes 2. The result is false after 120
        // seconds.
        return _changed.wait_for(lock, std::chrono::seconds(120), [&] {
            return std::count_if(_events.begin(), _events.end(), [&](const DataEvent& event) {
                       return event.kind == "complete" && event.site == site && event.online == online;
                   }) >= static_cast<long>(n);
        });
    }
    // The events of one site's phases from one source, in order.
    std::vector<DataEvent> of(int32_t site, bool online) const {
        std::lock_guard lock(_mutex);
        std::vector<DataEvent> picked;
        for (const auto& event : _events) {
            if (event.site == site && event.online == online) {
                picked.push_back(event);
            }
        }
        return picked;
    }

private:
    // The order of the fields matters, because the callbacks fill them by position and leave off
    // the end: {"begin", site, online, type} relies on the defaults for the result and the errors.
    struct Heard {
        std::string kind;
        std::shared_ptr<ZLVSite> site;
        bool online = false;
        int32_t type = ZLVDataTypes::kNone;
        bool successful = true;
        size_t errors = 0;
    };
    void record(const Heard& heard) {
        std::lock_guard lock(_mutex);
        // Identifier and title are copied at the time of the event, so renaming the site later
        // does not change what was recorded. A missing site is noted as 0 and "(none)".
        _events.push_back({heard.kind, heard.site ? heard.site->internalIdentifier() : 0,
                           heard.site ? heard.site->title() : "(none)", heard.online, heard.type,
                           heard.successful, heard.errors});
        _changed.notify_all();
    }

    // Mutable, because of() is const and still has to lock.
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<DataEvent> _events;
};

// Counts the announcements. The counter is atomic because the engine raises it on its own threads
// while a test reads it.
class SiteChanges : public ZLVSiteManagerDelegate {
public:
    void onSiteManagerDataChanged() override { ++_calls; }
    int calls() const { return _calls; }

private:
    std::atomic<int> _calls{0};
};

// The sites a content delegate was told changed, in arrival order.
class ChangedSites {
public:
    std::vector<int32_t> sites() const {
        // Returns a copy made under the lock, so the caller can compare it while further changes
        // arrive.
        std::lock_guard lock(_mutex);
        return _sites;
    }

protected:
    void record(const std::shared_ptr<ZLVSite>& site) {
        std::lock_guard lock(_mutex);
        _sites.push_back(site->internalIdentifier());
    }

private:
    mutable std::mutex _mutex;
    std::vector<int32_t> _sites;
};

// Joins the delegate interface with the recorder, so a callback has nothing to do but pass the
// site on. ObstacleChanges is built in the same way.
class GraphChanges : public ZLVGraphManagerDelegate, public ChangedSites {
public:
    void onGraphManagerChangedGraphForSite(const std::shared_ptr<ZLVSite>& site) override { record(site); }
};

class ObstacleChanges : public ZLVObstacleManagerDelegate, public ChangedSites {
public:
    void onObstacleManagerChangedObstaclesForSite(const std::shared_ptr<ZLVSite>& site) override {
        record(site);
    }
};

// Runs an empty task on the process-wide queue and waits for it, so that announcements posted
// earlier have had their turn before a test counts them.
void flushGlobalQueue() {
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
}

// One engine for the whole suite: it logs in at a development backend serving a copy of the mall's
// content whose every version is one newer than the archive's, and loads the global content and the
// mall through the data facade.
class ContentFacadesSampleMallTest : public ::testing::Test {
protected:
    // The steps depend on each other. The backend's copy gets its newer versions before it is
    // served, the facades need the engine's managers, the listeners are added before the engine
    // starts, and the loads wait for the Running state. It ends when both phases of the global
    // content and of the mall are complete, so the tests find the loading done.
    static void SetUpTestSuite() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
        folder = std::make_unique<TempFolder>();
        content = folder->file("content");
        // A copy, because the versions and later the mall's title are rewritten.
        std::filesystem::copy(kMallContent + "/content", content, std::filesystem::copy_options::recursive);
        // The site's own version record, as the archive holds it; the backend's copy lacks it.
        const std::string sample = std::to_string(kSampleContentVersion);
        const std::string newer = std::to_string(kNewerThanSampleContent);
        // Written without spaces, since the replacements below look for the exact text of a quoted
        // key, a colon and the version. The joined string is built first and then written as a
        // whole, because + binds more tightly than <<.
        std::ofstream(content / "1" / "versions.json", std::ios::binary)
            << R"({"sites":[{"buildings":[{"buildingInternalIdentifier":10,"geofence":)" + sample +
                   R"(,"graph":)" + sample + R"(,"obstacle":)" + sample + R"(,"poi":)" + sample +
                   R"(}],"siteInternalIdentifier":1}]})";
        for (const std::string key : {"beacon", "codec", "configuration", "featureType", "geofence", "site",
                                      "graph", "obstacle", "poi"}) {
            for (const auto& versions : {content / "versions.json", content / "1" / "versions.json"}) {
                // The four types of a building stand in both version files, the other five in the
                // global file alone. mallReplaceAll fails when it finds nothing, so the site's
                // file must be left out for those five: "graph" is rewritten in two files,
                // "beacon" in one.
                if (key == "geofence" || key == "graph" || key == "obstacle" || key == "poi" ||
                    versions == content / "versions.json") {
                    mallReplaceAll(versions, "\"" + key + "\":" + sample, "\"" + key + "\":" + newer);
                }
            }
        }
        DevelopmentBackend::Options served;
        served.contentFolder = content.string();
        // The engine is given the same identifier and secret further down; the two have to match
        // for its login.
        served.clientId = "zelvor-content-facades-test";
        served.clientSecret = "content-facades-test-secret";
        backend = std::make_unique<DevelopmentBackend>(served);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;

        engine = std::make_unique<__Zelvor>("content-facades-test");
        dataManager = ZLVDataManager::initWithCpp(engine->getDataManager());
        siteManager = ZLVSiteManager::initWithCpp(engine->getSiteBuildingManager());
        obstacleManager = ZLVObstacleManager::initWithCpp(engine->getObstacleManager());
        graphManager = ZLVGraphManager::initWithCpp(engine->getGraphManager());
        featureTypes =
            ZLVFeatureTypeCoordinator::initWithFeatureTypeCoordinator(engine->getFeatureTypeCoordinator());
        // initWithCpp may give back a null facade, and everything after this dereferences them.
        ASSERT_TRUE(dataManager && siteManager && obstacleManager && graphManager && featureTypes);
        // Before the start, which loads the global content at once.
        dataManager->addListener(dataEvents);
        siteManager->addListener(siteChanges);
        graphManager->addListener(graphChanges);
        obstacleManager->addListener(obstacleChanges);

        __ZelvorParams params;
        // A new folder under the temporary one, so nothing is stored from an earlier run and the
        // offline phase really has content to load.
        params.internalFilesPath = folder->file("files");
        // The source tree still has the older versions while the backend serves newer ones. This
        // difference gives both an offline and an online phase something to do.
        params.resourcesFolder = kMallContent;
        params.baseUrl = backend->baseUrl();
        params.clientIdentifier = served.clientId;
        params.loginCredentials[params.environment] = served.clientSecret;
        // The engine calls back until it is destroyed, so what the callback touches lives as long.
        params.onStateChanged = [](__ZelvorState reached) {
            std::lock_guard lock(stateMutex);
            // Once true it stays true, so a state that follows Running cannot undo it before the
            // waiting thread has looked.
            running = running || reached == __ZelvorState::Running;
            stateChanged.notify_all();
        };
        engine->setParams(params);
        engine->start();
        {
            std::unique_lock lock(stateMutex);
            // The predicate is checked before sleeping, so a Running reached between start() and
            // this wait is not lost.
            ASSERT_TRUE(stateChanged.wait_for(lock, std::chrono::seconds(120), [] { return running; }));
        }
        dataManager->loadDataForSite(ZLV::kUnset);
        dataManager->loadDataForSite(kMall);
        dataManager->loadDataForSite(kMall); // while the first runs: ignored
        // Four completions are waited for: the global content and the mall, each from the archive
        // and from the backend.
        for (const int32_t site : {ZLV::kUnset, kMall}) {
            for (const bool online : {false, true}) {
                ASSERT_TRUE(dataEvents->awaitCompletions(site, online, 1)) << site << " online " << online;
            }
        }
        // The completion event can arrive while the load is still finishing. This waits for its
        // end, and the flush after it lets the delegates' announcements through, so that the tests
        // can count them.
        dataManager->waitUntilDone();
        flushGlobalQueue();
        loaded = true;
    }

    static void TearDownTestSuite() {
        // Null when the setup failed before the engine was made; the rest must still be cleaned
        // up.
        if (engine) {
            engine->stop();
        }
        // Lets tasks that were already posted run while the facades and the engine still exist.
        flushGlobalQueue();
        dataManager.reset();
        siteManager.reset();
        obstacleManager.reset();
        graphManager.reset();
        featureTypes.reset();
        // Goes after the facades that wrap its managers, and before the backend it talks to and
        // the folder that holds its files.
        engine.reset();
        backend.reset();
        folder.reset();
        // The level is set for the whole process, so it is put back for the suites that follow.
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
    }

    // Fails a test at once when the suite's setup stopped early, where the test body would
    // dereference null pointers.
    void SetUp() override { ASSERT_TRUE(engine && dataManager) << "the engine did not load the mall"; }

    static std::shared_ptr<ZLVLevel> mallLevel(int32_t index) {
        const auto building = siteManager->buildingWithInternalIdentifier(kMallBuilding);
        // Without the building the loop runs over an empty list, so a missing building and a
        // missing level both end in the null pointer below. Callers have to check for it.
        for (const auto& level : building ? building->levels() : std::vector<std::shared_ptr<ZLVLevel>>()) {
            if (level->index() == index) {
                return level;
            }
        }
        return nullptr;
    }

    // The events of one phase of a site: from its first start to its first completion.
    static std::vector<DataEvent> firstPhase(int32_t site, bool online) {
        // Stops after the first completion, so phases started later, such as the reloads of the
        // last test, are left out. If there was no completion the list ends with some other event,
        // which the caller notices from its last entry.
        std::vector<DataEvent> phase;
        for (const auto& event : dataEvents->of(site, online)) {
            phase.push_back(event);
            if (event.kind == "complete") {
                break;
            }
        }
        return phase;
    }

    // Successful content steps of a type for the mall, over every phase so far.
    static size_t mallSteps(int32_t type) {
        // Counts successful ends only. A type stored once from the archive and once from the
        // backend gives 2, which is the number of announcements its delegate should have had.
        size_t steps = 0;
        for (const bool online : {false, true}) {
            for (const auto& event : dataEvents->of(kMall, online)) {
                steps += event.kind == "end" && event.type == type && event.successful ? 1 : 0;
            }
        }
        return steps;
    }

    // An ordinary member, so each test has its own time limit.
    TestWatchdog watchdog{std::chrono::seconds(300)};

    static inline bool loaded = false;
    // Static like the rest of the suite's state, because GoogleTest makes a new fixture object for
    // each test. This mutex guards running, which the engine's callback sets.
    static inline std::mutex stateMutex;
    static inline std::condition_variable stateChanged;
    static inline bool running = false; // guarded by stateMutex
    static inline std::unique_ptr<TempFolder> folder;
    static inline std::filesystem::path content;
    static inline std::unique_ptr<DevelopmentBackend> backend;
    static inline std::unique_ptr<__Zelvor> engine;
    static inline std::shared_ptr<ZLVDataManager> dataManager;
    static inline std::shared_ptr<ZLVSiteManager> siteManager;
    static inline std::shared_ptr<ZLVObstacleManager> obstacleManager;
    static inline std::shared_ptr<ZLVGraphManager> graphManager;
    static inline std::shared_ptr<ZLVFeatureTypeCoordinator> featureTypes;
    // The four listeners are created before the suite's setup and are not released in its
    // teardown, so they outlive the engine that calls them.
    static inline const std::shared_ptr<DataEvents> dataEvents = std::make_shared<DataEvents>();
    static inline const std::shared_ptr<SiteChanges> siteChanges = std::make_shared<SiteChanges>();
    static inline const std::shared_ptr<GraphChanges> graphChanges = std::make_shared<GraphChanges>();
    static inline const std::shared_ptr<ObstacleChanges> obstacleChanges =
        std::make_shared<ObstacleChanges>();
};

TEST_F(ContentFacadesSampleMallTest, EachPhaseAnnouncesStartThenBeginAndEndPerTypeThenCompletion) {
    const std::string mallTitle = mallDocument("sites.json")[0]["siteTitle"];
    for (const int32_t site : {ZLV::kUnset, kMall}) {
        for (const bool online : {false, true}) {
            SCOPED_TRACE(std::string(site == kMall ? "mall" : "global") + (online ? " online" : " offline"));
            const auto phase = firstPhase(site, online);
            // Must hold before front() and back() are used.
            ASSERT_GE(phase.size(), 2u);
            EXPECT_EQ(phase.front().kind, "start");
            EXPECT_EQ(phase.back().kind, "complete");
            EXPECT_TRUE(phase.back().successful);
            EXPECT_EQ(phase.back().errors, 0u);
            // A list for the begun types and a set for the ended ones: the list keeps order and
            // repetition, which the checks after the loop need.
            std::vector<int32_t> begun;
            std::set<int32_t> ended;
            for (const auto& event : phase) {
                // The global content comes with the bare site of the unset identifier, without a title.
                EXPECT_EQ(event.title, site == kMall ? mallTitle : "") << event.kind;
                if (event.kind == "begin") {
                    EXPECT_FALSE(ended.contains(event.type)) << "begun after its end: " << event.type;
                    begun.push_back(event.type);
                } else if (event.kind == "end") {
                    EXPECT_NE(std::find(begun.begin(), begun.end(), event.type), begun.end())
                        << "ended before it began: " << event.type;
                    EXPECT_TRUE(event.successful) << event.type;
                    EXPECT_EQ(event.errors, 0u) << event.type;
                    ended.insert(event.type);
                }
            }
            EXPECT_TRUE(std::is_sorted(begun.begin(), begun.end()));
            EXPECT_EQ(std::set<int32_t>(begun.begin(), begun.end()), ended);
            // With the equal sets above, equal sizes mean that no type was begun twice. Begun 1,
            // 2, 2 and ended 1, 2 are equal as sets, but 3 is not 2.
            EXPECT_EQ(begun.size(), ended.size());
            // Public numbers, each a content type with a name.
            const std::set<int32_t> versioned = mallVersionedTypes(site != kMall);
            for (const int32_t type : ended) {
                EXPECT_TRUE(versioned.contains(type)) << type;
                EXPECT_TRUE(ZLVDataTypes::dataTypeToString(type).has_value()) << type;
            }
            if (online) {
                // The backend has every type one version newer than the archive.
                EXPECT_EQ(ended, versioned);
            } else {
                // The archive need not bring every type the version file names, so offline it is
                // enough that something came and that it was among the named types.
                EXPECT_FALSE(ended.empty());
            }
        }
    }
    // Two loads in a row started one cycle.
    for (const bool online : {false, true}) {
        // The setup asked for the mall twice in a row. A second start event here would mean that
        // the repeated call was not ignored.
        const auto events = dataEvents->of(kMall, online);
        EXPECT_EQ(
            std::count_if(events.begin(), events.end(), [](const DataEvent& e) { return e.kind == "start"; }),
            1)
            << online;
    }
    // The mall is complete once its content is stored.
    EXPECT_TRUE(dataManager->isContentReadyForSite(kMall));
    EXPECT_FALSE(dataManager->isContentReadyForSite(kMall + 1000));
    EXPECT_FALSE(dataManager->isRunning());
    auto ready = dataEvents->of(kMall, false);
    const auto online = dataEvents->of(kMall, true);
    // Ready events are filed under offline whichever phase they belong to; with both lists joined
    // the check does not depend on that.
    ready.insert(ready.end(), online.begin(), online.end());
    EXPECT_TRUE(std::any_of(ready.begin(), ready.end(),
                            [](const DataEvent& event) { return event.kind == "ready"; }));
}

TEST_F(ContentFacadesSampleMallTest, SitesListTheMallWithItsBuildingAndFiveLevels) {
    const auto document = mallDocument("sites.json");
    const auto sites = siteManager->sites();
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0]->internalIdentifier(), kMall);
    EXPECT_EQ(sites[0]->title(), document[0]["siteTitle"]);
    EXPECT_EQ(sites[0]->externalIdentifier(), document[0]["siteExternalIdentifier"]);
    const auto buildings = sites[0]->buildings();
    ASSERT_EQ(buildings.size(), 1u);
    EXPECT_EQ(buildings[0]->internalIdentifier(), kMallBuilding);
    // Index and title are paired and both lists sorted before the comparison, so the order in
    // which the facade gives the levels does not matter, while a title on the wrong level does.
    std::vector<std::pair<int32_t, std::string>> levels;
    for (const auto& level : buildings[0]->levels()) {
        levels.emplace_back(level->index(), level->title());
    }
    std::vector<std::pair<int32_t, std::string>> expected;
    for (const auto& level : document[0]["buildings"][0]["data"]["levels"]) {
        expected.emplace_back(level["levelIndex"], level["levelLongTitle"]);
    }
    std::sort(levels.begin(), levels.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(levels.size(), 5u);
    EXPECT_EQ(levels, expected);

    const auto byText = siteManager->siteWithExternalIdentifier(document[0]["siteExternalIdentifier"]);
    ASSERT_TRUE(byText);
    // Compares the sites themselves and not the pointers, so the lookup may return another object
    // for the same site.
    EXPECT_EQ(*byText, *sites[0]);
    const auto building = siteManager->buildingWithExternalIdentifier(
        document[0]["buildings"][0]["buildingExternalIdentifier"]);
    ASSERT_TRUE(building);
    EXPECT_EQ(building->internalIdentifier(), kMallBuilding);
    // The global content is loaded under the unset identifier, but that does not make it a site to
    // be found.
    EXPECT_EQ(siteManager->siteWithInternalIdentifier(ZLV::kUnset), nullptr);
    // 1 is the mall's number as a site; its building is 10. The two kinds of identifier must not
    // be mixed up.
    EXPECT_EQ(siteManager->buildingWithInternalIdentifier(kMall), nullptr);
}

TEST_F(ContentFacadesSampleMallTest, MappedBeaconsAreExactlyTheContentsOfThatSiteBuildingAndLevel) {
    using Key = std::tuple<int32_t, int32_t, int32_t, int, int>; // site, building, level, major, minor
    // The expected answers all come from this one list, read from the file and filtered for each
    // question.
    std::vector<Key> all;
    const auto beacons = mallDocument("beacons.json");
    for (const auto& feature : beacons["features"]) {
        const auto& properties = feature["properties"];
        all.emplace_back(properties["sid"], properties["bid"], properties["lvl"], properties["major"],
                         properties["minor"]);
    }
    // Reduces the facade's beacons to sorted tuples that can be compared with the file's. Sorted
    // lists are used and not sets, so a beacon returned twice is noticed.
    const auto keys = [](const ZLVSiteManager::MappedBeaconList& beacons) {
        std::vector<Key> read;
        for (const auto& beacon : beacons) {
            read.emplace_back(beacon->siteId(), beacon->buildingId(), beacon->levelIndex(), beacon->major(),
                              beacon->minor());
        }
        std::sort(read.begin(), read.end());
        return read;
    };
    // Takes a predicate and returns the matching beacons of the file, sorted in the same way as
    // above.
    const auto where = [&](auto keep) {
        std::vector<Key> kept;
        std::copy_if(all.begin(), all.end(), std::back_inserter(kept), keep);
        std::sort(kept.begin(), kept.end());
        return kept;
    };
    EXPECT_EQ(keys(siteManager->mappedBeacons()), where([](const Key&) { return true; }));
    EXPECT_EQ(keys(siteManager->mappedBeaconsForSite(siteManager->siteWithInternalIdentifier(kMall))),
              where([](const Key& key) { return std::get<0>(key) == kMall; }));
    EXPECT_EQ(
        keys(siteManager->mappedBeaconsForBuilding(
            siteManager->buildingWithInternalIdentifier(kMallBuilding))),
        where([](const Key& key) { return std::get<0>(key) == kMall && std::get<1>(key) == kMallBuilding; }));
    size_t levelsSeen = 0;
    // The mall's five levels; there is no level 0.
    for (const int32_t index : {-1, 1, 2, 3, 4}) {
        SCOPED_TRACE(index);
        const auto level = mallLevel(index);
        ASSERT_TRUE(level);
        const auto expected = where([&](const Key& key) {
            return std::get<0>(key) == kMall && std::get<1>(key) == kMallBuilding &&
                   std::get<2>(key) == index;
        });
        // Two empty lists would be equal, so a level without beacons must not count as a pass.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(keys(siteManager->mappedBeaconsForLevel(level)), expected);
        ++levelsSeen;
    }
    EXPECT_EQ(levelsSeen, 5u);

    // Level 1 of building 10 whose building record is gone: its identifiers cannot be known.
    auto gone = std::make_shared<__ZLVBuilding>(kMallBuilding, "", "", nullptr);
    const auto orphan = ZLVLevel::initWithLevel(std::make_shared<__ZLVLevel>(1, "", "", gone, ""));
    // Drops the last shared owner of the building, which leaves the level with its index and no
    // building. Index 1 does exist in the mall, so a lookup by index alone would return beacons
    // here, where none are expected.
    gone.reset();
    EXPECT_TRUE(siteManager->mappedBeaconsForLevel(orphan).empty());
}

TEST_F(ContentFacadesSampleMallTest, ObstaclesComeGroupedByBuildingAndLevelWithTheirWallTypes) {
    std::map<std::pair<int32_t, int32_t>, size_t> expectedCounts;
    std::set<std::string> expectedIdentifiers;
    size_t walls = 0;
    const auto document = mallDocument("1/obstacles.json");
    for (const auto& feature : document["features"]) {
        const auto& properties = feature["properties"];
        // Counted by building and level, the grouping in which the facade is expected to return
        // them.
        ++expectedCounts[{properties["bid"], properties["lvl"]}];
        expectedIdentifiers.insert(properties["fid"].get<std::string>());
        walls += properties["typeCode"] == "wall" ? 1 : 0;
    }
    // The mall's obstacles are walls around units and the outline, and solid walls filling what nobody
    // enters; each is of a wall type, and none warns of its type code.
    LogCapture log;
    // The log capture starts right before the two reads, so the warnings counted are theirs and
    // not those of the loading.
    const auto obstacles = obstacleManager->obstaclesForSite(kMall);
    const auto again = obstacleManager->obstaclesForSite(kMall);
    EXPECT_FALSE(log.contains("Obstacle type")) << log.count("Obstacle type") << " type warnings";

    std::map<std::pair<int32_t, int32_t>, size_t> counts;
    std::set<std::string> identifiers;
    size_t runs = 0;
    size_t wallsRead = 0;
    std::pair<int32_t, int32_t> previousGroup{ZLV::kUnset, ZLV::kUnset};
    for (const auto& obstacle : obstacles) {
        EXPECT_EQ(obstacle->siteId(), kMall);
        const std::pair<int32_t, int32_t> group{obstacle->buildingId(), obstacle->levelIndex()};
        // Counts how often the group changes along the list. Levels in the order 1, 1, 2, 1 give
        // three runs for two groups, so the count equals the number of groups only when each group
        // is in one piece. The unset pair at the start makes the first obstacle open a run.
        runs += group != previousGroup ? 1 : 0;
        previousGroup = group;
        ++counts[group];
        identifiers.insert(obstacle->identifier());
        wallsRead += obstacle->typeCode() == "wall" ? 1 : 0;
        EXPECT_EQ(obstacle->type(), 1) << obstacle->typeCode();
    }
    EXPECT_EQ(counts, expectedCounts);
    EXPECT_EQ(identifiers, expectedIdentifiers);
    EXPECT_EQ(runs, expectedCounts.size()) << "a level's obstacles are not together";
    EXPECT_EQ(wallsRead, walls);
    ASSERT_EQ(again.size(), obstacles.size());
    // Compares pointers: a second call builds new objects and does not share those of the first.
    EXPECT_NE(again.front(), obstacles.front());
    EXPECT_EQ(std::set<std::string>(identifiers), expectedIdentifiers);

    // An unknown site gives an empty list, not an error.
    EXPECT_TRUE(obstacleManager->obstaclesForSite(kMall + 1000).empty());
    EXPECT_TRUE(obstacleManager->hasContentForSite(kMall));
    EXPECT_FALSE(obstacleManager->hasContentForSite(kMall + 1000));
    // One announcement per stored obstacle content of the mall.
    EXPECT_EQ(obstacleChanges->sites(), std::vector<int32_t>(mallSteps(2), kMall));
}

TEST_F(ContentFacadesSampleMallTest, TheGraphIsThereForTheMallOnlyAndEachUpdateIsAnnouncedOnce) {
    EXPECT_TRUE(graphManager->hasContentForSite(kMall));
    EXPECT_FALSE(graphManager->hasContentForSite(kMall + 1000));
    // Asked a second time on purpose: the first question must not leave anything behind that
    // changes the answer.
    EXPECT_FALSE(graphManager->hasContentForSite(kMall + 1000));
    EXPECT_FALSE(graphManager->hasContentForSite(ZLV::kUnset));
    // The archive's graph, then the backend's newer one.
    EXPECT_EQ(mallSteps(6), 2u);
    // A vector of mallSteps(6) entries, all kMall. With two graph steps this is {1, 1}, so a
    // doubled, missing or misdirected announcement fails. The round brackets matter: curly ones
    // would make a list of the two numbers.
    EXPECT_EQ(graphChanges->sites(), std::vector<int32_t>(mallSteps(6), kMall));
}

TEST_F(ContentFacadesSampleMallTest, AShopsTypeCodeIsOfItsOwnClassOnly) {
    const auto shop = featureTypes->featureTypeForTypeCode("shop");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->getClass(), 1);
    EXPECT_TRUE(featureTypes->isTypeCode("shop", 1));
    // Includes numbers that are no class, such as -1 and the unset value, which must not match
    // either.
    for (const int32_t other : {0, 2, 3, 5, 8, 9, -1, ZLV::kUnset}) {
        EXPECT_FALSE(featureTypes->isTypeCode("shop", other)) << other;
    }
    EXPECT_EQ(featureTypes->featureTypeForTypeCode("no-such-type"), nullptr);
}

// Last: it changes what the backend serves.
TEST_F(ContentFacadesSampleMallTest, ZZSiteDelegatesHearOfRealChangesOfTheSiteListOnly) {
    // Announcements still waiting from the setup have to be counted in before, or they would look
    // like the effect of the reloads.
    flushGlobalQueue();
    const int before = siteChanges->calls();
    EXPECT_GE(before, 1);
    // Raises a version in the backend's copy and loads the global content again, then waits until
    // its announcements have gone through. The version has to change, as that is what makes the
    // engine fetch the list anew.
    const auto reloadGlobal = [&](const std::string& from, const std::string& to) {
        mallReplaceAll(content / "versions.json", from, to);
        const auto completions = [] {
            const auto events = dataEvents->of(ZLV::kUnset, true);
            return static_cast<size_t>(std::count_if(
                events.begin(), events.end(), [](const DataEvent& e) { return e.kind == "complete"; }));
        };
        // Read before the load, so that done + 1 means this reload and not an earlier one.
        const size_t done = completions();
        dataManager->loadDataForSite(ZLV::kUnset, false);
        ASSERT_TRUE(dataEvents->awaitCompletions(ZLV::kUnset, true, done + 1));
        dataManager->waitUntilDone();
        flushGlobalQueue();
    };

    // The same site list under a newer version: stored and reloaded, but nothing changed.
    const auto siteVersion = [](int above) {
        // The exact text in versions.json. The setup left the site at kNewerThanSampleContent, so
        // the steps go from +0 to +1 and then to +2; each call must name the version the one
        // before it left there.
        return "\"site\":" + std::to_string(kNewerThanSampleContent + above);
    };
    reloadGlobal(siteVersion(0), siteVersion(1));
    // A new version with the same content is not a change for the site delegates, so the count
    // stays where it was.
    EXPECT_EQ(siteChanges->calls(), before);
    // A new title: one announcement, and the new title is there.
    mallReplaceAll(content / "sites.json", "\"siteTitle\":\"Sample Mall\"",
                   "\"siteTitle\":\"Sample Mall West\"");
    // The new title is in the served file already, but it reaches the engine through this version
    // step.
    reloadGlobal(siteVersion(1), siteVersion(2));
    EXPECT_EQ(siteChanges->calls(), before + 1);
    ASSERT_TRUE(siteManager->siteWithInternalIdentifier(kMall));
    // The site is looked up again after the reload, so the title is that of the current list and
    // not of an object kept from before.
    EXPECT_EQ(siteManager->siteWithInternalIdentifier(kMall)->title(), "Sample Mall West");
}

} // namespace
