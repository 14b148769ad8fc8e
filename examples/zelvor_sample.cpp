// The sample program: starts the engine with parameters from the command line, prints every state
// change and stops cleanly on Ctrl-C (SIGINT) or SIGTERM, or after --seconds.
//
//   zelvor_sample [--files DIR] [--resources DIR] [--base-url URL] [--client ID] [--qualifier TEXT]
//                 [--environment dev|qa|pre|prod] [--device-id ID] [--language CODE] [--proxy URL]
//                 [--log-level verbose|info|warning|error] [--seconds N]
//   zelvor_sample --search QUERY [--resources DIR]
//
// With --search the sample does not log in: it loads the sample mall's points of interest from the
// content folder of the resources (by default the repository's resources/sample-site) into a throwaway
// cache, searches them as the engine does and lists the matches with their levels and walking
// distances from the mall's centre on level 1.
//
// The login credential of the environment is read from the environment variable ZELVOR_CLIENT_SECRET,
// never from the command line (which other users of the machine can see). Without arguments the
// sample uses its bundled defaults and stops after 10 seconds.
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/json/__ZLVJsonToPoiConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/routing/__ZLVPathManager.h"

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
#include <sstream>
#include <string>
#include <sys/utsname.h>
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
        "The login credential is read from the environment variable ZELVOR_CLIENT_SECRET.\n"
        "Without arguments: bundled defaults, stopping after 10 seconds. Ctrl-C stops at any time.\n");
}

// The bundled defaults: a private folder under the system's temporary folder and the sample client.
Options defaults() {
    Options options;
    options.params.internalFilesPath = (std::filesystem::temp_directory_path() / "zelvor-sample").string();
    options.params.baseUrl = "https://backend.zelvor.example";
    options.params.clientIdentifier = "zelvor-sample";
    options.params.environment = __ZLVEnvironment::Production;
    struct utsname system {};
    if (uname(&system) == 0) {
        options.params.platformName = system.sysname;
        options.params.platformVersion = system.release;
        options.params.deviceModel = system.machine;
    }
    return options;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options = defaults();
    if (argc == 1) {
        options.runFor = std::chrono::seconds(10);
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

} // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = parse(argc, argv);
    if (!options) {
        printUsage();
        return 2;
    }
    __ZLVLogger::setMinimumLevel(options->logLevel);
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
    if (const char* secret = std::getenv("ZELVOR_CLIENT_SECRET")) {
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
    {
        std::unique_lock lock(mutex);
        // The signal handler can only raise a flag, so the wait looks at it every 100 ms.
        while (!gSignalled && std::chrono::steady_clock::now() < deadline &&
               !(startFinished && lastState && isFinal(*lastState))) {
            changed.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
    if (gSignalled) {
        std::printf("Zelvor sample: stopping on signal\n");
    } else if (std::chrono::steady_clock::now() >= deadline) {
        std::printf("Zelvor sample: stopping after %lld s\n",
                    static_cast<long long>(options->runFor->count()));
    }
    engine.stop();
    std::lock_guard lock(mutex);
    std::printf("Zelvor sample: finished in state %s\n",
                lastState ? ZLV::stateToString(*lastState) : ZLV::stateToString(__ZelvorState::Off));
    return 0;
}
