#include "examples/sample/SampleRun.h"

#include "api/ZLVDataManagerDelegate.h"
#include "api/ZLVDataTypes.h"
#include "api/ZLVParams.h"
#include "api/ZLVPositioningTypes.h"
#include "api/Zelvor.h"
#include "api/ZelvorState.h"
#include "api/managers/ZLVDataManager.h"
#include "api/managers/ZLVGeofenceManager.h"
#include "api/managers/ZLVGraphManager.h"
#include "api/managers/ZLVObstacleManager.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathDirection.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiGroup.h"
#include "api/model/ZLVSite.h"
#include "examples/sample/SampleRouteWalk.h"
#include "tools/dev-backend/DevelopmentBackend.h"
#include "tools/walk-simulator/ProgramClock.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#ifndef ZELVOR_SOURCE_DIR
#error "ZELVOR_SOURCE_DIR names the repository, whose resources/sample-site the sample serves"
#endif

namespace {

// The sample mall of resources/sample-site.
constexpr int32_t kSampleMallSite = 1;

// A client secret for this run only: 32 random bytes as hex.
std::string sampleRunSecret() {
    std::random_device device;
    std::string secret;
    for (int i = 0; i < 32; ++i) {
        secret += ZLVModelText::format("%02x", static_cast<unsigned>(device() & 0xff));
    }
    return secret;
}

// "Running" of "Zelvor Running": the line keeps the state's own name.
std::string sampleStateName(ZelvorState state) {
    const std::string text = ZLVZelvorStateToString(state);
    const std::string prefix = "Zelvor ";
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

// A state the library stays in until it is started again.
bool sampleStateIsFinal(ZelvorState state) {
    return state == ZelvorStateOff || state == ZelvorStateFailedRegistration ||
           state == ZelvorStateNoInternet;
}

std::string sampleSiteName(const std::shared_ptr<ZLVSite>& site) {
    if (!site || site->internalIdentifier() == ZLV::kUnset) {
        return "global content";
    }
    const std::string title = site->title();
    return "site " + std::to_string(site->internalIdentifier()) + (title.empty() ? "" : " (" + title + ")");
}

// The content type's words in the lines, by the public type's name.
std::string sampleDataTypeWords(int32_t dataType) {
    static const std::map<std::string_view, std::string> words = {{"poi", "points of interest"},
                                                                  {"beacon", "beacons"},
                                                                  {"obstacle", "obstacles"},
                                                                  {"configuration", "configuration"},
                                                                  {"zone", "zones"},
                                                                  {"graph", "graph"},
                                                                  {"versions", "versions"},
                                                                  {"geofence", "geofences"},
                                                                  {"codec", "codecs"},
                                                                  {"sites", "sites"},
                                                                  {"featureType", "feature types"}};
    const auto name = ZLVDataTypes::dataTypeToString(dataType);
    if (!name) {
        return "other";
    }
    const auto found = words.find(*name);
    return found == words.end() ? std::string(*name) : found->second;
}

// The state callback's side: prints each state (while a run listens) and lets the run wait for one.
// Outlives the run: the library keeps the callback, so the run detaches its output before it returns.
class SampleStateWatch {
public:
    explicit SampleStateWatch(SampleOutput* output) : _output(output) {}

    void changed(ZelvorState state) {
        std::lock_guard lock(_mutex);
        if (_output) {
            _output->line(SampleLineKind::State, "Zelvor sample: state " + sampleStateName(state));
        }
        _last = state;
        _final = sampleStateIsFinal(state);
        _changed.notify_all();
    }
    // Whether the last state is one the library stays in; without a lock, so that a wait's own stop
    // test may ask.
    bool isFinal() const { return _final.load(); }
    // Waits until `done` holds for the last state, or `shouldStop` says so (looked at every 100 ms).
    template <typename Done, typename ShouldStop>
    std::optional<ZelvorState> waitFor(const Done& done, const ShouldStop& shouldStop) {
        std::unique_lock lock(_mutex);
        while (!(_last && done(*_last)) && !shouldStop()) {
            _changed.wait_for(lock, std::chrono::milliseconds(100));
        }
        return _last;
    }
    std::optional<ZelvorState> last() const {
        std::lock_guard lock(_mutex);
        return _last;
    }
    void detach() {
        std::lock_guard lock(_mutex);
        _output = nullptr;
    }

private:
    mutable std::mutex _mutex; // guards the fields below
    std::condition_variable _changed;
    SampleOutput* _output;
    std::optional<ZelvorState> _last;
    std::atomic<bool> _final{false};
};

// Prints a line per content event (unless quiet) and tells the waiting thread when a site's online
// phase completes.
class SampleContentEvents final : public ZLVDataManagerDelegate {
public:
    SampleContentEvents(SampleOutput& output, bool quiet) : _output(output), _quiet(quiet) {}

    void onDataManagerStartDataManagementForSite(const std::shared_ptr<ZLVSite>& site, bool online) override {
        print(ZLVModelText::format("Zelvor sample: content %s: %s phase started",
                                   sampleSiteName(site).c_str(), online ? "online" : "offline"));
    }
    void onDataManagerEndProcessingDataForSite(const std::shared_ptr<ZLVSite>& site, int32_t dataType,
                                               bool online, bool isSuccessful,
                                               const std::vector<std::string>& errors) override {
        print(ZLVModelText::format("Zelvor sample: content %s: %s %s from %s%s%s",
                                   sampleSiteName(site).c_str(), sampleDataTypeWords(dataType).c_str(),
                                   isSuccessful ? "stored" : "FAILED", online ? "backend" : "archive",
                                   errors.empty() ? "" : ": ", errors.empty() ? "" : errors.front().c_str()));
    }
    void onDataManagerReadyForSite(const std::shared_ptr<ZLVSite>& site) override {
        print("Zelvor sample: content " + sampleSiteName(site) + ": ready");
    }
    void onDataManagerCompleteAllForSite(const std::shared_ptr<ZLVSite>& site, bool isSuccessful, bool online,
                                         const ZLVDataTypes::ErrorMap& errors) override {
        print(ZLVModelText::format("Zelvor sample: content %s: %s phase %s%s%s", sampleSiteName(site).c_str(),
                                   online ? "online" : "offline", isSuccessful ? "complete" : "FAILED",
                                   errors.empty() ? "" : ": ",
                                   errors.empty() ? "" : errors.begin()->second.c_str()));
        if (!online) {
            return;
        }
        std::lock_guard lock(_mutex);
        _completed.insert(site ? site->internalIdentifier() : ZLV::kUnset);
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
    void print(const std::string& text) {
        if (!_quiet) {
            _output.line(SampleLineKind::Content, text);
        }
    }

    SampleOutput& _output;
    const bool _quiet;
    std::mutex _mutex; // guards the fields below
    std::condition_variable _changed;
    std::set<int32_t> _completed;
};

// Loads the global content (with the list of sites), then every site's own; false when the run was
// stopped first or no site arrived.
template <typename ShouldStop>
bool sampleLoadContent(Zelvor& zelvor, SampleOutput& output, bool quiet, const ShouldStop& shouldStop) {
    const auto dataManager = zelvor.dataManager();
    const auto siteManager = zelvor.siteManager();
    if (!dataManager || !siteManager) {
        return false;
    }
    const auto events = std::make_shared<SampleContentEvents>(output, quiet);
    dataManager->addListener(events);
    bool loaded = false;
    dataManager->loadDataForSite(ZLV::kUnset, false);
    if (events->waitForOnline(ZLV::kUnset, shouldStop)) {
        const auto sites = siteManager->sites();
        for (const auto& site : sites) {
            dataManager->loadDataForSite(site->internalIdentifier(), false);
        }
        loaded = !sites.empty();
        for (const auto& site : sites) {
            loaded = loaded && events->waitForOnline(site->internalIdentifier(), shouldStop);
        }
    }
    dataManager->removeListener(events);
    return loaded;
}

size_t samplePoiCount(const std::shared_ptr<ZLVPoiContainer>& container) {
    return container ? container->pois().size() : 0;
}

// What the enciphered cache holds, read through the facades. No facade counts the routing graph's nodes
// and links: its column says whether the site's graph is there.
void samplePrintCache(Zelvor& zelvor, SampleOutput& output) {
    const auto siteManager = zelvor.siteManager();
    const auto poiManager = zelvor.poiManager();
    const auto obstacleManager = zelvor.obstacleManager();
    const auto graphManager = zelvor.graphManager();
    const auto geofenceManager = zelvor.geofenceManager();
    if (!siteManager || !poiManager || !obstacleManager || !graphManager || !geofenceManager) {
        return;
    }
    const auto cache = [&output](const std::string& text) { output.line(SampleLineKind::Cache, text); };
    cache("");
    cache("Zelvor sample: the enciphered cache holds");
    cache(ZLVModelText::format("  %-28s %8s %8s %8s %10s %10s %10s", "site", "levels", "POIs", "beacons",
                               "obstacles", "graph", "geofences"));
    for (const auto& site : siteManager->sites()) {
        const int32_t id = site->internalIdentifier();
        std::string levels;
        size_t levelCount = 0;
        for (const auto& building : site->buildings()) {
            for (const auto& level : building->levels()) {
                if (!levels.empty()) {
                    levels += ' ';
                }
                levels += level->shortTitle();
                ++levelCount;
            }
        }
        cache(ZLVModelText::format(
            "  %-28s %8zu %8zu %8zu %10zu %10s %10zu", sampleSiteName(site).c_str(), levelCount,
            samplePoiCount(poiManager->poisForSite(site)), siteManager->mappedBeaconsForSite(site).size(),
            obstacleManager->obstaclesForSite(id).size(), graphManager->hasContentForSite(id) ? "yes" : "no",
            geofenceManager->getLevelGeofences(id).size()));
        cache(ZLVModelText::format("  %-28s levels %s; graph: whether the routing graph is stored", "",
                                   levels.c_str()));
    }
    cache(ZLVModelText::format("  global geofences: %zu", geofenceManager->getGlobalGeofences().size()));
    cache("");
}

std::shared_ptr<ZLVSite> sampleMall(Zelvor& zelvor) {
    const auto siteManager = zelvor.siteManager();
    return siteManager ? siteManager->siteWithInternalIdentifier(kSampleMallSite) : nullptr;
}

// The level of `site` with `index`, none when it has no such level.
std::shared_ptr<ZLVLevel> sampleLevel(const std::shared_ptr<ZLVSite>& site, int32_t index) {
    for (const auto& building : site->buildings()) {
        for (const auto& level : building->levels()) {
            if (level->index() == index) {
                return level;
            }
        }
    }
    return nullptr;
}

int32_t sampleLevelIndex(const std::shared_ptr<ZLVLocationAware>& place) {
    const auto location = place ? place->location() : nullptr;
    const auto level = location ? location->level() : nullptr;
    return level ? level->index() : ZLV::kUnset;
}

// Lists the sample mall's places that match `query`: groups in ranking order, the places of one group
// nearest first, by walking distance from the centre of the mall's places on level 1.
int sampleSearch(Zelvor& zelvor, const std::string& query, SampleOutput& output) {
    const auto site = sampleMall(zelvor);
    const auto poiManager = zelvor.poiManager();
    const auto pathManager = zelvor.pathManager();
    const auto all = site && poiManager ? poiManager->poisForSite(site) : nullptr;
    if (!all || all->pois().empty() || !pathManager) {
        output.line(SampleLineKind::Note, "zelvor_sample: the sample mall's places are not stored");
        return 1;
    }
    ZLVCoordinate centre{0.0, 0.0};
    const double count = static_cast<double>(all->pois().size());
    for (const auto& poi : all->pois()) {
        const ZLVCoordinate coordinate = poi->location()->coordinate();
        centre.latitude += coordinate.latitude / count;
        centre.longitude += coordinate.longitude / count;
    }
    const auto from = ZLVLocation::initWithCoordinate(centre, sampleLevel(site, 1));
    const auto result = poiManager->searchPoisInSite(site, query);
    const auto groups = result ? result->groups() : ZLVPoiContainer::GroupList{};
    output.line(SampleLineKind::Answer,
                ZLVModelText::format("%s for \"%s\" in the sample mall%s",
                                     sampleCounted(groups.size(), "kind of place", "kinds of place").c_str(),
                                     query.c_str(), groups.empty() ? "." : ":"));
    for (const auto& group : groups) {
        std::vector<std::pair<float, std::shared_ptr<ZLVPoi>>> places;
        for (const auto& poi : group->poiList()) {
            places.emplace_back(pathManager->approximateDistanceFrom(from, poi->location()), poi);
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const auto& first, const auto& second) { return first.first < second.first; });
        for (const auto& [metres, poi] : places) {
            output.line(SampleLineKind::Answer,
                        ZLVModelText::format("  %-32s %-10s level %2d  %6.0f m", poi->title().c_str(),
                                             poi->typeCode().c_str(), sampleLevelIndex(poi),
                                             static_cast<double>(metres)));
        }
    }
    return 0;
}

// Whether two titles are the same but for the case of their letters (ASCII letters: the other bytes of
// a UTF-8 title compare as they are).
bool sampleSameTitle(const std::string& first, const std::string& second) {
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The sample mall's first place titled `title`, the case of its letters aside, as a search ignores it:
// the one titled exactly so when there is one. None when there is none.
std::shared_ptr<ZLVPoi> samplePlace(Zelvor& zelvor, const std::string& title) {
    const auto site = sampleMall(zelvor);
    const auto poiManager = zelvor.poiManager();
    const auto all = site && poiManager ? poiManager->poisForSite(site) : nullptr;
    std::shared_ptr<ZLVPoi> found;
    if (all) {
        for (const auto& poi : all->pois()) {
            if (poi->title() == title) {
                return poi;
            }
            if (!found && sampleSameTitle(poi->title(), title)) {
                found = poi;
            }
        }
    }
    return found;
}

// Prints the route between two places of the sample mall, named by their titles, as directions.
int sampleRoute(Zelvor& zelvor, const std::string& from, const std::string& to, SampleOutput& output) {
    const auto source = samplePlace(zelvor, from);
    const auto destination = samplePlace(zelvor, to);
    if (!source || !destination) {
        output.line(SampleLineKind::Note,
                    "zelvor_sample: no place named \"" + (!source ? from : to) + "\" in the sample mall");
        return 1;
    }
    const auto pathManager = zelvor.pathManager();
    const auto path = pathManager ? pathManager->calculatePathFromLocation(source, {destination}) : nullptr;
    if (!path) {
        output.line(SampleLineKind::Note, "zelvor_sample: no route from \"" + from + "\" to \"" + to + "\"");
        return 1;
    }
    output.line(SampleLineKind::Answer,
                ZLVModelText::format("From %s (level %d) to %s (level %d): %.0f m, about %.0f min",
                                     source->title().c_str(), sampleLevelIndex(source),
                                     destination->title().c_str(), sampleLevelIndex(destination),
                                     static_cast<double>(path->walkingDistance()),
                                     static_cast<double>(path->travelTime()) / 60.0));
    int step = 0;
    for (const auto& direction : path->directions()) {
        output.line(SampleLineKind::Answer, ZLVModelText::format("  %2d. after %4.0f m (%3.0f s): %s", ++step,
                                                                 static_cast<double>(direction->distance()),
                                                                 static_cast<double>(direction->duration()),
                                                                 direction->message().c_str()));
    }
    return 0;
}

std::string sampleResources(const SampleOptions& options) {
    return options.resources.empty() ? std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site"
                                     : options.resources;
}

// The route walk between the two places the options name.
bool sampleWalk(Zelvor& zelvor, walk_simulator::ProgramClock& clock, const SampleOptions& options,
                const std::function<bool()>& shouldStop, SampleOutput& output) {
    const auto from = samplePlace(zelvor, options.walkFrom);
    const auto to = samplePlace(zelvor, options.walkTo);
    if (!from || !to) {
        output.line(SampleLineKind::Note, "zelvor_sample: no place named \"" +
                                              (!from ? options.walkFrom : options.walkTo) +
                                              "\" in the sample mall");
        return false;
    }
    return sampleRouteWalk(zelvor, clock, options, from, to, sampleResources(options) + "/content",
                           shouldStop, output);
}

// Starts the development backend on the sample site's content: on the fixed port, else on any free one.
std::unique_ptr<DevelopmentBackend> sampleStartBackend(const SampleOptions& options,
                                                       const std::string& secret, SampleOutput& output,
                                                       bool quiet) {
    DevelopmentBackend::Options served;
    served.contentFolder = sampleResources(options) + "/content";
    served.clientId = options.client;
    served.clientSecret = secret;
    served.port = options.backendPort;
    auto backend = std::make_unique<DevelopmentBackend>(served);
    std::string error;
    bool started = backend->start(error);
    if (!started && options.backendPort != 0) {
        // Another program holds the port: any free one serves, and this run's cache is its own.
        served.port = 0;
        backend = std::make_unique<DevelopmentBackend>(served);
        started = backend->start(error);
        if (started && !quiet) {
            output.line(SampleLineKind::Backend,
                        ZLVModelText::format(
                            "Zelvor sample: port %d is taken, so this run does not reuse the cache of "
                            "earlier runs",
                            options.backendPort));
        }
    }
    if (!started) {
        output.line(SampleLineKind::Backend,
                    "zelvor_sample: the development backend did not start: " + error);
        return nullptr;
    }
    if (!quiet) {
        output.line(SampleLineKind::Backend, "Zelvor sample: development backend at " + backend->baseUrl() +
                                                 " serving " + served.contentFolder);
    }
    return backend;
}

} // namespace

int runSample(const SampleOptions& options, SampleOutput& output) {
    // --search and --route print only their answer.
    const bool quiet = options.search.has_value() || options.routeFrom.has_value();
    const bool ownBackend = options.baseUrl.has_value() && !quiet;

    // An answer comes from the content of this checkout alone: the library keeps its files for it in a
    // folder of its own, removed afterwards.
    const std::string files = quiet ? (std::filesystem::path(options.files).parent_path() /
                                       ("zelvor-sample-answer-" + std::to_string(::getpid())))
                                          .string()
                                    : options.files;
    auto params = std::make_shared<ZLVParams>();
    params->setLoggerLevel(options.logLevel);
    params->setEnvironment(options.environment);
    params->setInternalFilesPath(files);
    params->setClientIdentifier(options.client);
    params->setPreferredLanguage(options.language);
    params->setProxyUrl(options.proxy);
    std::unique_ptr<DevelopmentBackend> backend;
    if (ownBackend) {
        params->setBaseUrl(options.baseUrl);
        params->setResourcesFolder(options.resources);
        // The credential never comes from the command line, which other users of the machine can see.
        if (const char* secret = std::getenv("ZELVOR_CLIENT_SECRET")) {
            params->setClientSecret(secret);
        }
    } else {
        const std::string secret = sampleRunSecret();
        backend = sampleStartBackend(options, secret, output, quiet);
        if (!backend) {
            return 1;
        }
        params->setBaseUrl(backend->baseUrl());
        params->setResourcesFolder(sampleResources(options));
        params->setClientSecret(secret);
    }

    // The program's clock and main loop are in place before the library starts, so that every timer of
    // the library runs on that clock. The walk and the answers play on the virtual clock unless the walk
    // is asked for in real time; a run with options (a backend of one's own) keeps the real one.
    walk_simulator::ProgramClock clock((options.walk && !options.realTime) || quiet
                                           ? walk_simulator::ProgramClock::Pace::Virtual
                                           : walk_simulator::ProgramClock::Pace::Real);

    const auto started = std::chrono::steady_clock::now();
    const auto watch = std::make_shared<SampleStateWatch>(quiet ? nullptr : &output);
    const auto zelvor = Zelvor::shared();
    zelvor->startWithParams(params, [watch](ZelvorState state) { watch->changed(state); });

    const auto timeIsUp = [&] {
        return options.seconds &&
               std::chrono::steady_clock::now() - started >= std::chrono::seconds(*options.seconds);
    };
    const auto shouldStop = [&] {
        return (options.interrupted && options.interrupted()) || timeIsUp() || watch->isFinal();
    };
    const auto running = watch->waitFor([](ZelvorState state) { return state == ZelvorStateRunning; },
                                        shouldStop) == ZelvorStateRunning;
    // With --seconds 0 nothing is waited for: the start alone has opened the files.
    const bool loaded = running && sampleLoadContent(*zelvor, output, quiet, shouldStop);
    int status = 0;
    if (quiet) {
        status = !loaded          ? 1
                 : options.search ? sampleSearch(*zelvor, *options.search, output)
                                  : sampleRoute(*zelvor, *options.routeFrom, *options.routeTo, output);
    } else {
        if (loaded) {
            samplePrintCache(*zelvor, output);
        }
        if (options.walk) {
            status = loaded && sampleWalk(*zelvor, clock, options, shouldStop, output) ? 0 : 1;
        } else {
            watch->waitFor([](ZelvorState) { return false; }, shouldStop);
        }
    }
    if (options.interrupted && options.interrupted()) {
        output.line(SampleLineKind::Note, "Zelvor sample: stopping on signal");
    } else if (!options.walk && !quiet && timeIsUp() && !loaded) {
        output.line(SampleLineKind::Note, ZLVModelText::format("Zelvor sample: stopping after %lld s",
                                                               static_cast<long long>(*options.seconds)));
    }
    zelvor->stop();
    watch->detach();
    const auto last = watch->last();
    if (!quiet) {
        output.line(SampleLineKind::State,
                    "Zelvor sample: finished in state " + sampleStateName(last.value_or(ZelvorStateOff)));
    }
    if (quiet) {
        std::error_code ignored;
        std::filesystem::remove_all(files, ignored);
    }
    return status;
}
