// The entry object. It is one object per process, with the engine root and its threads, so its tests
// run in a program of their own; each test leaves it Off.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "api/ZLVLogger.h"
#include "api/ZLVParams.h"
#include "api/Zelvor.h"
#include "api/ZelvorDebug.h"
#include "api/ZelvorReleaseMode.h"
#include "api/input/ZLVCoreBluetoothCoordinator.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVLocationDataSupplier.h"
#include "api/input/ZLVSensorDataSupplier.h"
#include "api/managers/ZLVAppStateManager.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVFeatureAvailabilityCoordinator.h"
#include "api/managers/ZLVNetworkCoordinator.h"
#include "api/managers/ZLVUserManager.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "ar/api/ZLVARController.h"
#include "engine/backend/__ZLVUserManager.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__Zelvor.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/network/ZLVReachability.h"
#include "support/CallJournal.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "tools/dev-backend/DevelopmentBackend.h"

namespace {

const std::string kEntryMall = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
constexpr const char* kEntryClient = "zelvor-entry-test";
constexpr const char* kEntrySecret = "entry-test-secret";

static_assert(!std::is_constructible_v<Zelvor>, "only Zelvor::shared() makes the entry object");
static_assert(!std::is_copy_constructible_v<Zelvor>);

// The states a callback or listener was given, in order, with the threads they came on.
class StateRecord {
public:
    void add(ZelvorState state) {
        std::lock_guard lock(_mutex);
        _states.push_back(state);
        _threads.insert(std::this_thread::get_id());
        _changed.notify_all();
    }
    // Waits until `state` has arrived (true) or 60 s pass.
    bool waitFor(ZelvorState state) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(60), [&] {
            for (const ZelvorState seen : _states) {
                if (seen == state) {
                    return true;
                }
            }
            return false;
        });
    }
    std::vector<ZelvorState> states() const {
        std::lock_guard lock(_mutex);
        return _states;
    }
    std::set<std::thread::id> threads() const {
        std::lock_guard lock(_mutex);
        return _threads;
    }

private:
    mutable std::mutex _mutex; // guards both fields
    std::condition_variable _changed;
    std::vector<ZelvorState> _states;
    std::set<std::thread::id> _threads;
};

// A state callback that records into `record`. The entry object keeps the callback of its last
// accepted start until the next one, and calls it on later stops: the record goes with it.
Zelvor::StateCallback recordInto(const std::shared_ptr<StateRecord>& record) {
    return [record](ZelvorState state) { record->add(state); };
}

class RecordingListener : public ZelvorStateChangeListener {
public:
    void zelvorStateDidChangeTo(ZelvorState state) override { record.add(state); }
    StateRecord record;
};

// A listener that leaves the operation out.
class SilentListener : public ZelvorStateChangeListener {};

// Stand-ins for the three coordinators a state change starts and stops: they only write down the call.
class BluetoothStandIn : public ZLVCoreBluetoothCoordinator {
public:
    BluetoothStandIn(CallJournal& journal, const std::shared_ptr<Zelvor>& zelvor)
        : ZLVCoreBluetoothCoordinator(zelvor->configurationManager(), zelvor->permissionManager()),
          _journal(journal) {}
    void start() override { _journal.record("bluetooth start"); }
    void stop() override { _journal.record("bluetooth stop"); }

private:
    CallJournal& _journal;
};

class LocationStandIn : public ZLVCoreLocationCoordinator {
public:
    explicit LocationStandIn(CallJournal& journal)
        : ZLVCoreLocationCoordinator(nullptr, {}), _journal(journal) {}
    void start() override { _journal.record("location start"); }
    void stop() override { _journal.record("location stop"); }

private:
    CallJournal& _journal;
};

class FeatureAvailabilityStandIn : public ZLVFeatureAvailabilityCoordinator {
public:
    FeatureAvailabilityStandIn(CallJournal& journal, const std::shared_ptr<Zelvor>& zelvor)
        : ZLVFeatureAvailabilityCoordinator(zelvor->cpp()->getFeatureAvailabilityCoordinator(),
                                            zelvor->permissionManager()),
          _journal(journal) {}
    void start() override { _journal.record("feature availability start"); }
    void stop() override { _journal.record("feature availability stop"); }

private:
    CallJournal& _journal;
};

// The thread of "ZLVGlobalDispatchQueue", where listeners run while no main loop is installed.
std::thread::id entryGlobalQueueThread() {
    std::promise<std::thread::id> thread;
    __ZLVGlobalDispatchQueue::dispatch([&] { thread.set_value(std::this_thread::get_id()); });
    return thread.get_future().get();
}

// While it lives, the network coordinator's flushing period (the back-off step between the attempts of a
// failed login, 5 s by default) is `seconds`, through the engine's run-time configuration.
class ShortFlushingPeriod {
public:
    explicit ShortFlushingPeriod(double seconds)
        : _manager(Zelvor::shared()->cpp()->getConfigurationManager()),
          _overrides(std::make_shared<__ZLVConfiguration>(true)) {
        EXPECT_TRUE(_overrides->getDataManagerConfiguration()->setFloat("networkCoordinatorFlushingPeriod",
                                                                        seconds, false));
        _manager->updateRuntimeConfiguration(_overrides);
    }
    ~ShortFlushingPeriod() { _manager->withdrawRuntimeConfiguration(_overrides); }
    ShortFlushingPeriod(const ShortFlushingPeriod&) = delete;
    ShortFlushingPeriod& operator=(const ShortFlushingPeriod&) = delete;

private:
    const std::shared_ptr<__ZLVConfigurationManager> _manager;
    const std::shared_ptr<__ZLVConfiguration> _overrides;
};

class ZelvorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
        folder = std::make_unique<TempFolder>();
        DevelopmentBackend::Options served;
        served.contentFolder = kEntryMall + "/content";
        served.clientId = kEntryClient;
        served.clientSecret = kEntrySecret;
        backend = std::make_unique<DevelopmentBackend>(served);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;
    }

    static void TearDownTestSuite() {
        // After Off the engine stops motion input through its global queue; the program may end first,
        // and the motion stand-in's replay thread would outlive it. Stopping twice is harmless.
        Zelvor::shared()->sensorDataSupplier()->stop();
        backend.reset();
    }

    void SetUp() override {
        zelvor = Zelvor::shared();
        ZLVLogger::setLoggerLevel(ZLVLoggerLevel::Info);
        ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);
    }

    void TearDown() override {
        zelvor->stop();
        ASSERT_EQ(zelvor->state(), ZelvorStateOff);
    }

    // Parameters for the development backend on the sample mall (offline archive in the resources), with
    // the files in `files` under the suite's folder.
    static std::shared_ptr<ZLVParams> mallParams(const std::string& files = "files") {
        auto params = std::make_shared<ZLVParams>();
        params->setEnvironment(4);
        params->setInternalFilesPath(folder->file(files));
        params->setResourcesFolder(kEntryMall);
        params->setBaseUrl(backend->baseUrl());
        params->setClientIdentifier(kEntryClient);
        params->setClientSecret(kEntrySecret);
        params->setProxyUrl(std::nullopt);
        return params;
    }

    // Parameters without a base address: the engine refuses them.
    static std::shared_ptr<ZLVParams> emptyParams() {
        auto params = mallParams();
        params->setBaseUrl(std::nullopt);
        params->setResourcesFolder("");
        return params;
    }

    std::shared_ptr<Zelvor> zelvor;
    static inline std::unique_ptr<TempFolder> folder;
    static inline std::unique_ptr<DevelopmentBackend> backend;
};

// First in the program: the eight calls race to make the object.
TEST(ZelvorSharedTest, EightThreadsAtOnceGetOneObject) {
    std::latch gate(8);
    std::vector<Zelvor*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, &gate, i] {
            gate.arrive_and_wait();
            seen[i] = Zelvor::shared().get();
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_NE(seen[0], nullptr);
    for (Zelvor* one : seen) {
        EXPECT_EQ(one, seen[0]);
    }
    EXPECT_EQ(Zelvor::shared().get(), seen[0]);
    EXPECT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
    EXPECT_STREQ(Zelvor::shared()->version(), "8.4.0");
}

TEST_F(ZelvorTest, StateTexts) {
    const struct {
        int32_t state;
        const char* text;
    } cases[] = {
        {0, "Zelvor Off"},           {1, "Zelvor Configuring"},          {3, "Zelvor Registering"},
        {4, "Zelvor Running"},       {-2, "Zelvor Failed Registration"}, {-3, "Zelvor Failed No Internet"},
        {7, "Zelvor State Unknown"}, {2, "Zelvor State Unknown"},        {-1, "Zelvor State Unknown"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(ZLVZelvorStateToString(static_cast<ZelvorState>(c.state)), c.text) << c.state;
    }
}

TEST_F(ZelvorTest, FacadesWrapTheRootsOwnEngineObjects) {
    const auto root = zelvor->cpp();
    ASSERT_TRUE(root);
    const auto sensors = std::dynamic_pointer_cast<ZLVSensorDataSupplier>(zelvor->sensorDataSupplier());
    ASSERT_TRUE(sensors);
    EXPECT_EQ(sensors->multiplatformSupplier(), root->getSensorDataSupplier());
    EXPECT_EQ(zelvor->locationDataSupplier()->cpp(), root->getLocationDataSupplier());
    EXPECT_EQ(zelvor->featureAvailabilityCoordinator()->permissionManager(), zelvor->permissionManager());
    // The AR controller is hidden while Off; a failed start shows it.
    ZLVReachability::setStatus(ZLVReachability::notReachable);
    const auto callback = std::make_shared<StateRecord>();
    zelvor->startWithParams(mallParams("ar-no-internet"), recordInto(callback));
    ASSERT_TRUE(callback->waitFor(ZelvorStateNoInternet));
    ASSERT_TRUE(zelvor->arController());
    EXPECT_EQ(zelvor->arController()->cpp(), root->getARController());
    ASSERT_TRUE(zelvor->appStateManager());
    EXPECT_EQ(zelvor->permissionManager()->appStateManager(), zelvor->appStateManager());
}

TEST_F(ZelvorTest, WhileOffTheManagerAccessorsAnswerNoneWithTheirWarning) {
    ASSERT_EQ(zelvor->state(), ZelvorStateOff);
    const struct {
        const char* name;
        std::function<bool()> isNone;
        const char* warning;
    } cases[] = {
        {"user", [&] { return !zelvor->userManager(); }, "Cannot access User Manager!"},
        {"data", [&] { return !zelvor->dataManager(); }, "Cannot access Data Manager!"},
        {"graph", [&] { return !zelvor->graphManager(); }, "Cannot access Graph Manager!"},
        {"path", [&] { return !zelvor->pathManager(); }, "Cannot access Path Manager!"},
        {"poi", [&] { return !zelvor->poiManager(); }, "Cannot access Poi Manager!"},
        {"geofence", [&] { return !zelvor->geofenceManager(); }, "Cannot access Geofence Manager!"},
        {"position", [&] { return !zelvor->positionManager(); }, "Cannot access Position Manager!"},
        {"obstacle", [&] { return !zelvor->obstacleManager(); }, "Cannot access Obstacle Manager"},
        {"site", [&] { return !zelvor->siteManager(); }, "Cannot access Site Manager"},
        {"ar", [&] { return !zelvor->arController(); }, "Cannot access AR Controller!"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_TRUE(c.isNone()) << c.name;
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(std::string("[⚠️WARNING] Zelvor Library has not started. ") + c.warning),
                  std::string::npos)
            << lines[0];
        // The obstacle and site texts end without an exclamation mark.
        EXPECT_EQ(lines[0].back() == '!', std::string(c.warning).back() == '!') << lines[0];
    }
    LogCapture log;
    EXPECT_FALSE(zelvor->appStateManager());
    EXPECT_TRUE(zelvor->configurationManager());
    EXPECT_TRUE(zelvor->permissionManager());
    EXPECT_TRUE(zelvor->featureTypeCoordinator());
    EXPECT_TRUE(zelvor->sensorDataSupplier());
    EXPECT_TRUE(zelvor->locationDataSupplier());
    EXPECT_TRUE(zelvor->zelvorDebug());
    EXPECT_TRUE(zelvor->coreBluetoothCoordinator());
    EXPECT_TRUE(zelvor->coreLocationCoordinator());
    EXPECT_TRUE(zelvor->featureAvailabilityCoordinator());
    EXPECT_TRUE(zelvor->networkCoordinator());
    EXPECT_TRUE(zelvor->params());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ZelvorTest, AStartWithoutBaseAddressGoesBackToOff) {
    const auto listener = std::make_shared<RecordingListener>();
    const auto silent = std::make_shared<SilentListener>();
    zelvor->addListener(listener);
    zelvor->addListener(silent);
    const auto callback = std::make_shared<StateRecord>();
    LogCapture log;
    zelvor->startWithParams(emptyParams(), recordInto(callback));
    EXPECT_EQ(callback->states(), (std::vector<ZelvorState>{ZelvorStateConfiguring, ZelvorStateOff}));
    ASSERT_EQ(callback->threads().size(), 1u);
    EXPECT_NE(*callback->threads().begin(), std::this_thread::get_id());
    EXPECT_TRUE(log.contains("Base url and/or clientInternalIdentifier is not set, Zelvor will not start"));
    EXPECT_EQ(zelvor->state(), ZelvorStateOff);

    ASSERT_TRUE(listener->record.waitFor(ZelvorStateOff));
    const auto heard = listener->record.states();
    EXPECT_EQ(std::multiset<ZelvorState>(heard.begin(), heard.end()),
              (std::multiset<ZelvorState>{ZelvorStateConfiguring, ZelvorStateOff}));
    EXPECT_EQ(listener->record.threads(), std::set<std::thread::id>{entryGlobalQueueThread()});
    zelvor->removeListener(listener);
    zelvor->removeListener(silent);
}

TEST_F(ZelvorTest, StartAndStopAreRefusedFromInsideTheStateCallback) {
    LogCapture log;
    const auto calls = std::make_shared<std::atomic<int>>(0);
    zelvor->startWithParams(emptyParams(), [calls](ZelvorState) {
        ++*calls;
        Zelvor::shared()->startWithParams(std::make_shared<ZLVParams>(), nullptr);
        Zelvor::shared()->stop();
    });
    EXPECT_EQ(calls->load(), 2);
    EXPECT_EQ(log.count("Zelvor cannot be started from inside its state callback"), 2u);
    EXPECT_EQ(log.count("Zelvor cannot be stopped from inside its state callback"), 2u);
    EXPECT_EQ(zelvor->state(), ZelvorStateOff);
}

TEST_F(ZelvorTest, RunningStartsTheCoordinatorsInOrderAndOffStopsThem) {
    CallJournal journal;
    const auto bluetooth = zelvor->coreBluetoothCoordinator();
    const auto location = zelvor->coreLocationCoordinator();
    const auto availability = zelvor->featureAvailabilityCoordinator();
    zelvor->setCoreBluetoothCoordinator(std::make_shared<BluetoothStandIn>(journal, zelvor));
    zelvor->setCoreLocationCoordinator(std::make_shared<LocationStandIn>(journal));
    zelvor->setFeatureAvailabilityCoordinator(std::make_shared<FeatureAvailabilityStandIn>(journal, zelvor));

    const auto callback = std::make_shared<StateRecord>();
    const auto params = mallParams();
    zelvor->startWithParams(params, recordInto(callback));
    ASSERT_TRUE(callback->waitFor(ZelvorStateRunning));
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"bluetooth start", "location start", "feature availability start"}));

    // A second start while Running changes nothing.
    {
        LogCapture log;
        bool secondCalled = false;
        zelvor->startWithParams(emptyParams(), [&secondCalled](ZelvorState) { secondCalled = true; });
        EXPECT_TRUE(log.contains("[‼️ERROR] Zelvor is already started, starting won't have any effect"));
        EXPECT_EQ(zelvor->params(), params);
        EXPECT_EQ(zelvor->state(), ZelvorStateRunning);
        zelvor->stop();
        EXPECT_FALSE(secondCalled);
    }
    EXPECT_EQ(zelvor->state(), ZelvorStateOff);
    EXPECT_EQ(callback->states(), (std::vector<ZelvorState>{ZelvorStateConfiguring, ZelvorStateRegistering,
                                                            ZelvorStateRunning, ZelvorStateOff}));
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"bluetooth start", "location start", "feature availability start",
                                        "bluetooth stop", "location stop", "feature availability stop"}));

    zelvor->setCoreBluetoothCoordinator(bluetooth);
    zelvor->setCoreLocationCoordinator(location);
    zelvor->setFeatureAvailabilityCoordinator(availability);
}

// A stop stops the engine first and the reachability reports after it: while the engine stops (its Off
// reaches the state callback inside stop) the reports still run, so a change of the network meanwhile
// still reaches the engine's coordinator.
TEST_F(ZelvorTest, StopEndsTheEngineBeforeTheReachabilityReports) {
    const auto reachability = zelvor->networkCoordinator()->networkReachability();
    ASSERT_TRUE(reachability);
    auto notifyingAtOff = std::make_shared<std::optional<bool>>();
    const auto record = std::make_shared<StateRecord>();
    zelvor->startWithParams(mallParams(), [record, reachability, notifyingAtOff](ZelvorState state) {
        if (state == ZelvorStateOff) {
            *notifyingAtOff = reachability->isNotifying();
        }
        record->add(state);
    });
    ASSERT_TRUE(record->waitFor(ZelvorStateRunning));
    EXPECT_TRUE(reachability->isNotifying());
    zelvor->stop();
    ASSERT_TRUE(notifyingAtOff->has_value()) << "Off reached the callback inside stop";
    EXPECT_TRUE(**notifyingAtOff) << "the reports stopped before the engine";
    EXPECT_FALSE(reachability->isNotifying());
}

TEST_F(ZelvorTest, NoInternetStartsNothingAndAFailedStartShowsTheFacades) {
    CallJournal journal;
    const auto bluetooth = zelvor->coreBluetoothCoordinator();
    const auto location = zelvor->coreLocationCoordinator();
    const auto availability = zelvor->featureAvailabilityCoordinator();
    zelvor->setCoreBluetoothCoordinator(std::make_shared<BluetoothStandIn>(journal, zelvor));
    zelvor->setCoreLocationCoordinator(std::make_shared<LocationStandIn>(journal));
    zelvor->setFeatureAvailabilityCoordinator(std::make_shared<FeatureAvailabilityStandIn>(journal, zelvor));

    // Without a session kept from an earlier login.
    ZLVReachability::setStatus(ZLVReachability::notReachable);
    const auto callback = std::make_shared<StateRecord>();
    zelvor->startWithParams(mallParams("no-internet"), recordInto(callback));
    ASSERT_TRUE(callback->waitFor(ZelvorStateNoInternet));
    EXPECT_EQ(zelvor->state(), ZelvorStateNoInternet);
    EXPECT_TRUE(journal.entries().empty());
    {
        LogCapture log;
        EXPECT_TRUE(zelvor->userManager());
        EXPECT_TRUE(zelvor->siteManager());
        EXPECT_TRUE(zelvor->obstacleManager());
        EXPECT_TRUE(zelvor->positionManager());
        EXPECT_TRUE(log.lines().empty());
    }
    zelvor->stop();

    // A wrong secret: the login is refused, and a new start is accepted after it. Its four attempts
    // come in flushing periods.
    ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);
    const ShortFlushingPeriod retries(0.2);
    const auto refused = mallParams("refused");
    refused->setClientSecret("not-the-secret");
    const auto failed = std::make_shared<StateRecord>();
    zelvor->startWithParams(refused, recordInto(failed));
    ASSERT_TRUE(failed->waitFor(ZelvorStateFailedRegistration));
    {
        LogCapture log;
        EXPECT_TRUE(zelvor->dataManager());
        EXPECT_TRUE(zelvor->geofenceManager());
        EXPECT_TRUE(log.lines().empty());
    }
    const auto accepted = std::make_shared<StateRecord>();
    zelvor->startWithParams(mallParams(), recordInto(accepted));
    ASSERT_TRUE(accepted->waitFor(ZelvorStateRunning));
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"bluetooth stop", "location stop", "feature availability stop",
                                        "bluetooth start", "location start", "feature availability start"}));
    zelvor->stop();

    zelvor->setCoreBluetoothCoordinator(bluetooth);
    zelvor->setCoreLocationCoordinator(location);
    zelvor->setFeatureAvailabilityCoordinator(availability);
}

TEST_F(ZelvorTest, TwoStartsAtOnceAcceptOne) {
    LogCapture log;
    const auto first = std::make_shared<StateRecord>();
    const auto second = std::make_shared<StateRecord>();
    std::thread a([&] { zelvor->startWithParams(mallParams(), recordInto(first)); });
    std::thread b([&] { zelvor->startWithParams(mallParams(), recordInto(second)); });
    a.join();
    b.join();
    EXPECT_EQ(log.count("Zelvor is already started, starting won't have any effect"), 1u);
    const auto accepted = first->states().empty() ? second : first;
    ASSERT_TRUE(accepted->waitFor(ZelvorStateRunning));
    zelvor->stop();
}

TEST_F(ZelvorTest, AForbiddenLevelFallsBackToTheModesDefault) {
    auto params = emptyParams();
    params->setMode(ZelvorReleaseMode::mode());
    params->setLoggerLevel(ZLVLoggerLevel::Verbose);
    LogCapture log;
    testing::internal::CaptureStderr();
    zelvor->startWithParams(params, nullptr);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ZLVLogger::loggerLevel(), ZLVLoggerLevel::Warning);
    EXPECT_NE(console.find(
                  "⚠️ Warning- Activating Verbose logging in Production is not allowed (which can hurt "
                  "performance). Reverting to default level instead."),
              std::string::npos)
        << console;
    EXPECT_TRUE(log.contains("[⚠️WARNING] Activating Verbose logging in Production is not allowed (which "
                             "can hurt performance)"));

    // An allowed level is applied as it is.
    params->setLoggerLevel(ZLVLoggerLevel::Error);
    zelvor->startWithParams(params, nullptr);
    EXPECT_EQ(ZLVLogger::loggerLevel(), ZLVLoggerLevel::Error);
}

// An application's line sink, installed through the public logger.
std::mutex gEntrySinkMutex;
std::vector<std::string> gEntrySinkLines;

void entrySinkCollect(const char* line) {
    std::lock_guard lock(gEntrySinkMutex);
    gEntrySinkLines.emplace_back(line);
}

// A whole start on the mall and a stop with the application's own line sink: the library's lines, the
// engine's and the public interface's, reach the sink, and neither standard stream gets any.
TEST_F(ZelvorTest, AnApplicationsLineSinkGetsTheLibrarysLinesAndTheStandardStreamsNone) {
    {
        std::lock_guard lock(gEntrySinkMutex);
        gEntrySinkLines.clear();
    }
    ZLVLogger::setLineSink(&entrySinkCollect);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto record = std::make_shared<StateRecord>();
    zelvor->startWithParams(mallParams("sink"), recordInto(record));
    const bool running = record->waitFor(ZelvorStateRunning);
    zelvor->stop();
    // A public line: the entry object's warning for a facade asked while Off.
    const bool noFacade = zelvor->dataManager() == nullptr;
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string error = testing::internal::GetCapturedStderr();
    ZLVLogger::setLineSink(nullptr);

    EXPECT_TRUE(running);
    EXPECT_TRUE(noFacade);
    EXPECT_EQ(output, "");
    EXPECT_EQ(error, "");
    std::lock_guard lock(gEntrySinkMutex);
    const auto has = [](const std::string& text) {
        return std::any_of(gEntrySinkLines.begin(), gEntrySinkLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    for (const char* text : {"[Z++][__Zelvor::setState:", "] Zelvor state: Running", "] Zelvor state: Off",
                             " [Z][", "] Zelvor Library has not started. Cannot access Data Manager!"}) {
        EXPECT_TRUE(has(text)) << text;
    }
}

// The debug object reads the run mode of the start in force: in release mode its first simulation warns.
TEST_F(ZelvorTest, ASimulationAfterAReleaseStartWarnsOnce) {
    auto params = emptyParams();
    params->setMode(ZelvorReleaseMode::mode());
    zelvor->startWithParams(params, nullptr);
    LogCapture log;
    for (int round = 0; round < 2; ++round) {
        zelvor->zelvorDebug()->startSimulatingOutsideLocation(1);
        zelvor->zelvorDebug()->stopAllSimulations();
    }
    EXPECT_EQ(log.count("ZelvorDebug: simulated input replaces real input while a simulation runs."), 1u);
}

TEST_F(ZelvorTest, ThePreferredLanguageOrTheUsersFirst) {
    ScopedEnvironment languages("LANGUAGE", "fr:de");
    const struct {
        const char* preferred;
        const char* handed;
    } cases[] = {{"", "fr"}, {"xx", "fr"}, {"de-CH", "fr"}, {"de", "de"}, {"en", "en"}};
    for (const auto& c : cases) {
        auto params = emptyParams();
        params->setPreferredLanguage(c.preferred);
        zelvor->startWithParams(params, nullptr);
        EXPECT_EQ(zelvor->cpp()->getUserManager()->getPreferredLanguage(), c.handed) << c.preferred;
    }
}

// A loopback port that refuses every connection while the object lives: bound, so that nothing else can
// take it meanwhile, and never listening.
class RefusingLoopbackPort {
public:
    RefusingLoopbackPort() : _socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket >= 0 && ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            _port = ntohs(address.sin_port);
        }
    }
    ~RefusingLoopbackPort() {
        if (_socket >= 0) {
            ::close(_socket);
        }
    }
    RefusingLoopbackPort(const RefusingLoopbackPort&) = delete;
    RefusingLoopbackPort& operator=(const RefusingLoopbackPort&) = delete;

    int port() const { return _port; }

private:
    int _socket;
    int _port = 0;
};

// Each start an application can get wrong ends in the state the entry object's header documents, within
// the time it documents, with exactly one error line, which names the cause (and never a secret).
//
// Permission bits do not stop root, which runs these tests: the folder that cannot be written is /proc,
// where nobody may create a file, and the folder that cannot be created lies under a regular file. The
// failed logins are retried as the header says, in flushing periods of the network coordinator; the test
// shortens the period through the run-time configuration, so that the four attempts take about a second.
TEST_F(ZelvorTest, ABadStartEndsInItsDocumentedStateWithOneErrorLineNamingTheCause) {
    constexpr double kFlushingSeconds = 0.2;
    // Four attempts: the later ones one, two and three periods after the failure before.
    constexpr double kRetriedSeconds = 6 * kFlushingSeconds;
    // The longest a loaded machine may add to that; far below the default periods' 30 s.
    constexpr double kRetrySlackSeconds = 20.0;

    // An application's program-mode main loop, as the library expects one.
    const auto loop = ZLVMainLoop::makeForProgram();
    ZLVMainLoop::install(loop);
    loop->start();
    struct Uninstall {
        std::shared_ptr<ZLVMainLoop> loop;
        ~Uninstall() {
            Zelvor::shared()->stop();
            loop->stop();
            ZLVMainLoop::install(nullptr);
        }
    } uninstall{loop};
    const ShortFlushingPeriod retries(kFlushingSeconds);

    const std::string plainFile = folder->file("a-plain-file");
    std::ofstream(plainFile) << "not a folder";
    const RefusingLoopbackPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(refusing.port());
    const std::string notSet = "Base url and/or clientInternalIdentifier is not set, Zelvor will not start: ";
    const std::string failed = "Device registration failed, stopping (reason: ";
    constexpr const char* kWrongSecret = "not-the-entry-secret";

    // When the final state comes: before startWithParams returns; on the registration step, without a
    // request; after the login's four attempts.
    enum class Ends { beforeStartReturns, withoutRequest, afterRetries };
    struct Case {
        const char* name;
        std::function<void(ZLVParams&)> change;
        ZelvorState state;
        std::string cause;
        Ends ends;
        int64_t logins = 0; // the login requests that reach the backend
        ZLVReachability::Status reachability = ZLVReachability::reachableViaWiFi;
    };
    const std::vector<Case> cases = {
        {"files folder not writable", [](ZLVParams& p) { p.setInternalFilesPath("/proc"); }, ZelvorStateOff,
         "Internal files path /proc cannot be written (", Ends::beforeStartReturns},
        {"files folder under a file", [&](ZLVParams& p) { p.setInternalFilesPath(plainFile + "/files"); },
         ZelvorStateOff,
         "Internal files path " + plainFile +
             "/files cannot be created (Not a directory), Zelvor will not start",
         Ends::beforeStartReturns},
        {"no files folder", [](ZLVParams& p) { p.setInternalFilesPath(""); }, ZelvorStateOff,
         "Missing internal files path, Zelvor will not start", Ends::beforeStartReturns},
        {"empty address", [](ZLVParams& p) { p.setBaseUrl(""); }, ZelvorStateOff,
         notSet + "no base url in the parameters nor in the offline content's base configuration",
         Ends::beforeStartReturns},
        {"plain http to another host", [](ZLVParams& p) { p.setBaseUrl("http://backend.example"); },
         ZelvorStateOff,
         "Refusing base url http://backend.example: only https is allowed, except on a loopback host, Zelvor "
         "will not start",
         Ends::beforeStartReturns},
        {"no client identifier", [](ZLVParams& p) { p.setClientIdentifier(std::nullopt); }, ZelvorStateOff,
         notSet + "no client identifier in the parameters nor in the offline content's base configuration",
         Ends::beforeStartReturns},
        {"no network", [](ZLVParams&) {}, ZelvorStateNoInternet, failed + "No Internet)",
         Ends::withoutRequest, 0, ZLVReachability::notReachable},
        {"wrong secret", [&](ZLVParams& p) { p.setClientSecret(kWrongSecret); },
         ZelvorStateFailedRegistration, failed + "Request failed:Invalid client credentials)",
         Ends::afterRetries, 4},
        {"unreachable address", [&](ZLVParams& p) { p.setBaseUrl(unreachable); },
         ZelvorStateFailedRegistration, failed + "Failed to connect)", Ends::afterRetries},
    };
    int folderNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto params = mallParams("bad-start-" + std::to_string(++folderNumber));
        c.change(*params);
        ZLVReachability::setStatus(c.reachability);
        const auto before = backend->counters();
        const auto callback = std::make_shared<StateRecord>();
        LogCapture log;

        const auto started = std::chrono::steady_clock::now();
        zelvor->startWithParams(params, recordInto(callback));
        if (c.ends == Ends::beforeStartReturns) {
            EXPECT_EQ(zelvor->state(), c.state);
            EXPECT_EQ(callback->states(), (std::vector<ZelvorState>{ZelvorStateConfiguring, c.state}));
        } else {
            ASSERT_TRUE(callback->waitFor(c.state));
            EXPECT_EQ(callback->states(),
                      (std::vector<ZelvorState>{ZelvorStateConfiguring, ZelvorStateRegistering, c.state}));
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const auto after = backend->counters();
        EXPECT_EQ(after.logins + after.refusedLogins - before.logins - before.refusedLogins, c.logins);
        if (c.ends == Ends::afterRetries) {
            EXPECT_EQ(log.count("Package failed with code"), 4u);
            EXPECT_GE(seconds, kRetriedSeconds);
            EXPECT_LT(seconds, kRetriedSeconds + kRetrySlackSeconds);
        } else {
            EXPECT_FALSE(log.contains("Package failed with code"));
        }

        std::vector<std::string> errors;
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find(kEntrySecret), std::string::npos) << line;
            EXPECT_EQ(line.find(kWrongSecret), std::string::npos) << line;
            if (line.find("[‼️ERROR]") != std::string::npos) {
                errors.push_back(line);
            }
        }
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.cause), std::string::npos) << errors[0];
        zelvor->stop();
    }
}

} // namespace
