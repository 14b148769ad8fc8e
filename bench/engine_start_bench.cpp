// The engine root's start from a fresh files folder, on the sample mall and on a generated site ten
// times its size, each against the development backend on 127.0.0.1.
//
// The engine runs in a process of its own, spawned from this program (which holds the backends, the
// harness and the references), so its peak resident memory is its own: the high-water mark the child
// reads of itself (VmHWM) as it ends. Each site is started in several fresh processes and the medians are
// reported: start -> Running; start -> the site's content stored (the data manager announces it ready:
// every building's points of interest, obstacles and graph are in the cache, here from the archive);
// start -> the whole cycle done (global and site, the archive then the backend's version check, which
// stores nothing when the archive is current and waits for the network coordinator's ticks, one per
// 0.1 s); the parameters (which open the storage) -> Running; and the peak resident memory, also as the
// amount above the floor.
//
// Beside it, in processes of their own as well:
// - the floor: the same program started with nothing to do, so every library it links is loaded and
//   nothing runs; what the dependencies cost before the engine does anything;
// - the reference: what a straightforward cache would do with the same archive, unpacking every member
//   with libzip into one row of a plain SQLite table, without reading the content;
// - the phases: after a whole start, the same steps again one by one with the engine's own pieces: the
//   archive's check and extraction, each content type's parse, store (the updater's parse and store
//   less the parse) and the managers' rebuild (the managers told that the type was stored).
//
// Beside the engine root's own start, the application's: the entry object (Zelvor::shared()) started with
// its parameter object until it reports Running, in a fresh process as well (time from the start call,
// which hands the engine its parameters, so compare it with the engine's parameters -> Running; and peak
// memory). It makes every public facade and coordinator first and converts the parameters on the way.
//
// The generated site is the mall ten times over, as ten buildings of one site side by side, 500 m
// apart: every record copied with its own identifiers, its building's and its beacons' own numbers.
// `engine_start_bench --write-ten-times DIR` writes it (content folder and archive) for a heap profile of
// one start (`--engine-start SITE-FOLDER BASE-URL FILES-FOLDER`, against zelvor_dev_backend).
//
// The timeline of one start: `ZELVOR_BENCH_TIMELINE=1 engine_start_bench --engine-start ...` writes every
// line of the engine (verbose ones too) and the data manager's events to the standard error output, each
// after the milliseconds since the parameters were handed over, with the bench's own marks (start,
// Running seen, content stored) among them; the waits show as the gaps between the lines.
#include "api/ZLVParams.h"
#include "api/Zelvor.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/__ZLVDataUpdater.h"
#include "engine/content/__ZLVZip.h"
#include "engine/content/json/__ZLVJsonToBeaconConverter.h"
#include "engine/content/json/__ZLVJsonToCodecConverter.h"
#include "engine/content/json/__ZLVJsonToConfigurationConverter.h"
#include "engine/content/json/__ZLVJsonToFeatureTypesConverter.h"
#include "engine/content/json/__ZLVJsonToGeofenceConverter.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToPoiConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVMd5.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVFeatureTypeCoordinator.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/routing/__ZLVGraphManager.h"
#include "engine/routing/__ZLVObstacleManager.h"
#include "tools/dev-backend/DevelopmentBackend.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using StartBenchClock = std::chrono::steady_clock;

const std::string kStartBenchMall = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
constexpr const char* kStartBenchArchiveName = "ZelvorContent.zip";
constexpr const char* kStartBenchClient = "zelvor-bench";
constexpr const char* kStartBenchSecret = "engine-start-bench-secret";
constexpr int kStartBenchCopies = 10;
// About 500 m east at the mall's latitude: the copies never overlap.
constexpr double kStartBenchCopyLongitudeStep = 0.0052;
constexpr int32_t kStartBenchBuildingStep = 1000;
constexpr int32_t kStartBenchMajorStep = 100;
constexpr int kStartBenchMallRuns = 7;
constexpr int kStartBenchTenTimesRuns = 3;

double startBenchMilliseconds(StartBenchClock::time_point from, StartBenchClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double startBenchMedian(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// ---- The generated site -------------------------------------------------------------------------

// A UUID or a 24-digit hexadecimal identifier of the copy `copy`, of the same form: its first eight
// digits, read as a number, plus the copy's number. References to it (a node's neighbours) change alike.
std::string startBenchCopyIdentifier(std::string identifier, int copy) {
    if (identifier.size() < 8 ||
        !std::all_of(identifier.begin(), identifier.begin() + 8, [](char c) { return std::isxdigit(c); })) {
        return identifier + "-" + std::to_string(copy);
    }
    const uint32_t head = static_cast<uint32_t>(std::stoul(identifier.substr(0, 8), nullptr, 16));
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", head + static_cast<uint32_t>(copy));
    identifier.replace(0, 8, digits);
    return identifier;
}

// The copy `copy` of a record: coordinates moved east, identifiers and numbers made its own.
void startBenchCopyRecord(nlohmann::json& value, int copy) {
    if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            if (key == "coordinates") {
                std::function<void(nlohmann::json&)> shift = [&](nlohmann::json& coordinates) {
                    if (coordinates.is_array() && coordinates.size() >= 2 && coordinates[0].is_number()) {
                        coordinates[0] = coordinates[0].get<double>() + copy * kStartBenchCopyLongitudeStep;
                        return;
                    }
                    for (auto& inner : coordinates) {
                        shift(inner);
                    }
                };
                shift(item);
            } else if ((key == "bid" || key == "buildingInternalIdentifier") && item.is_number_integer()) {
                item = item.get<int32_t>() + copy * kStartBenchBuildingStep;
            } else if (key == "major" && item.is_number_integer()) {
                item = item.get<int32_t>() + copy * kStartBenchMajorStep;
            } else if ((key == "fid" || key == "eid") && item.is_string()) {
                item = startBenchCopyIdentifier(item.get<std::string>(), copy);
            } else if ((key == "buildingExternalIdentifier" || key == "buildingTitle") && item.is_string()) {
                item = item.get<std::string>() + "-" + std::to_string(copy);
            } else {
                startBenchCopyRecord(item, copy);
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) {
            startBenchCopyRecord(item, copy);
        }
    }
}

// `list` replaced by every copy of each of its entries.
void startBenchMultiply(nlohmann::json& list) {
    if (!list.is_array()) {
        return;
    }
    nlohmann::json copies = nlohmann::json::array();
    for (int copy = 0; copy < kStartBenchCopies; ++copy) {
        for (const auto& entry : list) {
            nlohmann::json record = entry;
            if (copy > 0) {
                startBenchCopyRecord(record, copy);
            }
            copies.push_back(std::move(record));
        }
    }
    list = std::move(copies);
}

// Every document of the mall's content folder, its buildings and their records ten times over.
std::map<std::string, std::string> startBenchTenTimesDocuments(const std::string& mallContent) {
    std::map<std::string, std::string> documents;
    for (const auto& entry : fs::recursive_directory_iterator(mallContent)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = fs::relative(entry.path(), mallContent).generic_string();
        nlohmann::json document = nlohmann::json::parse(__ZLVFileHelper::getContents(entry.path().string()));
        if (document.is_object() && document.contains("features")) {
            startBenchMultiply(document["features"]);
        }
        auto multiplySites = [](nlohmann::json& sites) {
            for (auto& site : sites) {
                if (site.is_object() && site.contains("buildings")) {
                    startBenchMultiply(site["buildings"]);
                }
            }
        };
        if (document.is_array()) {
            multiplySites(document); // the site list
        } else if (document.is_object() && document.contains("sites") && document["sites"].is_array()) {
            multiplySites(document["sites"]); // the versions, the configuration
        }
        documents[name] = document.dump();
    }
    return documents;
}

// The archive's signature as the engine checks it.
std::string startBenchSignature(const std::map<std::string, std::string>& documents) {
    __ZLVMd5 digest;
    digest.update(kStartBenchArchiveName);
    for (int pass = 0; pass < __ZLVZip::kSignaturePassCount; ++pass) {
        for (const auto& [name, content] : documents) {
            digest.update(name);
            digest.update(content);
            digest.update(name);
        }
    }
    return __ZLVMd5::toHexString(digest.finalize());
}

// Writes the generated site (content folder and archive) under `folder`; false when it cannot.
bool startBenchWriteTenTimesSite(const fs::path& folder) {
    fs::remove_all(folder);
    std::map<std::string, std::string> documents = startBenchTenTimesDocuments(kStartBenchMall + "/content");
    documents.erase("signature.txt");
    const std::string signature = startBenchSignature(documents);
    for (const auto& [name, content] : documents) {
        const fs::path path = folder / "content" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::ofstream(folder / "content" / "signature.txt", std::ios::binary) << signature;
    int error = 0;
    zip_t* archive = zip_open((folder / kStartBenchArchiveName).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    documents["signature.txt"] = signature;
    for (const auto& [name, content] : documents) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0; // the buffers are read here, while `documents` lives
}

// ---- The child processes ----------------------------------------------------------------------

// Notes when a site's content is first ready, and waits for the online phase of the global content and
// of site 1 to complete.
class EngineStartBenchEvents : public __ZLVDataManagerListener {
public:
    // The first time the site's content is complete in the cache: from the archive, before the
    // backend's version check (which stores nothing when the archive is current).
    void onDataManagerReadyForSite(std::shared_ptr<__ZLVSite> site) override {
        std::lock_guard lock(_mutex);
        const int32_t siteId = site ? site->getInternalIdentifier() : ZLV::kUnset;
        _ready.emplace(siteId, StartBenchClock::now()); // keeps the first
    }
    std::optional<StartBenchClock::time_point> readyAt(int32_t siteId) {
        std::lock_guard lock(_mutex);
        const auto found = _ready.find(siteId);
        return found == _ready.end() ? std::nullopt : std::optional(found->second);
    }
    void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite> site, bool successful, bool online,
                                         const std::vector<std::string>&) override {
        std::lock_guard lock(_mutex);
        const int32_t siteId = site ? site->getInternalIdentifier() : ZLV::kUnset;
        _failed = _failed || !successful;
        if (online) {
            _completed.insert(siteId);
        }
        _changed.notify_all();
    }
    // True once the online phase of the site completed, every phase so far without a failure.
    bool waitFor(int32_t siteId) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(120), [&] {
            return _completed.count(siteId) > 0;
        }) && !_failed;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::set<int32_t> _completed;
    std::map<int32_t, StartBenchClock::time_point> _ready;
    bool _failed = false;
};

// The timeline of one start (ZELVOR_BENCH_TIMELINE=1): every line of the engine, down to the verbose
// ones, and the bench's own marks, each after the milliseconds since the parameters were handed over,
// on the standard error output. The engine's own time stamps have whole seconds only.
StartBenchClock::time_point& startBenchTimelineOrigin() {
    static StartBenchClock::time_point origin = StartBenchClock::now();
    return origin;
}

bool startBenchTimelineEnabled() {
    return std::getenv("ZELVOR_BENCH_TIMELINE") != nullptr;
}

void startBenchTimelineLine(const char* line) {
    std::fprintf(stderr, "%9.3f ms  %s\n",
                 startBenchMilliseconds(startBenchTimelineOrigin(), StartBenchClock::now()), line);
}

void startBenchTimelineMark(const std::string& what) {
    if (startBenchTimelineEnabled()) {
        startBenchTimelineLine(("---- bench: " + what).c_str());
    }
}

// The data manager's events on the timeline.
class EngineStartBenchTimelineEvents : public __ZLVDataManagerListener {
public:
    static std::string siteText(const std::shared_ptr<__ZLVSite>& site) {
        return site ? std::to_string(site->getInternalIdentifier()) : "-";
    }
    void onDataManagerReadyForSite(std::shared_ptr<__ZLVSite> site) override {
        startBenchTimelineMark("event ready site " + siteText(site));
    }
    void onDataManagerStartDataManagementForSite(std::shared_ptr<__ZLVSite> site, bool online) override {
        startBenchTimelineMark("event start site " + siteText(site) + (online ? " online" : " offline"));
    }
    void onDataManagerBeginProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType type,
                                                 bool online) override {
        startBenchTimelineMark("event begin " + __ZLVDataTypeToString(type) + " site " + siteText(site) +
                               (online ? " online" : " offline"));
    }
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType type,
                                               bool online, bool, const std::vector<std::string>&) override {
        startBenchTimelineMark("event end " + __ZLVDataTypeToString(type) + " site " + siteText(site) +
                               (online ? " online" : " offline"));
    }
    void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite> site, bool, bool online,
                                         const std::vector<std::string>&) override {
        startBenchTimelineMark("event complete site " + siteText(site) + (online ? " online" : " offline"));
    }
};

// Starts an engine on `site` against `baseUrl` with files in `files`, until its content is stored;
// prints the two times. Null when it failed (the reason printed).
std::unique_ptr<__Zelvor> startBenchRunEngine(const std::string& site, const std::string& baseUrl,
                                              const std::string& files) {
    // ZELVOR_BENCH_ENGINE_LOG=1 keeps the engine's own information lines (they go to the standard error
    // output, beside the figures).
    if (startBenchTimelineEnabled()) {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
        __ZLVLogger::setLineSink(&startBenchTimelineLine);
    } else if (std::getenv("ZELVOR_BENCH_ENGINE_LOG") != nullptr) {
        __ZLVLogger::setLineSink([](const char* line) { std::fprintf(stderr, "%s\n", line); });
    } else {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
    }
    fs::remove_all(files);
    __ZelvorParams params;
    params.internalFilesPath = files;
    params.resourcesFolder = site;
    params.baseUrl = baseUrl;
    params.clientIdentifier = kStartBenchClient;
    params.loginCredentials[params.environment] = kStartBenchSecret;
    // Shared with the engine, which tells its later states (Off at the stop) after this returns.
    struct Reached {
        std::mutex mutex;
        std::condition_variable changed;
        bool running = false;
    };
    const auto reached = std::make_shared<Reached>();
    params.onStateChanged = [reached](__ZelvorState state) {
        std::lock_guard lock(reached->mutex);
        reached->running = reached->running || state == __ZelvorState::Running;
        reached->changed.notify_all();
    };
    startBenchTimelineMark("making the engine root");
    auto engine = std::make_unique<__Zelvor>("bench");
    std::shared_ptr<EngineStartBenchTimelineEvents> timeline;
    std::shared_ptr<__ZLVSerialDispatchQueue> timelineQueue;
    if (startBenchTimelineEnabled()) {
        timeline = std::make_shared<EngineStartBenchTimelineEvents>();
        timelineQueue = std::make_shared<__ZLVSerialDispatchQueue>("EngineStartBenchTimeline");
        engine->getDataManager()->addListener(timeline, timelineQueue);
    }
    const auto beforeParams = StartBenchClock::now();
    startBenchTimelineOrigin() = beforeParams;
    startBenchTimelineMark("setParams");
    engine->setParams(params);

    const auto started = StartBenchClock::now();
    startBenchTimelineMark("start");
    engine->start();
    {
        std::unique_lock lock(reached->mutex);
        if (!reached->changed.wait_for(lock, std::chrono::seconds(120), [&] { return reached->running; })) {
            std::printf("error the engine did not reach Running\n");
            return nullptr;
        }
    }
    const auto atRunning = StartBenchClock::now();
    startBenchTimelineMark("Running seen; loading the global content and site 1");
    auto events = std::make_shared<EngineStartBenchEvents>();
    const auto queue = std::make_shared<__ZLVSerialDispatchQueue>("EngineStartBenchEvents");
    engine->getDataManager()->addListener(events, queue);
    engine->getDataManager()->loadDataForSite(ZLV::kUnset, false);
    engine->getDataManager()->loadDataForSite(1, false);
    if (!events->waitFor(ZLV::kUnset) || !events->waitFor(1) ||
        !engine->getDataManager()->isContentReadyForSite(1)) {
        std::printf("error the content was not stored\n");
        return nullptr;
    }
    const auto atContent = StartBenchClock::now();
    startBenchTimelineMark("content stored");
    engine->getDataManager()->removeListener(events);
    if (timeline) {
        engine->getDataManager()->removeListener(timeline);
    }
    const auto atStored = events->readyAt(1);
    if (!atStored) {
        std::printf("error the site's content was never announced ready\n");
        return nullptr;
    }
    std::printf("to_running_ms %f\nto_stored_ms %f\nto_cycle_done_ms %f\n",
                startBenchMilliseconds(started, atRunning), startBenchMilliseconds(started, *atStored),
                startBenchMilliseconds(started, atContent));
    // From the parameters on, as the entry object's start is timed.
    std::printf("params_to_running_ms %f\n", startBenchMilliseconds(beforeParams, atRunning));
    return engine;
}

// Starts the entry object on `site` against `baseUrl` with files in `files` until it reports Running;
// prints the time from the start call. False when it did not get there (the reason printed).
bool startBenchRunEntry(const std::string& site, const std::string& baseUrl, const std::string& files) {
    fs::remove_all(files);
    auto params = std::make_shared<ZLVParams>();
    params->setEnvironment(4); // Production: the archive without a suffix
    params->setInternalFilesPath(files);
    params->setResourcesFolder(site);
    params->setBaseUrl(baseUrl);
    params->setClientIdentifier(kStartBenchClient);
    params->setClientSecret(kStartBenchSecret);
    params->setProxyUrl(std::nullopt);
    params->setLoggerLevel(std::getenv("ZELVOR_BENCH_ENGINE_LOG") != nullptr ? ZLVLoggerLevel::Info
                                                                             : ZLVLoggerLevel::Error);
    if (std::getenv("ZELVOR_BENCH_ENGINE_LOG") != nullptr) {
        __ZLVLogger::setLineSink([](const char* line) { std::fprintf(stderr, "%s\n", line); });
    }
    struct Reached {
        std::mutex mutex;
        std::condition_variable changed;
        bool running = false;
    };
    const auto reached = std::make_shared<Reached>();
    const auto zelvor = Zelvor::shared();
    const auto started = StartBenchClock::now();
    zelvor->startWithParams(params, [reached](ZelvorState state) {
        std::lock_guard lock(reached->mutex);
        reached->running = reached->running || state == ZelvorStateRunning;
        reached->changed.notify_all();
    });
    {
        std::unique_lock lock(reached->mutex);
        if (!reached->changed.wait_for(lock, std::chrono::seconds(120), [&] { return reached->running; })) {
            std::printf("error the entry object did not reach Running\n");
            return false;
        }
    }
    std::printf("to_running_ms %f\n", startBenchMilliseconds(started, StartBenchClock::now()));
    return true;
}

struct StartBenchContentStep {
    const char* name;
    const char* file; // within the extracted archive
    int32_t siteId;
    __ZLVDataType type;
    std::function<bool(std::string&, int32_t)> parse;
    std::string (*parseAndStore)(__ZLVDataStorage&, std::string, int32_t);
};

// In place, as the updater reads a document; the text is whole again afterwards.
template <class Converter> bool startBenchParse(std::string& text, int32_t siteId) {
    Converter converter;
    return converter.convertJsonInPlace(text, siteId);
}

// After a whole start, each step again, timed on its own.
int startBenchPhases(const std::string& site, const std::string& baseUrl, const std::string& files) {
    auto engine = startBenchRunEngine(site, baseUrl, files);
    if (!engine) {
        return 1;
    }
    const std::string extracted = files + "/bench-phases-extracted/";
    auto at = StartBenchClock::now();
    const std::string error =
        __ZLVZip::extractZipArchive(site + "/" + kStartBenchArchiveName, extracted, true);
    std::printf("archive_ms %f\n", startBenchMilliseconds(at, StartBenchClock::now()));
    if (!error.empty()) {
        std::printf("error %s\n", error.c_str());
        return 1;
    }
    constexpr int32_t kGlobal = ZLV::kUnset;
    const std::vector<StartBenchContentStep> steps = {
        {"configuration", "configurations.json", kGlobal, __ZLVDataType::Configuration,
         &startBenchParse<__ZLVJsonToConfigurationConverter>, &__ZLVDataUpdater::parseAndStoreConfiguration},
        {"sites", "sites.json", kGlobal, __ZLVDataType::Sites, &startBenchParse<__ZLVJsonToSitesConverter>,
         &__ZLVDataUpdater::parseAndStoreSites},
        {"featuretypes", "featureTypes.json", kGlobal, __ZLVDataType::FeatureType,
         &startBenchParse<__ZLVJsonToFeatureTypesConverter>, &__ZLVDataUpdater::parseAndStoreFeatureTypes},
        {"beacons", "beacons.json", kGlobal, __ZLVDataType::Beacons,
         &startBenchParse<__ZLVJsonToBeaconConverter>, &__ZLVDataUpdater::parseAndStoreBeacons},
        {"codecs", "codecs.json", kGlobal, __ZLVDataType::Codec, &startBenchParse<__ZLVJsonToCodecConverter>,
         &__ZLVDataUpdater::parseAndStoreCodec},
        {"geofences_global", "geofences.json", kGlobal, __ZLVDataType::Geofence,
         &startBenchParse<__ZLVJsonToGeofenceConverter>, &__ZLVDataUpdater::parseAndStoreGeofence},
        {"graph", "1/graphs.json", 1, __ZLVDataType::Graph, &startBenchParse<__ZLVJsonToGraphConverter>,
         &__ZLVDataUpdater::parseAndStoreGraph},
        {"pois", "1/pois.json", 1, __ZLVDataType::Poi, &startBenchParse<__ZLVJsonToPoiConverter>,
         &__ZLVDataUpdater::parseAndStorePoi},
        {"obstacles", "1/obstacles.json", 1, __ZLVDataType::Obstacles,
         &startBenchParse<__ZLVJsonToObstacleConverter>, &__ZLVDataUpdater::parseAndStoreObstacles},
        {"geofences_site", "1/geofences.json", 1, __ZLVDataType::Geofence,
         &startBenchParse<__ZLVJsonToGeofenceConverter>, &__ZLVDataUpdater::parseAndStoreGeofence},
    };
    // The managers that rebuild their tables when the data manager stored a type.
    const std::vector<std::shared_ptr<__ZLVDataManagerListener>> managers = {
        engine->getConfigurationManager(),   engine->getSiteBuildingManager(),
        engine->getFeatureTypeCoordinator(), engine->getGraphManager(),
        engine->getObstacleManager(),        engine->getPoiManager(),
    };
    auto storage = engine->getDataStorage();
    for (const auto& step : steps) {
        std::string text = __ZLVFileHelper::getContents(extracted + step.file);
        at = StartBenchClock::now();
        const bool parsed = step.parse(text, step.siteId);
        const double parseMs = startBenchMilliseconds(at, StartBenchClock::now());
        std::string storedText = text; // its own copy, made before the clock starts
        at = StartBenchClock::now();
        const std::string stored = step.parseAndStore(*storage, std::move(storedText), step.siteId);
        const double parseAndStoreMs = startBenchMilliseconds(at, StartBenchClock::now());
        if (!parsed || !stored.empty()) {
            std::printf("error %s: %s\n", step.name, stored.c_str());
            return 1;
        }
        const auto siteRecord = engine->getSiteBuildingManager()->getSite(step.siteId);
        const auto event = siteRecord ? siteRecord : std::make_shared<__ZLVSite>(step.siteId, "", "");
        at = StartBenchClock::now();
        for (const auto& manager : managers) {
            manager->onDataManagerEndProcessingDataForSite(event, step.type, false, true, {});
        }
        const double rebuildMs = startBenchMilliseconds(at, StartBenchClock::now());
        std::printf("%s_parse_ms %f\n%s_store_ms %f\n%s_rebuild_ms %f\n", step.name, parseMs, step.name,
                    std::max(0.0, parseAndStoreMs - parseMs), step.name, rebuildMs);
    }
    engine->stop();
    return 0;
}

// Unpacks every member of the archive into one row of a plain SQLite table.
int startBenchReference(const std::string& archivePath, const std::string& databasePath) {
    const auto started = StartBenchClock::now();
    fs::remove(databasePath);
    int zipError = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &zipError);
    sqlite3* db = nullptr;
    if (!archive || sqlite3_open(databasePath.c_str(), &db) != SQLITE_OK) {
        std::printf("error cannot open the archive or the database\n");
        return 1;
    }
    sqlite3_exec(db, "CREATE TABLE content (name TEXT PRIMARY KEY, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO content VALUES (?, ?)", -1, &insert, nullptr);
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    std::vector<char> data;
    for (zip_int64_t index = 0; index < entries; ++index) {
        zip_stat_t stat{};
        zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
        data.resize(static_cast<size_t>(stat.size));
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (!file || zip_fread(file, data.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
            std::printf("error cannot read an archive member\n");
            return 1;
        }
        zip_fclose(file);
        sqlite3_bind_text(insert, 1, stat.name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    zip_close(archive);
    std::printf("total_ms %f\n", startBenchMilliseconds(started, StartBenchClock::now()));
    fs::remove(databasePath);
    return 0;
}

// The child's own peak resident memory, printed last: the kernel's figure for a spawned child would
// also count the parent's pages that the child shared until it replaced its image.
void startBenchPrintPeak() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::printf("peak_rss_kB %s\n", line.substr(6).c_str());
        }
    }
    std::fflush(stdout);
}

int startBenchEnd(int code) {
    startBenchPrintPeak();
    return code;
}

// The records the engine stored, read back once the peak is taken: they show that the whole content
// was stored, and how much of it.
void startBenchPrintStored(__Zelvor& engine) {
    const auto storage = engine.getDataStorage();
    std::printf("stored_pois %zu\nstored_obstacles %zu\nstored_beacons %zu\n", storage->getPois(1).size(),
                storage->getObstacles(1).size(),
                storage->getMappedBeacons(ZLV::kUnset, ZLV::kUnset, ZLV::kUnset).size());
    const auto graph = engine.getGraphManager()->getGraphForSite(1); // shares the loaded nodes
    std::printf("stored_graph_nodes %zu\n", graph ? graph->getNodes().size() : 0);
    // The graph's row as the database holds it (before enciphering).
    const auto rows = storage->select("graphs", "data", "siteId=1");
    std::printf("stored_graph_kB %f\n",
                rows.empty() ? 0.0 : static_cast<double>(rows.front().at("data").getBytes().size()) / 1024);
}

// ---- The parent ---------------------------------------------------------------------------------

// What one child process printed ("name value" lines) and its peak resident memory.
struct StartBenchChild {
    bool ok = false;
    std::string error;
    std::map<std::string, double> values;
    double peakMegabytes = 0;
};

StartBenchChild startBenchSpawn(const std::vector<std::string>& arguments) {
    StartBenchChild result;
    int output[2];
    if (pipe(output) != 0) {
        result.error = "pipe failed";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<std::string> words = {"engine_start_bench"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        result.error = "spawn failed";
        return result;
    }
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(output[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(output[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, space);
        if (name == "error") {
            result.error = line.substr(space + 1);
        } else {
            result.values[name] = std::strtod(line.c_str() + space + 1, nullptr);
        }
    }
    result.peakMegabytes = result.values["peak_rss_kB"] / 1024.0;
    result.values.erase("peak_rss_kB");
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.error.empty();
    if (!result.ok && result.error.empty()) {
        result.error = "the child process failed";
    }
    return result;
}

struct StartBenchSite {
    std::string name;
    std::string folder; // holds ZelvorContent.zip and content/
    int runs;
    std::unique_ptr<DevelopmentBackend> backend;
};

std::vector<StartBenchSite>& startBenchSites() {
    static std::vector<StartBenchSite> sites;
    return sites;
}

double& startBenchFloorMegabytes() {
    static double floor = 0;
    return floor;
}

const fs::path kStartBenchScratch = fs::temp_directory_path() / "zelvor-engine-start-bench";

void BM_FloorProcess(benchmark::State& state) {
    std::vector<double> peaks;
    for (auto _ : state) {
        const StartBenchChild child = startBenchSpawn({"--floor"});
        if (!child.ok) {
            state.SkipWithError(child.error.c_str());
            return;
        }
        peaks.push_back(child.peakMegabytes);
    }
    startBenchFloorMegabytes() = startBenchMedian(peaks);
    state.counters["peak_rss_MB"] = startBenchFloorMegabytes();
}

void BM_EngineStart(benchmark::State& state, StartBenchSite* site) {
    std::map<std::string, std::vector<double>> values;
    for (auto _ : state) {
        const StartBenchChild child =
            startBenchSpawn({"--engine-start", site->folder, site->backend->baseUrl(),
                             (kStartBenchScratch / "files").string(), "--stored"});
        if (!child.ok) {
            state.SkipWithError(child.error.c_str());
            return;
        }
        for (const auto& [name, value] : child.values) {
            values[name].push_back(value);
        }
        values["peak_rss_MB"].push_back(child.peakMegabytes);
        state.SetIterationTime(child.values.at("to_stored_ms") / 1000.0);
    }
    for (const auto& [name, list] : values) {
        state.counters[name] = startBenchMedian(list);
    }
    state.counters["above_floor_MB"] = state.counters["peak_rss_MB"] - startBenchFloorMegabytes();
}

void BM_EntryStart(benchmark::State& state, StartBenchSite* site) {
    std::vector<double> times;
    std::vector<double> peaks;
    for (auto _ : state) {
        const StartBenchChild child =
            startBenchSpawn({"--entry-start", site->folder, site->backend->baseUrl(),
                             (kStartBenchScratch / "files").string()});
        if (!child.ok) {
            state.SkipWithError(child.error.c_str());
            return;
        }
        times.push_back(child.values.at("to_running_ms"));
        peaks.push_back(child.peakMegabytes);
        state.SetIterationTime(child.values.at("to_running_ms") / 1000.0);
    }
    state.counters["to_running_ms"] = startBenchMedian(times);
    state.counters["peak_rss_MB"] = startBenchMedian(peaks);
    state.counters["above_floor_MB"] = startBenchMedian(peaks) - startBenchFloorMegabytes();
}

void BM_EnginePhases(benchmark::State& state, StartBenchSite* site) {
    std::map<std::string, std::vector<double>> values;
    for (auto _ : state) {
        const StartBenchChild child =
            startBenchSpawn({"--engine-phases", site->folder, site->backend->baseUrl(),
                             (kStartBenchScratch / "files").string()});
        if (!child.ok) {
            state.SkipWithError(child.error.c_str());
            return;
        }
        double total = 0;
        for (const auto& [name, value] : child.values) {
            if (name != "to_running_ms" && name != "to_stored_ms" && name != "to_cycle_done_ms" &&
                name != "params_to_running_ms") {
                values[name].push_back(value);
                total += value;
            }
        }
        state.SetIterationTime(total / 1000.0);
    }
    for (const auto& [name, list] : values) {
        state.counters[name] = startBenchMedian(list);
    }
}

void BM_ReferenceArchiveIntoPlainSqlite(benchmark::State& state, StartBenchSite* site) {
    std::vector<double> peaks;
    std::vector<double> times;
    for (auto _ : state) {
        const StartBenchChild child =
            startBenchSpawn({"--reference", site->folder + "/" + kStartBenchArchiveName,
                             (kStartBenchScratch / "reference.sqlite3").string()});
        if (!child.ok) {
            state.SkipWithError(child.error.c_str());
            return;
        }
        times.push_back(child.values.at("total_ms"));
        peaks.push_back(child.peakMegabytes);
        state.SetIterationTime(child.values.at("total_ms") / 1000.0);
    }
    state.counters["total_ms"] = startBenchMedian(times);
    state.counters["peak_rss_MB"] = startBenchMedian(peaks);
    state.counters["above_floor_MB"] = startBenchMedian(peaks) - startBenchFloorMegabytes();
}

bool startBenchServe(StartBenchSite& site, std::string& error) {
    DevelopmentBackend::Options served;
    served.contentFolder = site.folder + "/content";
    served.clientId = kStartBenchClient;
    served.clientSecret = kStartBenchSecret;
    site.backend = std::make_unique<DevelopmentBackend>(served);
    return site.backend->start(error);
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--floor") {
        return startBenchEnd(0);
    }
    if (mode == "--engine-start" && (argc == 5 || (argc == 6 && std::string(argv[5]) == "--stored"))) {
        auto engine = startBenchRunEngine(argv[2], argv[3], argv[4]);
        startBenchPrintPeak();
        if (!engine) {
            return 1;
        }
        if (argc == 6) { // left out under a heap profiler, whose peak it would raise
            startBenchPrintStored(*engine);
        }
        engine->stop();
        return 0;
    }
    if (mode == "--entry-start" && argc == 5) {
        const bool running = startBenchRunEntry(argv[2], argv[3], argv[4]);
        startBenchPrintPeak();
        Zelvor::shared()->stop();
        return running ? 0 : 1;
    }
    if (mode == "--engine-phases" && argc == 5) {
        return startBenchEnd(startBenchPhases(argv[2], argv[3], argv[4]));
    }
    if (mode == "--write-ten-times" && argc == 3) { // for a heap profile of one start
        return startBenchWriteTenTimesSite(argv[2]) ? 0 : 1;
    }
    if (mode == "--reference" && argc == 4) {
        return startBenchEnd(startBenchReference(argv[2], argv[3]));
    }

    __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
    fs::create_directories(kStartBenchScratch);
    auto& sites = startBenchSites();
    sites.push_back({"mall", kStartBenchMall, kStartBenchMallRuns, nullptr});
    const fs::path tenTimes = kStartBenchScratch / "ten-times-site";
    if (!startBenchWriteTenTimesSite(tenTimes)) {
        std::fprintf(stderr, "cannot write the generated site\n");
        return 1;
    }
    sites.push_back({"ten_times", tenTimes.string(), kStartBenchTenTimesRuns, nullptr});
    for (auto& site : sites) {
        std::string error;
        if (!startBenchServe(site, error)) {
            std::fprintf(stderr, "cannot start the development backend: %s\n", error.c_str());
            return 1;
        }
    }

    benchmark::RegisterBenchmark("BM_FloorProcess", BM_FloorProcess)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kStartBenchMallRuns);
    for (auto& site : sites) {
        benchmark::RegisterBenchmark(("BM_EngineStart/" + site.name).c_str(), BM_EngineStart, &site)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(site.runs);
        benchmark::RegisterBenchmark(("BM_EntryStart/" + site.name).c_str(), BM_EntryStart, &site)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(site.runs);
        benchmark::RegisterBenchmark(("BM_EnginePhases/" + site.name).c_str(), BM_EnginePhases, &site)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(site.runs);
        benchmark::RegisterBenchmark(("BM_ReferenceArchiveIntoPlainSqlite/" + site.name).c_str(),
                                     BM_ReferenceArchiveIntoPlainSqlite, &site)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(site.runs);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& site : sites) {
        site.backend.reset();
    }
    fs::remove_all(kStartBenchScratch);
    return 0;
}
