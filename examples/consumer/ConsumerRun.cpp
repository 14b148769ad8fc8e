#include "ConsumerRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "api/ZLVDataManagerDelegate.h"
#include "api/ZLVParams.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVDataManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"
#include "platform/mainloop/ZLVMainLoop.h"

extern char** environ;

namespace {

constexpr const char* kConsumerClient = "zelvor-consumer";
constexpr int32_t kConsumerMall = 1; // the sample mall's internal identifier

// The program's own lines, from the main thread and from the library's threads alike.
std::mutex gConsumerOutputMutex;

// A login secret for this run only: 32 random bytes as hex.
std::string consumerSecret() {
    std::random_device device;
    std::string secret;
    for (int i = 0; i < 32; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(device() & 0xff));
        secret += hex;
    }
    return secret;
}

// The development backend, a process of its own on a free loopback port. It reads the secret logins
// must present from its environment (never from its command line, which other users can see) and
// names its address in its first line of output.
class ConsumerBackend {
public:
    ~ConsumerBackend() { stop(); }

    bool start(const std::string& program, const std::string& contentFolder, const std::string& secret) {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        std::vector<std::string> arguments = {program,    "--port",       "0", "--content", contentFolder,
                                              "--client", kConsumerClient};
        std::vector<std::string> environment = {"ZELVOR_CLIENT_SECRET=" + secret};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string(*entry).rfind("ZELVOR_CLIENT_SECRET=", 0) != 0) {
                environment.emplace_back(*entry);
            }
        }
        std::vector<char*> argumentPointers = pointers(arguments);
        std::vector<char*> environmentPointers = pointers(environment);
        const int spawned = posix_spawn(&_pid, program.c_str(), &actions, nullptr, argumentPointers.data(),
                                        environmentPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        if (spawned != 0) {
            close(pipeEnds[0]);
            _pid = -1;
            return false;
        }
        _output = fdopen(pipeEnds[0], "r");
        char line[1024];
        if (!_output || !std::fgets(line, sizeof line, _output)) {
            return false; // it ended before serving, having said why on standard error
        }
        // "... at http://127.0.0.1:<port> ..."
        const std::string text = line;
        const size_t start = text.find("http://");
        if (start == std::string::npos) {
            return false;
        }
        _baseUrl = text.substr(start, text.find_first_of(" \n", start) - start);
        return true;
    }

    const std::string& baseUrl() const { return _baseUrl; }

    // Ends the process (SIGTERM) and prints what it says as it ends.
    void stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            char line[1024];
            while (_output && std::fgets(line, sizeof line, _output)) {
                std::string text = line;
                if (!text.empty() && text.back() == '\n') {
                    text.pop_back();
                }
                consumerSay(text);
            }
            int status = 0;
            waitpid(_pid, &status, 0);
            _pid = -1;
        }
        if (_output) {
            std::fclose(_output);
            _output = nullptr;
        }
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) {
            result.push_back(text.data());
        }
        result.push_back(nullptr);
        return result;
    }

    pid_t _pid = -1;
    FILE* _output = nullptr;
    std::string _baseUrl;
};

// The last state the state callback gave. The callback runs on the engine's queue "ZelvorQueue"; the
// main thread waits here.
class ConsumerStates {
public:
    void set(ZelvorState state) {
        std::lock_guard lock(_mutex);
        _last = state;
        _changed.notify_all();
    }
    // Waits until `done` holds for the last state (or the step's time is up); gives the last state.
    template <typename Done> std::optional<ZelvorState> waitUntil(const Done& done) {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, kConsumerWait, [&] { return _last && done(*_last); });
        return _last;
    }

private:
    std::mutex _mutex; // guards _last
    std::condition_variable _changed;
    std::optional<ZelvorState> _last;
};

// The data facade's listener: which sites' content is ready, and which sites' backend phase is over.
// Its callbacks come on "ZLVGlobalDispatchQueue", one at a time.
class ConsumerContent final : public ZLVDataManagerDelegate {
public:
    void onDataManagerReadyForSite(const std::shared_ptr<ZLVSite>& site) override {
        note(_ready, site->internalIdentifier());
    }
    void onDataManagerCompleteAllForSite(const std::shared_ptr<ZLVSite>& site, bool isSuccessful,
                                         bool dataFromOnline, const ZLVDataTypes::ErrorMap& errors) override {
        (void)isSuccessful;
        (void)errors;
        if (dataFromOnline) {
            note(_updated, site->internalIdentifier());
        }
    }

    // Wait until the site's content is ready for display and routing / the backend phase has ended.
    bool waitUntilReady(int32_t site) { return waitFor(_ready, site); }
    bool waitUntilUpdated(int32_t site) { return waitFor(_updated, site); }

private:
    void note(std::set<int32_t>& sites, int32_t site) {
        std::lock_guard lock(_mutex);
        sites.insert(site);
        _changed.notify_all();
    }
    bool waitFor(const std::set<int32_t>& sites, int32_t site) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, kConsumerWait, [&] { return sites.count(site) > 0; });
    }

    std::mutex _mutex; // guards the sets
    std::condition_variable _changed;
    std::set<int32_t> _ready;
    std::set<int32_t> _updated;
};

std::string consumerLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The global content first (it lists the sites), then the mall's own; the mall once its content is
// ready, none when it did not arrive.
std::shared_ptr<ZLVSite> consumerLoadTheMall(Zelvor& zelvor) {
    // The facades exist from Running on.
    const auto data = zelvor.dataManager();
    const auto sites = zelvor.siteManager();
    if (!data || !sites) {
        consumerSay("consumer: a facade is missing");
        return nullptr;
    }
    const auto content = std::make_shared<ConsumerContent>();
    data->addListener(content);
    data->loadDataForSite(ZLVDataManager::kGlobalContentSite, false);
    const bool listed = content->waitUntilUpdated(ZLVDataManager::kGlobalContentSite);
    const auto mall = listed ? sites->siteWithInternalIdentifier(kConsumerMall) : nullptr;
    bool ready = false;
    if (mall) {
        data->loadDataForSite(kConsumerMall, false);
        ready = content->waitUntilReady(kConsumerMall);
    }
    data->removeListener(content);
    if (!ready) {
        consumerSay("consumer: the mall's content did not arrive");
        return nullptr;
    }
    return mall;
}

} // namespace

void consumerSay(const std::string& text) {
    std::lock_guard lock(gConsumerOutputMutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::shared_ptr<ZLVPoi> consumerPlace(ZLVPoiManager& places, const std::shared_ptr<ZLVSite>& site,
                                      const std::string& title) {
    const auto all = places.poisForSite(site);
    for (const auto& place : all ? all->pois() : ZLVPoiContainer::PoiList{}) {
        if (consumerLower(place->title()) == consumerLower(title)) {
            return place;
        }
    }
    return nullptr;
}

int consumerLevelIndex(const std::shared_ptr<ZLVPoi>& place) {
    const auto location = place->location();
    const auto level = location ? location->level() : nullptr;
    return level ? level->index() : 0;
}

int consumerRun(const std::string& backendProgram, const std::string& siteFolder, ConsumerSource source,
                const ConsumerJob& job) {
    const std::string secret = consumerSecret();
    ConsumerBackend backend;
    if (!backend.start(backendProgram, siteFolder + "/content", secret)) {
        consumerSay("consumer: the development backend did not start");
        return 1;
    }
    consumerSay("development backend at " + backend.baseUrl());

    // The application owns the main loop: made, installed and started before the library starts, and
    // stopped and uninstalled after the library stopped.
    const auto loop = ZLVMainLoop::makeForProgram();
    ZLVMainLoop::install(loop);
    loop->start();

    // The library's files (cache database, offline data, key material) in a folder of this run.
    const auto files =
        std::filesystem::temp_directory_path() / ("zelvor-consumer-" + std::to_string(getpid()));
    std::filesystem::create_directories(files);
    auto params = std::make_shared<ZLVParams>();
    params->setEnvironment(ZLVParams::kEnvironmentProduction); // its archive is ZelvorContent.zip
    params->setInternalFilesPath(files.string());
    params->setResourcesFolder(source == ConsumerSource::archiveAndBackend ? siteFolder : std::string());
    params->setBaseUrl(backend.baseUrl());
    params->setClientIdentifier(kConsumerClient);
    params->setClientSecret(secret);

    // The callback keeps what it captures for as long as the library keeps it: a shared object.
    const auto states = std::make_shared<ConsumerStates>();
    const auto zelvor = Zelvor::shared();
    zelvor->startWithParams(params, [states](ZelvorState state) {
        consumerSay(std::string("state: ") + ZLVZelvorStateToString(state));
        states->set(state);
    });
    // Running, or the end of a start that failed (Off, FailedRegistration, NoInternet).
    const auto started = states->waitUntil(
        [](ZelvorState state) { return state != ZelvorStateConfiguring && state != ZelvorStateRegistering; });

    const auto mall = started == ZelvorStateRunning ? consumerLoadTheMall(*zelvor) : nullptr;
    const bool done = mall && job(*zelvor, mall);

    zelvor->stop();
    loop->stop();
    ZLVMainLoop::install(nullptr);
    backend.stop();
    std::error_code ignored;
    std::filesystem::remove_all(files, ignored);
    return done && zelvor->state() == ZelvorStateOff ? 0 : 1;
}
