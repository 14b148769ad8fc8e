/*
 * Configures and starts the library for a sample program, then loads its content, turning the
 * library's callbacks into waits that can be stopped. Two listeners do the turning, one for
 * library states and one for content events: each notes what arrived under its mutex and wakes the
 * waiting thread. The parameters come first because they carry the backend's address and secret;
 * the load comes last because it needs the library's managers. The state listener is shared with
 * the library's callback and may outlive the run, while the output it prints to may not.
 */
#include "examples/sample/SampleStart.h"

#include "api/ZLVDataManagerDelegate.h"
#include "api/ZLVDataTypes.h"
#include "api/ZLVParams.h"
#include "api/ZLVPositioningTypes.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVDataManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVSite.h"
#include "tools/dev-backend/DevelopmentBackend.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <utility>

#ifndef ZELVOR_SOURCE_DIR
#error "ZELVOR_SOURCE_DIR names the repository, whose resources/sample-site the sample serves"
#endif

std::string sampleSiteName(const std::shared_ptr<ZLVSite>& site) {
    if (!site || site->internalIdentifier() == ZLV::kUnset) {
        return "global content";
    }
    const std::string title = site->title();
    return "site " + std::to_string(site->internalIdentifier()) + (title.empty() ? "" : " (" + title + ")");
}

// The default folder is fixed when the program is built, so it is found only where that checkout
// still exists.
std::string sampleResources(const SampleOptions& options) {
    return options.resources.empty() ? std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site"
                                     : options.resources;
}

namespace {

// A client secret for this run only: 32 random bytes as hex.
std::string sampleRunSecret() {
    std::random_device device;
    std::string secret;
    for (int i = 0; i < 32; ++i) {
        // One byte of each draw is kept and padded to two digits (10 gives 0a), so the secret has
        // 64 characters.
        secret += ZLVModelText::format("%02x", static_cast<unsigned>(device() & 0xff));
    }
    return secret;
}

// A state the library stays in until it is started again.
bool sampleStateIsFinal(ZelvorState state) {
    return state == ZelvorStateOff || state == ZelvorStateFailedRegistration ||
           state == ZelvorStateNoInternet;
}

// The content type's words in the lines, by the public type's name.
std::string sampleDataTypeWords(int32_t dataType) {
    // Built on the first call and only read afterwards, so concurrent calls need no lock; the
    // string_view keys point at literals, which last as long as the program.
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
        // Beacons stored from the backend for an untitled site 3 read "content site 3: beacons
        // stored from backend"; of several errors only the first is printed. The temporaries
        // behind the c_str() calls live until the whole statement ends.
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
        // The offline phase reports its end here too; noting it would let the waiting thread go on
        // before the online phase is over.
        if (!online) {
            return;
        }
        std::lock_guard lock(_mutex);
        // A failed phase is noted as well, so it ends the wait instead of blocking it. The set
        // keeps identifiers, so a phase that completes before anyone waits for it is not missed.
        _completed.insert(site ? site->internalIdentifier() : ZLV::kUnset);
        _changed.notify_all();
    }

    // Waits until the online phase of `siteId` has completed, or `shouldStop` says so.
    template <typename ShouldStop> bool waitForOnline(int32_t siteId, const ShouldStop& shouldStop) {
        std::unique_lock lock(_mutex);
        // Completion is tested before the stop, so a finished site counts even when a stop was
        // asked for. `shouldStop` runs with the mutex held.
        while (!_completed.count(siteId)) {
            if (shouldStop()) {
                return false;
            }
            // The wait has a time limit because a stop, such as a signal's flag, notifies nobody;
            // the mutex is free while it sleeps, so the listener can note a completion.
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
bool sampleLoadContent(Zelvor& zelvor, SampleOutput& output, bool quiet,
                       const std::function<bool()>& shouldStop) {
    const auto dataManager = zelvor.dataManager();
    const auto siteManager = zelvor.siteManager();
    if (!dataManager || !siteManager) {
        return false;
    }
    const auto events = std::make_shared<SampleContentEvents>(output, quiet);
    // Registered before the first load is asked for, so that its completion cannot slip by.
    dataManager->addListener(events);
    bool loaded = false;
    dataManager->loadDataForSite(ZLV::kUnset, false);
    if (events->waitForOnline(ZLV::kUnset, shouldStop)) {
        const auto sites = siteManager->sites();
        // All loads are asked for before the first wait; since completions are kept, the order in
        // which the sites finish does not matter.
        for (const auto& site : sites) {
            dataManager->loadDataForSite(site->internalIdentifier(), false);
        }
        loaded = !sites.empty();
        for (const auto& site : sites) {
            // Once a wait was stopped, && skips the rest: with sites 1, 2 and 3 and a stop during
            // 2, nothing waits for 3.
            loaded = loaded && events->waitForOnline(site->internalIdentifier(), shouldStop);
        }
    }
    dataManager->removeListener(events);
    return loaded;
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
    // Port 0 already asks for any free port, so a second attempt would change nothing.
    if (!started && options.backendPort != 0) {
        // Another program holds the port: any free one serves, and this run's cache is its own.
        served.port = 0;
        // The options go in at construction, so another port takes a new backend; the assignment
        // destroys the first.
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

// The state callback's side: prints each state (while a run listens) and lets the run wait for one.
// Outlives the run: the library keeps the callback, so the run detaches its output before it returns.
class SampleStateWatch {
public:
    explicit SampleStateWatch(SampleOutput* output) : _output(output) {}

    void changed(ZelvorState state) {
        // The lock is held while the line is printed, so detach() cannot return in the middle of
        // one.
        std::lock_guard lock(_mutex);
        if (_output) {
            _output->line(SampleLineKind::State, "Zelvor sample: state " + SampleStart::stateName(state));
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
        // `shouldStop` is called with the mutex held: it may ask isFinal(), but last() would lock
        // the same mutex again. Only the latest state is looked at, so one replaced before this
        // thread wakes goes unseen.
        while (!(_last && done(*_last)) && !shouldStop()) {
            _changed.wait_for(lock, std::chrono::milliseconds(100));
        }
        // Returned after a stop too, so the caller has to compare it; empty when no state has come
        // yet.
        return _last;
    }
    std::optional<ZelvorState> last() const {
        std::lock_guard lock(_mutex);
        return _last;
    }
    // States that come later are still noted, just not printed.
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

// The options are copied but the output is only referred to; a quiet run gives the watch none,
// which silences its state lines.
SampleStart::SampleStart(const SampleOptions& options, SampleOutput& output, bool quiet)
    : _options(options), _output(output), _quiet(quiet),
      _watch(std::make_shared<SampleStateWatch>(quiet ? nullptr : &output)) {}

// Covers a program that returns early. The in-process backend goes with this object and the
// library is not stopped here, so stop it first.
SampleStart::~SampleStart() {
    detach();
}

std::unique_ptr<SampleStart> SampleStart::prepare(const SampleOptions& options, const std::string& files,
                                                  SampleOutput& output, bool quiet) {
    std::unique_ptr<SampleStart> start(new SampleStart(options, output, quiet));
    auto params = std::make_shared<ZLVParams>();
    params->setLoggerLevel(options.logLevel);
    params->setEnvironment(options.environment);
    params->setInternalFilesPath(files);
    params->setClientIdentifier(options.client);
    params->setPreferredLanguage(options.language);
    params->setProxyUrl(options.proxy);
    // A quiet run's answer comes from this checkout's content, served in-process.
    if (options.baseUrl && !quiet) {
        params->setBaseUrl(options.baseUrl);
        params->setResourcesFolder(options.resources);
        // The credential never comes from the command line, which other users of the machine can see.
        if (const char* secret = std::getenv("ZELVOR_CLIENT_SECRET")) {
            params->setClientSecret(secret);
        }
    } else {
        // The backend and the parameters must get the same secret, so it is made once for both.
        const std::string secret = sampleRunSecret();
        start->_backend = sampleStartBackend(options, secret, output, quiet);
        if (!start->_backend) {
            return nullptr;
        }
        // Asked of the started backend, not worked out from the options: the port may be another
        // one.
        params->setBaseUrl(start->_backend->baseUrl());
        params->setResourcesFolder(options.offlineArchive ? sampleResources(options) : std::string());
        params->setClientSecret(secret);
    }
    start->_params = std::move(params);
    return start;
}

void SampleStart::startLibrary(Zelvor& zelvor) {
    // The callback holds its own share of the watch and nothing of this object, so a state that
    // comes after the run still finds it alive.
    zelvor.startWithParams(_params, [watch = _watch](ZelvorState state) { watch->changed(state); });
}

bool SampleStart::waitUntilRunning(const std::function<bool()>& shouldStop) {
    // A failed registration does not end this wait by itself, so `shouldStop` has to ask isFinal()
    // for that. After a stop the last state decides: Off, or none at all, gives false.
    return _watch->waitFor([](ZelvorState state) { return state == ZelvorStateRunning; }, shouldStop) ==
           ZelvorStateRunning;
}

void SampleStart::waitUntilStopped(const std::function<bool()>& shouldStop) {
    _watch->waitFor([](ZelvorState) { return false; }, shouldStop);
}

bool SampleStart::loadContent(Zelvor& zelvor, const std::function<bool()>& shouldStop) {
    return sampleLoadContent(zelvor, _output, _quiet, shouldStop);
}

bool SampleStart::isFinal() const {
    return _watch->isFinal();
}

std::optional<ZelvorState> SampleStart::lastState() const {
    return _watch->last();
}

void SampleStart::detach() {
    _watch->detach();
}

std::string SampleStart::stateName(ZelvorState state) {
    const std::string text = ZLVZelvorStateToString(state);
    const std::string prefix = "Zelvor ";
    // rfind at position 0 matches only at the start; the prefix's 7 characters are cut, and a text
    // without it is returned whole.
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}
