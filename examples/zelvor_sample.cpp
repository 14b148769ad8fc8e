// The sample program: starts the engine with parameters from the command line, prints every state
// change and every content event, and once the engine runs and the content is stored prints what the
// enciphered cache holds; it stops cleanly on Ctrl-C (SIGINT) or SIGTERM, or after --seconds.
//
// Without arguments it then walks the sample mall: stand-ins for the platform's Bluetooth ranging and
// motion services replay a simulated walk along one level's corridors in real time (tools/walk-simulator),
// the engine turns the readings into positions, and each second's first position is printed with its
// distance from where the walker truly was.
//
// Without --base-url the sample starts the development backend in-process on 127.0.0.1, serving the
// bundled sample mall (resources/sample-site) with a client secret made for this run, so the whole
// start needs no network beyond loopback.
//
//   zelvor_sample [--files DIR] [--resources DIR] [--base-url URL] [--client ID] [--qualifier TEXT]
//                 [--environment dev|qa|pre|prod] [--device-id ID] [--language CODE] [--proxy URL]
//                 [--log-level verbose|info|warning|error] [--seconds N]
//   zelvor_sample --search QUERY [--resources DIR]
//   zelvor_sample --route FROM --to TO [--resources DIR]
//
// With --search the sample does not log in: it loads the sample mall's points of interest from the
// content folder of the resources (by default the repository's resources/sample-site) into a throwaway
// cache, searches them as the engine does and lists the matches with their levels and walking
// distances from the mall's centre on level 1.
//
// With --route the sample does not log in either: it reads the sample mall's site, routing graph,
// obstacles and points of interest and prints the route between the two named places as turn-by-turn
// directions with distances and walking times.
//
// With --base-url the login credential of the environment is read from the environment variable
// ZELVOR_CLIENT_SECRET, never from the command line (which other users of the machine can see).
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/__ZLVDataType.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToPoiConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__Zelvor.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathManager.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVNativeAppState.h"
#include "platform/device/ZLVDevice.h"
#include "tools/dev-backend/DevelopmentBackend.h"
#include "tools/walk-simulator/WalkReplay.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Options {
    __ZelvorParams params;
    // Stop after this long; none: run until a signal.
    std::optional<std::chrono::seconds> runFor;
    int logLevel = __ZLVLogger::kInfo;
    bool logLevelGiven = false;
    // Search the sample mall for this text instead of starting the engine.
    std::optional<std::string> search;
    std::optional<std::string> routeFrom;
    std::optional<std::string> routeTo;
    // Stop once the content is stored and summarised and the walk shown (the run without arguments).
    bool runsUntilContent = false;
};

volatile std::sig_atomic_t gSignalled = 0;

void onSignal(int) {
    gSignalled = 1;
}

void printUsage() {
    std::printf(
        "usage: zelvor_sample [--files DIR] [--resources DIR] [--base-url URL] [--client ID]\n"
        "                     [--qualifier TEXT] [--environment dev|qa|pre|prod] [--device-id ID]\n"
        "                     [--language CODE] [--proxy URL] [--log-level verbose|info|warning|error]\n"
        "                     [--seconds N]\n"
        "       zelvor_sample --search QUERY [--resources DIR]\n"
        "       zelvor_sample --route FROM --to TO [--resources DIR]\n"
        "The login credential is read from the environment variable ZELVOR_CLIENT_SECRET.\n"
        "Without --base-url the development backend serves the sample mall in-process. Without arguments\n"
        "the sample stops once the content is stored and a simulated walk of the mall has been shown (or\n"
        "after 60 s). Ctrl-C stops at any time.\n");
}

// The bundled defaults: a private folder under the system's temporary folder and the sample client.
Options defaults() {
    Options options;
    options.params.internalFilesPath = (std::filesystem::temp_directory_path() / "zelvor-sample").string();
    // No backend address: the development backend is started in-process (see main).
    options.params.clientIdentifier = "zelvor-sample";
    options.params.environment = __ZLVEnvironment::Production;
    const ZLVDevice device;
    options.params.platformName = device.systemName();
    options.params.platformVersion = device.systemVersion();
    options.params.manufacturer = device.manufacturer();
    options.params.deviceModel = device.machine();
    return options;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options = defaults();
    if (argc == 1) {
        options.runFor = std::chrono::seconds(60);
        options.runsUntilContent = true;
        // Content events and the summary are the output; the engine's own log only for warnings.
        options.logLevel = __ZLVLogger::kWarning;
        return options;
    }
    const std::map<std::string, __ZLVEnvironment> environments = {{"dev", __ZLVEnvironment::Development},
                                                                  {"qa", __ZLVEnvironment::QA},
                                                                  {"pre", __ZLVEnvironment::PreProduction},
                                                                  {"prod", __ZLVEnvironment::Production}};
    const std::map<std::string, int> levels = {{"verbose", __ZLVLogger::kVerbose},
                                               {"info", __ZLVLogger::kInfo},
                                               {"warning", __ZLVLogger::kWarning},
                                               {"error", __ZLVLogger::kError}};
    __ZelvorParams& params = options.params;
    const std::map<std::string, std::string*> texts = {
        {"--files", &params.internalFilesPath},    {"--resources", &params.resourcesFolder},
        {"--base-url", &params.baseUrl},           {"--client", &params.clientIdentifier},
        {"--qualifier", &params.clientQualifier},  {"--device-id", &params.deviceIdentifier},
        {"--language", &params.preferredLanguage}, {"--proxy", &params.proxyUrl}};
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        if (option == "--help" || option == "-h") {
            printUsage();
            std::exit(0);
        }
        if (index + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", option.c_str());
            return std::nullopt;
        }
        const std::string value = argv[++index];
        if (const auto text = texts.find(option); text != texts.end()) {
            *text->second = value;
        } else if (option == "--search") {
            options.search = value;
        } else if (option == "--route") {
            options.routeFrom = value;
        } else if (option == "--to") {
            options.routeTo = value;
        } else if (option == "--environment" && environments.count(value)) {
            params.environment = environments.at(value);
        } else if (option == "--log-level" && levels.count(value)) {
            options.logLevel = levels.at(value);
            options.logLevelGiven = true;
        } else if (option == "--seconds" && value.find_first_not_of("0123456789") == std::string::npos &&
                   !value.empty() && value.size() < 9) {
            options.runFor = std::chrono::seconds(std::stol(value));
        } else {
            std::fprintf(stderr, "unknown option or value: %s %s\n", option.c_str(), value.c_str());
            return std::nullopt;
        }
    }
    return options;
}

// A state the engine stays in until it is started again.
bool isFinal(__ZelvorState state) {
    return state == __ZelvorState::Off || state == __ZelvorState::FailedRegistration ||
           state == __ZelvorState::NoInternet;
}

// The mall of resources/sample-site: site 1, building 10.
constexpr int32_t kSampleMallSite = 1;
constexpr int32_t kSampleMallBuilding = 10;

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Lists the sample mall's points of interest that match `query`, best first.
int searchSampleMall(const std::string& query, const std::string& resources) {
    const std::string path = resources + "/content/" + std::to_string(kSampleMallSite) + "/pois.json";
    const JsonDocument document(readFile(path));
    __ZLVJsonToPoiConverter converter;
    if (!document.ok() || !converter.parseGlobalData(document.root())) {
        std::fprintf(stderr, "cannot read the points of interest of %s\n", path.c_str());
        return 1;
    }
    const std::vector<std::shared_ptr<__ZLVPoi>> pois = converter.getPois()[kSampleMallSite];
    if (pois.empty()) {
        std::fprintf(stderr, "no points of interest in %s\n", path.c_str());
        return 1;
    }

    // A throwaway cache database under its own random key, as the engine keeps its content.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelvor-sample-search";
    std::filesystem::create_directories(folder);
    std::random_device random;
    std::string key(32, '\0');
    for (char& byte : key) {
        byte = static_cast<char>(random());
    }
    const auto storage = std::make_shared<__ZLVDataStorage>();
    storage->init((folder / "zelvor-data-storage-search.sqlite3").string(), key);
    storage->setPois(kSampleMallSite, pois);

    // Walking distances from the centre of the mall's points of interest, on level 1.
    double lat = 0.0;
    double lon = 0.0;
    for (const auto& poi : pois) {
        lat += poi->getLocation().getLat() / static_cast<double>(pois.size());
        lon += poi->getLocation().getLon() / static_cast<double>(pois.size());
    }
    const __ZLVLocation centre(__ZLVGeoPoint(lat, lon), 1, kSampleMallSite, kSampleMallBuilding);
    const auto pathManager = std::make_shared<__ZLVPathManager>(nullptr, nullptr, nullptr, nullptr,
                                                                std::weak_ptr<__ZLVPositionManager>());
    const auto poiManager = std::make_shared<__ZLVPoiManager>(
        storage, std::weak_ptr<__ZLVDataManager>(), std::weak_ptr<__ZLVUserManager>(), nullptr, nullptr,
        std::weak_ptr<__ZLVPositionManager>(), pathManager);
    const auto site = std::make_shared<__ZLVSite>(kSampleMallSite, "", "Sample mall");
    const auto result = poiManager->searchPois(site, query, {}, false);

    // Groups in ranking order; the places of one group nearest first.
    const auto groups = result->getPoiGroupList();
    std::printf("%zu kind%s of place for \"%s\" in the sample mall:\n", groups.size(),
                groups.size() == 1 ? "" : "s", query.c_str());
    for (const auto& group : groups) {
        std::vector<std::pair<double, std::shared_ptr<__ZLVPoi>>> places;
        for (const auto& poi : group->getPois()) {
            places.emplace_back(pathManager->getApproximateDistance(centre, poi->getLocation()), poi);
        }
        std::sort(places.begin(), places.end(),
                  [](const auto& first, const auto& second) { return first.first < second.first; });
        for (const auto& [metres, poi] : places) {
            std::printf("  %-32s %-10s level %2d  %6.0f m\n", poi->getTitle(true).c_str(),
                        poi->getTypeCode().c_str(), poi->getLocation().getLevelIndex(), metres);
        }
    }
    storage->closeDB();
    std::filesystem::remove_all(folder);
    return 0;
}

// The sample mall's one site, for the route's level and building names.
class SampleMallSites : public __ZLVSiteBuildingManager {
public:
    explicit SampleMallSites(std::shared_ptr<__ZLVSite> site)
        : __ZLVSiteBuildingManager(nullptr, {}), _site(std::move(site)) {}
    std::shared_ptr<__ZLVSite> getSite(int32_t siteIdentifier) const override {
        return siteIdentifier == _site->getInternalIdentifier() ? _site : nullptr;
    }
    std::shared_ptr<__ZLVBuilding> getBuilding(int32_t buildingIdentifier) const override {
        for (const auto& building : _site->getBuildings()) {
            if (building && building->getInternalIdentifier() == buildingIdentifier) {
                return building;
            }
        }
        return nullptr;
    }

private:
    std::shared_ptr<__ZLVSite> _site;
};

// Prints the route between two places of the sample mall, named by their titles, as directions.
int routeSampleMall(const std::string& from, const std::string& to, const std::string& resources) {
    const std::string content = resources + "/content/";
    const std::string siteFolder = content + std::to_string(kSampleMallSite) + "/";
    __ZLVJsonToSitesConverter sites;
    __ZLVJsonToGraphConverter graphs;
    __ZLVJsonToObstacleConverter obstacles;
    __ZLVJsonToPoiConverter pois;
    const JsonDocument poiDocument(readFile(siteFolder + "pois.json"));
    if (!sites.convertJson(readFile(content + "sites.json"), ZLV::kUnset) || sites.getSites().empty() ||
        !graphs.convertJson(readFile(siteFolder + "graphs.json"), kSampleMallSite) ||
        !obstacles.convertJson(readFile(siteFolder + "obstacles.json"), kSampleMallSite) ||
        !poiDocument.ok() || !pois.parseGlobalData(poiDocument.root())) {
        std::fprintf(stderr, "cannot read the sample mall's content in %s\n", content.c_str());
        return 1;
    }
    const std::shared_ptr<__ZLVSite> site = sites.getSites().front();
    site->calculateBoundingBox();
    const __ZLVGeoPoint centre = site->getCenter();

    std::shared_ptr<__ZLVPoi> source;
    std::shared_ptr<__ZLVPoi> destination;
    auto poisBySite = pois.getPois();
    for (const auto& poi : poisBySite[kSampleMallSite]) {
        if (!source && poi->getTitle(false) == from) {
            source = poi;
        }
        if (!destination && poi->getTitle(false) == to) {
            destination = poi;
        }
    }
    if (!source || !destination) {
        std::fprintf(stderr, "no place named \"%s\" in the sample mall\n", (!source ? from : to).c_str());
        return 1;
    }

    const auto siteBuildings = std::make_shared<SampleMallSites>(site);
    __ZLVPathfinderHelper::Configurations configurations;
    __ZLVPathfinderHelper::Obstacles byLevel;
    const auto obstaclesBySite = obstacles.getObstacles();
    if (const auto found = obstaclesBySite.find(kSampleMallSite); found != obstaclesBySite.end()) {
        for (const __ZLVObstacle& obstacle : found->second) {
            const __ZLVLocation location = obstacle.getLocation();
            byLevel[location.getBuildingId()][location.getLevelIndex()].push_back(obstacle);
        }
    }
    for (const auto& building : site->getBuildings()) {
        configurations[building->getInternalIdentifier()] = std::make_shared<__ZLVConfiguration>(false);
    }
    const auto siteGraphs = graphs.getSiteGraphs();
    const auto graph = siteGraphs.find(kSampleMallSite);
    __ZLVPathfinder pathfinder(graph != siteGraphs.end()
                                   ? __ZLVInternalGraphHelper::toInternalSiteGraph(graph->second, centre)
                                   : nullptr,
                               __ZLVPathfinderHelper::getObstaclePolygons(byLevel, centre, configurations),
                               configurations, __ZLVPathfindingMode::All, siteBuildings);
    const auto internal =
        pathfinder.findPath(__ZLVInternalPosition::fromLocation(source->getLocation(), centre),
                            __ZLVInternalPosition::fromLocation(destination->getLocation(), centre),
                            ZLV::kUnsetReal, __ZLVTime::now());
    if (!internal) {
        std::fprintf(stderr, "no route from \"%s\" to \"%s\"\n", from.c_str(), to.c_str());
        return 1;
    }
    const auto path = __ZLVInternalGraphHelper::toPath(internal, source, destination, centre, siteBuildings);
    std::printf("From %s (level %d) to %s (level %d): %.0f m, about %.0f min\n", from.c_str(),
                source->getLocation().getLevelIndex(), to.c_str(), destination->getLocation().getLevelIndex(),
                path->getWalkingDistance(), path->getTravelTime() / 60.0);
    int step = 0;
    for (const auto& direction : path->getDirections()) {
        std::printf("  %2d. after %4.0f m (%3.0f s): %s\n", ++step, direction.getDistance(),
                    direction.getDuration(), direction.getMessage().c_str());
    }
    return 0;
}

} // namespace

// The in-process backend's port. The engine names its cache database and offline data folder after the
// backend's address, so with a fixed port every run reuses what the runs before it stored.
constexpr int kSampleBackendPort = 8381;

// A client secret for this run only: 32 random bytes as hex.
std::string sampleRunSecret() {
    std::random_device device;
    std::string secret;
    for (int i = 0; i < 32; ++i) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned>(device() & 0xff));
        secret += byte;
    }
    return secret;
}

const char* sampleDataTypeName(__ZLVDataType type) {
    switch (type) {
    case __ZLVDataType::Poi:
        return "points of interest";
    case __ZLVDataType::Beacons:
        return "beacons";
    case __ZLVDataType::Obstacles:
        return "obstacles";
    case __ZLVDataType::Configuration:
        return "configuration";
    case __ZLVDataType::Graph:
        return "graph";
    case __ZLVDataType::Versions:
        return "versions";
    case __ZLVDataType::Geofence:
        return "geofences";
    case __ZLVDataType::Codec:
        return "codecs";
    case __ZLVDataType::Sites:
        return "sites";
    case __ZLVDataType::FeatureType:
        return "feature types";
    case __ZLVDataType::Zone:
        break;
    }
    return "other";
}

std::string sampleSiteName(const std::shared_ptr<__ZLVSite>& site) {
    if (!site || site->getInternalIdentifier() == ZLV::kUnset) {
        return "global content";
    }
    return "site " + std::to_string(site->getInternalIdentifier()) +
           (site->getTitle().empty() ? "" : " (" + site->getTitle() + ")");
}

// Prints a line per content event and tells the waiting thread when a site's online phase completes.
class SampleContentEvents : public __ZLVDataManagerListener {
public:
    void onDataManagerStartDataManagementForSite(std::shared_ptr<__ZLVSite> site, bool online) override {
        std::printf("Zelvor sample: content %s: %s phase started\n", sampleSiteName(site).c_str(),
                    online ? "online" : "offline");
    }
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType type,
                                               bool online, bool isSuccessful,
                                               const std::vector<std::string>& errors) override {
        std::printf("Zelvor sample: content %s: %s %s from %s%s%s\n", sampleSiteName(site).c_str(),
                    sampleDataTypeName(type), isSuccessful ? "stored" : "FAILED",
                    online ? "backend" : "archive", errors.empty() ? "" : ": ",
                    errors.empty() ? "" : errors.front().c_str());
    }
    void onDataManagerReadyForSite(std::shared_ptr<__ZLVSite> site) override {
        std::printf("Zelvor sample: content %s: ready\n", sampleSiteName(site).c_str());
    }
    void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite> site, bool isSuccessful, bool online,
                                         const std::vector<std::string>& errors) override {
        std::printf("Zelvor sample: content %s: %s phase %s%s%s\n", sampleSiteName(site).c_str(),
                    online ? "online" : "offline", isSuccessful ? "complete" : "FAILED",
                    errors.empty() ? "" : ": ", errors.empty() ? "" : errors.front().c_str());
        if (!online) {
            return;
        }
        std::lock_guard lock(_mutex);
        _completed.insert(site ? site->getInternalIdentifier() : ZLV::kUnset);
        _changed.notify_all();
    }

    // Waits until the online phase of `siteId` has completed, or `shouldStop` says so.
    template <typename ShouldStop> bool waitForOnline(int32_t siteId, const ShouldStop& shouldStop) {
        std::unique_lock lock(_mutex);
        while (!_completed.count(siteId)) {
            if (shouldStop()) {
                return false;
            }
            _changed.wait_for(lock, std::chrono::milliseconds(100));
        }
        return true;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::set<int32_t> _completed;
};

// Loads every site the global content names and prints what the enciphered cache then holds; false
// when the engine was stopped first or no site arrived.
template <typename ShouldStop> bool loadAndSummarise(__Zelvor& engine, const ShouldStop& shouldStop) {
    const auto dataManager = engine.getDataManager();
    const auto storage = engine.getDataStorage();
    const auto sitesManager = engine.getSiteBuildingManager();
    if (!dataManager || !storage || !sitesManager) {
        return false;
    }
    auto events = std::make_shared<SampleContentEvents>();
    const auto eventQueue = std::make_shared<__ZLVSerialDispatchQueue>("SampleContentEvents");
    dataManager->addListener(events, eventQueue);
    // The global content (with the list of sites) first, then every site's own content.
    dataManager->loadDataForSite(ZLV::kUnset, false);
    if (!events->waitForOnline(ZLV::kUnset, shouldStop)) {
        dataManager->removeListener(events);
        return false;
    }
    const auto sites = sitesManager->getSites();
    for (const auto& site : sites) {
        dataManager->loadDataForSite(site->getInternalIdentifier(), false);
    }
    for (const auto& site : sites) {
        if (!events->waitForOnline(site->getInternalIdentifier(), shouldStop)) {
            dataManager->removeListener(events);
            return false;
        }
    }
    eventQueue->dispatchSync([] {});
    dataManager->removeListener(events);

    std::printf("\nZelvor sample: the enciphered cache holds\n");
    std::printf("  %-28s %8s %8s %8s %10s %10s %10s\n", "site", "levels", "POIs", "beacons", "obstacles",
                "graph", "geofences");
    for (const auto& site : sites) {
        const int32_t id = site->getInternalIdentifier();
        std::string levels;
        size_t levelCount = 0;
        for (const auto& building : site->getBuildings()) {
            for (const auto& level : building->getLevels()) {
                if (!levels.empty()) {
                    levels += ' ';
                }
                levels += level->getShortTitle();
                ++levelCount;
            }
        }
        size_t nodes = 0;
        size_t links = 0;
        if (const auto graph = storage->getGraph(id)) {
            for (const auto& [fid, node] : graph->getNodes()) {
                ++nodes;
                links += node ? node->getNeighbors().size() : 0;
            }
        }
        const std::string graph = std::to_string(nodes) + "/" + std::to_string(links);
        std::printf("  %-28s %8zu %8zu %8zu %10zu %10s %10zu\n", sampleSiteName(site).c_str(), levelCount,
                    storage->getPois(id).size(),
                    storage->getMappedBeacons(id, ZLV::kUnset, ZLV::kUnset).size(),
                    storage->getObstacles(id).size(), graph.c_str(), storage->getGeofences(id).size());
        std::printf("  %-28s levels %s; graph is nodes/links\n", "", levels.c_str());
    }
    std::printf("  global geofences: %zu\n\n", storage->getGeofences(ZLV::kUnset).size());
    return !sites.empty();
}

// The walk shown without arguments: its seed, length (s) and level.
constexpr uint32_t kSampleWalkSeed = 29; // a walk that gets about 23 m away from where it starts
constexpr double kSampleWalkSeconds = 25.0;
constexpr int32_t kSampleWalkLevel = 1;

// Prints the first indoor position the engine publishes in each second of the walk, with its distance
// from the walker's true point at the position's time, and keeps those distances.
class SampleWalkPrinter : public __ZLVPositionManagerListener {
public:
    SampleWalkPrinter(walk_simulator::Walk walk, const __ZLVGeoPoint& reference)
        : _walk(std::move(walk)), _reference(reference) {}

    void begin(__ZLVTime::TimePoint start) {
        std::lock_guard lock(_mutex);
        _start = start;
        _begun = true;
    }

    void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) override {
        std::lock_guard lock(_mutex);
        if (!_begun || location.getType() != __ZLVCalculatedLocationType::Indoor ||
            location.getTimestamp() < _start) {
            return;
        }
        const double t = std::chrono::duration<double>(location.getTimestamp() - _start).count();
        const int second = static_cast<int>(t);
        if (second <= _lastSecond || t > _walk.seconds) {
            return;
        }
        _lastSecond = second;
        const __ZLVPoint estimate = __ZLVConversionHelper::toInternalCoordinates(
            __ZLVGeoPoint(location.getLat(), location.getLon()), _reference);
        const double error = estimate.distanceTo(_walk.positionAt(t));
        _errors.push_back(error);
        std::printf("  %4.1f s  level %d  %.6f, %.6f  accuracy %4.1f m  off by %4.1f m\n", t,
                    location.getLevelIndex(), location.getLat(), location.getLon(), location.getAccuracy(),
                    error);
        std::fflush(stdout);
    }

    std::vector<double> errors() const {
        std::lock_guard lock(_mutex);
        return _errors;
    }

private:
    const walk_simulator::Walk _walk;
    const __ZLVGeoPoint _reference;
    mutable std::mutex _mutex; // guards the fields below
    __ZLVTime::TimePoint _start{};
    bool _begun = false;
    int _lastSecond = -1;
    std::vector<double> _errors;
};

// Tells the engine the app is active and replays a walk of the mall from the content folder `folder`
// through stand-ins for the platform's ranging and motion services; prints the positions and how far
// they were off. False when the walk could not be made or the engine was stopped first.
template <typename ShouldStop>
bool walkSampleMall(__Zelvor& engine, const std::string& folder, const ShouldStop& shouldStop) {
    const auto locationSupplier = engine.getLocationDataSupplier();
    const auto sensorSupplier = engine.getSensorDataSupplier();
    const auto positionManager = engine.getPositionManager();
    const auto appStateManager = engine.getAppStateManager();
    if (!locationSupplier || !sensorSupplier || !positionManager || !appStateManager) {
        return false;
    }
    std::optional<walk_simulator::Mall> mall;
    try {
        mall.emplace(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zelvor_sample: cannot walk the sample mall: %s\n", error.what());
        return false;
    }
    const walk_simulator::Walk walk = mall->walk(kSampleWalkSeed, kSampleWalkSeconds, kSampleWalkLevel);
    const auto ranging = std::make_shared<walk_simulator::WalkBeaconRanging>(walk, locationSupplier);
    const auto motion = std::make_shared<walk_simulator::WalkMotion>(walk, sensorSupplier);
    locationSupplier->setNativeSupplier(ranging);
    sensorSupplier->setNativeSupplier(motion);
    appStateManager->onAppStateChanged(__ZLVNativeAppState::DidBecomeActive);

    const auto printer = std::make_shared<SampleWalkPrinter>(walk, mall->reference());
    const auto printerQueue = std::make_shared<__ZLVSerialDispatchQueue>("SampleWalkPrinter");
    positionManager->addListener(printer, printerQueue);
    std::printf("Zelvor sample: walking level %d for %.0f s (simulated beacon ranging at 1 Hz, motion at "
                "50 Hz, altimeter at 1 Hz, seed %u)\n",
                walk.level, walk.seconds, kSampleWalkSeed);
    std::fflush(stdout);
    // The engine's suppliers run already (the position manager listens to them since the engine
    // started), so the services are switched on here, as the platform does once they are available.
    const __ZLVTime::TimePoint walkStart = __ZLVTime::now();
    printer->begin(walkStart);
    ranging->start();
    motion->start();
    bool finished = false;
    while (!shouldStop()) {
        if (motion->replay().waitUntilFinished(std::chrono::milliseconds(100)) &&
            ranging->replay().waitUntilFinished(std::chrono::milliseconds(0))) {
            finished = true;
            break;
        }
    }
    ranging->stop();
    motion->stop();
    positionManager->getQueue()->dispatchSync([] {});
    printerQueue->dispatchSync([] {});
    positionManager->removeListener(printer);
    locationSupplier->setNativeSupplier({});
    sensorSupplier->setNativeSupplier(nullptr);

    const double walked =
        std::min(walk.seconds, std::chrono::duration<double>(__ZLVTime::now() - walkStart).count());
    const auto errors = printer->errors();
    const auto figures = walk_simulator::errorFigures(errors);
    std::printf("Zelvor sample: %zu positions in %.0f s%s; distance from the true point: mean %.1f m, "
                "median %.1f m\n\n",
                errors.size(), walked, finished ? "" : " (walk cut short)", figures.mean, figures.median);
    return finished;
}

int main(int argc, char** argv) {
    std::optional<Options> options = parse(argc, argv);
    if (!options) {
        printUsage();
        return 2;
    }
    __ZLVLogger::setMinimumLevel(options->logLevel);
    if (options->routeFrom || options->routeTo) {
        if (!options->routeFrom || !options->routeTo) {
            printUsage();
            return 2;
        }
        if (!options->logLevelGiven) {
            __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
        }
        const std::string resources = options->params.resourcesFolder.empty()
                                          ? std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site"
                                          : options->params.resourcesFolder;
        return routeSampleMall(*options->routeFrom, *options->routeTo, resources);
    }
    if (options->search) {
        // Only the sites' points of interest are loaded: the warning about the missing site objects is
        // noise unless a log level was asked for.
        if (!options->logLevelGiven) {
            __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
        }
        const std::string resources = options->params.resourcesFolder.empty()
                                          ? std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site"
                                          : options->params.resourcesFolder;
        return searchSampleMall(*options->search, resources);
    }
    // Without a backend address the development backend serves the sample mall on loopback, with a
    // client secret made for this run only.
    std::unique_ptr<DevelopmentBackend> backend;
    if (options->params.baseUrl.empty()) {
        if (options->params.resourcesFolder.empty()) {
            options->params.resourcesFolder = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
        }
        DevelopmentBackend::Options served;
        served.contentFolder = options->params.resourcesFolder + "/content";
        served.clientId = options->params.clientIdentifier;
        served.clientSecret = sampleRunSecret();
        served.port = kSampleBackendPort;
        backend = std::make_unique<DevelopmentBackend>(served);
        std::string error;
        if (!backend->start(error)) {
            // Another program holds the port: any free one serves, and this run's cache is its own.
            served.port = 0;
            backend = std::make_unique<DevelopmentBackend>(served);
            if (!backend->start(error)) {
                std::fprintf(stderr, "zelvor_sample: the development backend did not start: %s\n",
                             error.c_str());
                return 1;
            }
            std::printf(
                "Zelvor sample: port %d is taken, so this run does not reuse the cache of earlier runs\n",
                kSampleBackendPort);
        }
        options->params.baseUrl = backend->baseUrl();
        options->params.loginCredentials[options->params.environment] = served.clientSecret;
        std::printf("Zelvor sample: development backend at %s serving %s\n", backend->baseUrl().c_str(),
                    served.contentFolder.c_str());
    } else if (const char* secret = std::getenv("ZELVOR_CLIENT_SECRET")) {
        options->params.loginCredentials[options->params.environment] = secret;
    }

    // A second Ctrl-C ends the program at once.
    struct sigaction action {};
    action.sa_handler = &onSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<__ZelvorState> lastState;
    bool startFinished = false;

    __Zelvor engine(ZELVOR_VERSION);
    engine.setParams(options->params);
    engine.setOnStateChanged([&](__ZelvorState state) {
        std::printf("Zelvor sample: state %s\n", ZLV::stateToString(state));
        std::fflush(stdout);
        std::lock_guard lock(mutex);
        lastState = state;
        changed.notify_all();
    });
    engine.start();
    {
        std::lock_guard lock(mutex);
        startFinished = true;
    }

    const auto deadline =
        std::chrono::steady_clock::now() + options->runFor.value_or(std::chrono::hours(24 * 365));
    const auto shouldStop = [&] {
        return gSignalled || std::chrono::steady_clock::now() >= deadline ||
               (startFinished && lastState && isFinal(*lastState));
    };
    {
        std::unique_lock lock(mutex);
        // The signal handler can only raise a flag, so the wait looks at it every 100 ms.
        while (!shouldStop() && lastState != __ZelvorState::Running) {
            changed.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
    bool summarised = false;
    bool running = false;
    {
        std::lock_guard lock(mutex);
        running = lastState == __ZelvorState::Running;
    }
    if (running) {
        summarised = loadAndSummarise(engine, shouldStop);
    }
    if (summarised && options->runsUntilContent && !options->params.resourcesFolder.empty()) {
        walkSampleMall(engine, options->params.resourcesFolder + "/content", shouldStop);
    }
    if (!(summarised && options->runsUntilContent)) {
        std::unique_lock lock(mutex);
        while (!shouldStop()) {
            changed.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
    if (gSignalled) {
        std::printf("Zelvor sample: stopping on signal\n");
    } else if (std::chrono::steady_clock::now() >= deadline && !summarised) {
        std::printf("Zelvor sample: stopping after %lld s\n",
                    static_cast<long long>(options->runFor->count()));
    }
    engine.stop();
    std::lock_guard lock(mutex);
    std::printf("Zelvor sample: finished in state %s\n",
                lastState ? ZLV::stateToString(*lastState) : ZLV::stateToString(__ZelvorState::Off));
    return 0;
}
