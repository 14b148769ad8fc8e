#include "engine/core/__Zelvor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ar/engine/__ZLVARController.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVUserManager.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVDeviceInformation.h"
#include "engine/core/ZLVStorageKey.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVGraphManager.h"
#include "engine/routing/__ZLVObstacleManager.h"
#include "engine/routing/__ZLVPathManager.h"
#include "engine/routing/__ZLVPathSession.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"
#include "engine/services/__ZLVLocationSharingManager.h"
#include "support/CoordinatorUserManager.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/TempFolder.h"
#include "support/TestTokens.h"
#include "support/TestUserManager.h"
#include "support/TestWatchdog.h"

namespace {

using State = __ZelvorState;
using Login = TestUserManager::Login;

constexpr const char* kBaseUrl = "https://backend.example";
constexpr const char* kClient = "client-1";
// MD5 hex digests computed independently (Python's hashlib).
constexpr const char* kDigestOfBaseAndClient =
    "8368fb02eb09932cebf40fec2818e5ef"; // "https://backend.example+client-1"
constexpr const char* kDigestOfClientOnly = "db2e4ae7b2868ecc8a3bb05a3fab8d3d"; // "+client-1"

// Parameters changed one way, and the error line that change brings.
struct ParameterCase {
    std::string name;
    std::function<void(__ZelvorParams&)> change;
    std::string error;
};

std::shared_ptr<__ZLVNetworkCoordinator> plainCoordinator() {
    return std::make_shared<__ZLVNetworkCoordinator>("", "", "");
}

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

class ZelvorTest : public ::testing::Test {
protected:
    ZelvorTest() {
        previousLevel_ = __ZLVLogger::minimumLevel();
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    }
    ~ZelvorTest() override {
        root.reset();
        __ZLVLogger::setMinimumLevel(previousLevel_);
    }

    std::unique_ptr<__Zelvor> makeRoot() {
        return std::make_unique<__Zelvor>("8.4.0", &plainCoordinator, &TestUserManager::make);
    }
    // The root with the engine's own user manager, which logs in at the parameters' backend.
    std::unique_ptr<__Zelvor> makeLoggingInRoot() {
        return std::make_unique<__Zelvor>("8.4.0", &plainCoordinator);
    }

    // Parameters that let the engine start: a files folder, a backend address and a client.
    __ZelvorParams startable() {
        __ZelvorParams params;
        params.internalFilesPath = folder.path() + "/files";
        params.baseUrl = kBaseUrl;
        params.clientIdentifier = kClient;
        params.environment = __ZLVEnvironment::QA;
        params.loginCredentials = {{__ZLVEnvironment::QA, "qa-secret"}};
        params.onStateChanged = [this](State state) { record(state); };
        return params;
    }

    // A new root, with nothing recorded or logged yet.
    void freshRoot() {
        root = makeRoot();
        log.clear();
        clearStates();
    }

    TestUserManager& user() { return static_cast<TestUserManager&>(*root->getUserManager()); }

    void record(State state) {
        std::lock_guard lock(statesMutex_);
        states_.push_back(state);
        statesChanged_.notify_all();
    }
    std::vector<State> states() {
        std::lock_guard lock(statesMutex_);
        return states_;
    }
    void clearStates() {
        std::lock_guard lock(statesMutex_);
        states_.clear();
    }
    // Waits until the state callback has reported `state` (the registration step runs on the root's queue).
    bool awaitState(State state) {
        std::unique_lock lock(statesMutex_);
        return statesChanged_.wait_for(lock, std::chrono::seconds(60), [&] {
            return std::find(states_.begin(), states_.end(), state) != states_.end();
        });
    }

    // Index of the first captured line holding every text, or -1.
    long lineIndex(const std::vector<std::string>& texts) const {
        const auto lines = log.lines();
        for (size_t index = 0; index < lines.size(); ++index) {
            bool all = true;
            for (const auto& text : texts) {
                all = all && lines[index].find(text) != std::string::npos;
            }
            if (all) {
                return static_cast<long>(index);
            }
        }
        return -1;
    }
    // Every line (function, message) is logged, in the order given.
    void expectLinesInOrder(const std::vector<std::pair<std::string, std::string>>& expected) const {
        long previous = -1;
        for (const auto& [function, message] : expected) {
            const long index = lineIndex({"[" + function + ":", message});
            EXPECT_GT(index, previous) << function << ": " << message;
            previous = index;
        }
    }

    // First: it also covers the root's destruction. The tests wait on the root's queues and on servers.
    TestWatchdog watchdog{std::chrono::seconds(120)};
    TempFolder folder;
    LogCapture log;
    std::unique_ptr<__Zelvor> root = makeRoot();

private:
    int previousLevel_;
    std::mutex statesMutex_;
    std::condition_variable statesChanged_;
    std::vector<State> states_;
};

TEST_F(ZelvorTest, ASuccessfulStartWalksToRunningAndLogsTheBannerOnceBeforeRegistering) {
    root->setParams(startable());
    root->start();
    ASSERT_TRUE(awaitState(State::Running));

    EXPECT_EQ(states(), (std::vector<State>{State::Configuring, State::Registering, State::Running}));
    EXPECT_EQ(log.count("ZELVOR LIBRARY INFO"), 1u);
    EXPECT_LT(lineIndex({"ZELVOR LIBRARY INFO"}), lineIndex({"Zelvor state: Registering"}));
    for (const char* text :
         {"Library Version : 8.4.0", "Configured Endpoint : https://backend.example", "Client : client-1 ()",
          "Zelvor Mode : QA", "========================================="}) {
        EXPECT_TRUE(log.contains(text)) << text;
    }
    EXPECT_EQ(user().loginCount(), 1);
    EXPECT_TRUE(root->getNetworkCoordinator()->isStarted());
}

TEST_F(ZelvorTest, AFailedLoginEndsInNoInternetOnlyForThatExactReason) {
    struct Case {
        std::string reason;
        State expected;
    };
    const std::vector<Case> cases = {
        {"No Internet", State::NoInternet},
        {"no internet", State::FailedRegistration},
        {"No Internet.", State::FailedRegistration},
        {"Unauthorized client", State::FailedRegistration},
    };
    root->setParams(startable());
    for (const auto& [reason, expected] : cases) {
        SCOPED_TRACE(reason);
        clearStates();
        user().setLogin(Login::Fails, reason);
        // A failure state accepts a new start.
        root->start();
        ASSERT_TRUE(awaitState(expected));
        EXPECT_EQ(states(), (std::vector<State>{State::Configuring, State::Registering, expected}));
        EXPECT_TRUE(log.contains("Device registration failed, stopping (reason: " + reason + ")"));
        EXPECT_FALSE(root->getNetworkCoordinator()->isStarted());
    }

    clearStates();
    user().setLogin(Login::NoInternet);
    root->start();
    ASSERT_TRUE(awaitState(State::NoInternet));

    // After a failure a start runs the whole way again.
    clearStates();
    user().setLogin(Login::Succeeds);
    root->start();
    ASSERT_TRUE(awaitState(State::Running));
    EXPECT_EQ(states(), (std::vector<State>{State::Configuring, State::Registering, State::Running}));
}

TEST_F(ZelvorTest, ManagersStartInTheirOrderAndStopInTheSameOrder) {
    // Every manager the root starts, in its order; the data manager (last) has no stop.
    const std::vector<std::pair<std::string, std::string>> managers = {
        {"__ZLVSiteBuildingManager", "SiteBuildingManager"},
        {"__ZLVAppStateManager", "AppStateManager"},
        {"__ZLVBeaconCodecManager", "BeaconCodecManager"},
        {"__ZLVPoiManager", "PoiManager"},
        {"__ZLVGraphManager", "GraphManager"},
        {"__ZLVObstacleManager", "ObstacleManager"},
        {"__ZLVPositionManager", "PositionManager"},
        {"__ZLVPathManager", "PathManager"},
        {"__ZLVGeofenceManager", "GeofenceManager"},
        {"__ZLVAnalyticsManager", "AnalyticsManager"},
        {"__ZLVMaintenanceManager", "MaintenanceManager"},
        {"__ZLVLocationSharingManager", "LocationSharingManager"},
    };
    root->setParams(startable());
    root->start();
    ASSERT_TRUE(awaitState(State::Running));
    std::vector<std::pair<std::string, std::string>> started;
    for (const auto& [cls, name] : managers) {
        started.push_back({cls + "::start", name + " initialized"});
    }
    started.push_back({"__ZLVDataManager::start", "DataManager started"});
    expectLinesInOrder(started);
    EXPECT_LT(lineIndex({"DataManager started"}), lineIndex({"Zelvor state: Running"}));
    EXPECT_EQ(log.count("DataManager started"), 1u);

    log.clear();
    root->stop();
    std::vector<std::pair<std::string, std::string>> stopped;
    for (const auto& [cls, name] : managers) {
        stopped.push_back({cls + "::stop", name + " stopped"});
    }
    expectLinesInOrder(stopped);
    EXPECT_LT(lineIndex({"NetworkCoordinator stopped"}), lineIndex({"AppStateManager stopped"}));
    EXPECT_EQ(states().back(), State::Off);
    EXPECT_FALSE(root->getNetworkCoordinator()->isStarted());
}

TEST_F(ZelvorTest, AStopDuringALoginEndsInOffAndStopsTheManagersThatNeverStarted) {
    root->setParams(startable());
    user().setLogin(Login::BlocksUntilReleased);
    root->start();
    user().awaitBlockedLogin();

    std::thread stopper([this] { root->stop(); });
    // The stop has raised its flag once it stops the network coordinator.
    ASSERT_TRUE(log.waitFor("Stopping NetworkCoordinator"));
    user().release();
    stopper.join();

    EXPECT_EQ(states(), (std::vector<State>{State::Configuring, State::Registering, State::Off}));
    EXPECT_FALSE(log.contains("Zelvor state: Running"));
    // The stops of managers that were never started, in the stop order (the others are silent).
    expectLinesInOrder({{"__ZLVSiteBuildingManager::stop", "Not started - skipping stop"},
                        {"__ZLVAppStateManager::stop", "Not started, skipping stop"},
                        {"__ZLVBeaconCodecManager::stop", "Not started, skipping stop"},
                        {"__ZLVPoiManager::stop", "PoiManager is already stopped, won't stop again"},
                        {"__ZLVAnalyticsManager::stop", "Not started, skipping stop"}});
}

// The one error line names the cause; nothing that follows from it is logged as a warning or an error.
TEST_F(ZelvorTest, StartGoesBackToOffWithoutFilesFolderBackendAddressOrClient) {
    const std::string notSet = "Base url and/or clientInternalIdentifier is not set, Zelvor will not start: ";
    const std::string plainFile = folder.path() + "/plain-file";
    writeFile(plainFile, "not a folder");
    const std::vector<ParameterCase> cases = {
        {"no files folder", [](__ZelvorParams& p) { p.internalFilesPath.clear(); },
         "Missing internal files path, Zelvor will not start"},
        {"files folder under a file", [&](__ZelvorParams& p) { p.internalFilesPath = plainFile + "/files"; },
         "Internal files path " + plainFile +
             "/files cannot be created (Not a directory), Zelvor will not start"},
        // No one may create a file there, root included.
        {"files folder that cannot be written", [](__ZelvorParams& p) { p.internalFilesPath = "/proc"; },
         "Internal files path /proc cannot be written ("},
        {"no base address", [](__ZelvorParams& p) { p.baseUrl.clear(); },
         notSet + "no base url in the parameters, and no resources folder for an offline content archive"},
        {"no client", [](__ZelvorParams& p) { p.clientIdentifier.clear(); },
         notSet + "no client identifier in the parameters, and no resources folder for an offline content "
                  "archive"},
        {"neither",
         [](__ZelvorParams& p) {
             p.clientIdentifier.clear();
             p.baseUrl.clear();
         },
         notSet + "no base url and no client identifier in the parameters, and no resources folder"},
        {"plain http to a remote host", [](__ZelvorParams& p) { p.baseUrl = "http://backend.example"; },
         "Refusing base url http://backend.example: only https is allowed, except on a loopback host, Zelvor "
         "will not start"},
    };
    for (const auto& [name, change, error] : cases) {
        SCOPED_TRACE(name);
        freshRoot();
        __ZelvorParams params = startable();
        change(params);
        root->setParams(params);
        root->start();
        EXPECT_EQ(states(), (std::vector<State>{State::Configuring, State::Off}));
        EXPECT_FALSE(log.contains("ZELVOR LIBRARY INFO"));
        EXPECT_EQ(user().loginCount(), 0);
        std::vector<std::string> raised;
        for (const std::string& line : log.lines()) {
            if (line.find("ERROR]") != std::string::npos || line.find("WARNING]") != std::string::npos) {
                raised.push_back(line);
            }
        }
        ASSERT_EQ(raised.size(), 1u) << ::testing::PrintToString(raised);
        EXPECT_NE(raised[0].find("ERROR] " + error), std::string::npos) << raised[0];
        // A second start with the same parameters says it again.
        log.clear();
        root->setParams(params);
        root->start();
        EXPECT_EQ(log.count(error), 1u);
    }
}

// A files folder that could not be used is tried again by the next parameters, even the same ones.
TEST_F(ZelvorTest, AFilesFolderMendedAfterARefusedStartIsTakenUp) {
    const std::string files = folder.path() + "/in-the-way";
    writeFile(files, "not a folder");
    __ZelvorParams params = startable();
    params.internalFilesPath = files;
    root->setParams(params);
    root->start();
    ASSERT_TRUE(log.contains("Internal files path " + files + " cannot be created"));

    std::filesystem::remove(files);
    log.clear();
    root->setParams(params);
    root->start();
    ASSERT_TRUE(awaitState(State::Running));
    EXPECT_FALSE(log.contains("Zelvor will not start"));
    EXPECT_TRUE(std::filesystem::is_directory(files));
}

TEST_F(ZelvorTest, APlainHttpBackendOnALoopbackHostIsAccepted) {
    __ZelvorParams params = startable();
    params.baseUrl = "http://127.0.0.1:8080";
    root->setParams(params);
    root->start();
    ASSERT_TRUE(awaitState(State::Running));
    EXPECT_TRUE(log.contains("Configured Endpoint : http://127.0.0.1:8080"));
}

TEST_F(ZelvorTest, StartedEngineRefusesStartAndParametersAndStopWhileOffSaysNothing) {
    root->stop();
    EXPECT_TRUE(states().empty());
    EXPECT_FALSE(log.contains("Zelvor state:"));

    __ZelvorParams params = startable();
    params.platformName = "Linux";
    root->setParams(params);
    root->start();
    ASSERT_TRUE(awaitState(State::Running));

    root->start();
    EXPECT_TRUE(log.contains("Zelvor is already started, will do nothing"));
    params.platformName = "Changed";
    root->setParams(params);
    EXPECT_TRUE(log.contains("Will not set params on a running Zelvor instance, call stop first"));
    EXPECT_EQ(ZLV::getPlatformName(), "Linux");
    EXPECT_EQ(states(), (std::vector<State>{State::Configuring, State::Registering, State::Running}));
}

// Records what the storage callbacks were asked to open.
struct StorageCalls {
    std::vector<std::string> paths;
    std::vector<std::string> keyInputs;

    void install(__ZelvorParams& params) {
        params.initializeNetworkStorage = [this](__Zelvor&, const std::string& path,
                                                 const std::string& keyInput) {
            paths.push_back(path);
            keyInputs.push_back(keyInput);
        };
        params.initializeDataStorage = params.initializeNetworkStorage;
    }
};

TEST_F(ZelvorTest, TheDatabaseNameCarriesQualifierEnvironmentSuffixAndDigest) {
    struct Case {
        int environment;
        std::string qualifier;
        std::string name;
        bool invalidEnvironment;
    };
    const std::string digest = kDigestOfBaseAndClient;
    const std::vector<Case> cases = {
        {2, "", "zelvor-data-storage-qa" + digest, false},
        {4, "", "zelvor-data-storage" + digest, false},
        {1, "tenant.a", "zelvor-data-storagetenant.a-dev" + digest, false},
        {3, "T_1", "zelvor-data-storageT_1-pre" + digest, false},
        {0, "", "zelvor-data-storage" + digest, true},
        {7, "", "zelvor-data-storage" + digest, true},
    };
    for (const auto& [environment, qualifier, name, invalidEnvironment] : cases) {
        SCOPED_TRACE(name);
        freshRoot();
        StorageCalls calls;
        __ZelvorParams params = startable();
        params.environment = static_cast<__ZLVEnvironment>(environment);
        params.clientQualifier = qualifier;
        calls.install(params);
        root->setParams(params);

        const std::string files = folder.path() + "/files";
        EXPECT_EQ(calls.paths, (std::vector<std::string>(2, files + "/" + name + ".sqlite3")));
        EXPECT_EQ(calls.keyInputs, (std::vector<std::string>(2, qualifier)));
        EXPECT_TRUE(std::filesystem::is_directory(files));
        EXPECT_EQ(log.count("Invalid environment value, defaulting to production"),
                  invalidEnvironment ? 1u : 0u);
    }
}

TEST_F(ZelvorTest, ParametersWithTheSameStorageKeysDoNoStorageWorkAgain) {
    StorageCalls calls;
    __ZelvorParams params = startable();
    calls.install(params);
    root->setParams(params);
    ASSERT_EQ(calls.paths.size(), 2u);

    params.proxyUrl = "http://proxy.example:3128";
    params.resourcesFolder = folder.path() + "/resources";
    params.platformName = "Second";
    root->setParams(params);
    EXPECT_EQ(calls.paths.size(), 2u);
    // Device information is copied on every accepted call.
    EXPECT_EQ(ZLV::getPlatformName(), "Second");

    params.clientQualifier = "other";
    root->setParams(params);
    EXPECT_EQ(calls.paths.size(), 4u);
}

// The cache resets of a change of storage keys, in the root's order (the configuration first).
const std::vector<std::pair<std::string, std::string>> kCacheResets = {
    {"__ZLVConfigurationManager::resetCache", "ConfigurationManager cache reset"},
    {"__ZLVSiteBuildingManager::resetCache", "SiteBuildingManager cache reset"},
    {"__ZLVDataManager::resetCache", "DataManager cache reset"},
    {"__ZLVGraphManager::resetCache", "GraphManager cache reset"},
    {"__ZLVObstacleManager::resetCache", "ObstacleManager cache reset"},
    {"__ZLVGeofenceManager::resetCache", "GeofenceManager cache reset"},
    {"__ZLVPoiManager::resetCache", "PoiManager cache reset"},
    {"__ZLVBeaconCodecManager::resetCache", "BeaconCodecManager cache reset"},
    {"__ZLVUserManager::resetCache", "UserManager cache reset"},
};

TEST_F(ZelvorTest, ChangedStorageKeysResetEveryCacheAndHandTheLazyLoadingFlagOn) {
    const auto lazy = [this] {
        return std::vector<bool>{root->getGraphManager()->getShouldLoadContentLazily(),
                                 root->getObstacleManager()->getShouldLoadContentLazily(),
                                 root->getPoiManager()->getShouldLoadContentLazily()};
    };
    __ZelvorParams params = startable();
    params.shouldLoadContentLazily = true;
    root->setParams(params);
    expectLinesInOrder(kCacheResets);
    for (const auto& [function, message] : kCacheResets) {
        EXPECT_EQ(log.count(message), 1u) << message;
    }
    EXPECT_EQ(lazy(), std::vector<bool>(3, true));

    // Same keys: neither caches nor the flag are touched.
    log.clear();
    params.shouldLoadContentLazily = false;
    root->setParams(params);
    for (const auto& [function, message] : kCacheResets) {
        EXPECT_FALSE(log.contains(message)) << message;
    }
    EXPECT_EQ(lazy(), std::vector<bool>(3, true));

    params.clientQualifier = "other";
    root->setParams(params);
    expectLinesInOrder(kCacheResets);
    EXPECT_EQ(lazy(), std::vector<bool>(3, false));
}

TEST_F(ZelvorTest, TheProxyReachesTheNetworkCoordinatorOnEveryAcceptedCall) {
    __ZelvorParams params = startable();
    params.proxyUrl = "http://proxy.example:3128";
    root->setParams(params);
    EXPECT_EQ(root->getNetworkCoordinator()->getProxy(), "http://proxy.example:3128");
    // The storage keys are the same: the proxy is applied all the same, and an empty one clears it.
    params.proxyUrl = "http://other.example:8080";
    root->setParams(params);
    EXPECT_EQ(root->getNetworkCoordinator()->getProxy(), "http://other.example:8080");
    params.proxyUrl.clear();
    root->setParams(params);
    EXPECT_EQ(root->getNetworkCoordinator()->getProxy(), "");
}

TEST_F(ZelvorTest, TheOfflineArchiveNameCarriesTheEnvironmentSuffix) {
    struct Case {
        __ZLVEnvironment environment;
        std::string archive; // the file present in the resources folder
        bool found;
    };
    const std::vector<Case> cases = {
        {__ZLVEnvironment::QA, "ZelvorContent-qa.zip", true},
        {__ZLVEnvironment::QA, "ZelvorContent.zip", false},
        {__ZLVEnvironment::Production, "ZelvorContent.zip", true},
        {__ZLVEnvironment::Production, "ZelvorContent-qa.zip", false},
        {static_cast<__ZLVEnvironment>(1), "ZelvorContent-dev.zip", true},
        {static_cast<__ZLVEnvironment>(3), "ZelvorContent-pre.zip", true},
    };
    for (const auto& [environment, archive, found] : cases) {
        SCOPED_TRACE(archive + " in environment " + std::to_string(static_cast<int>(environment)));
        freshRoot();
        const std::string resources =
            folder.path() + "/resources-" + std::to_string(static_cast<int>(environment)) + archive;
        writeFile(resources + "/" + archive, "not read yet");
        __ZelvorParams params = startable();
        // Without a client the archive is required: the start's refusal names the one it looked for.
        params.clientIdentifier.clear();
        params.environment = environment;
        params.resourcesFolder = resources;
        root->setParams(params);
        root->start();
        const std::string looked =
            environment == __ZLVEnvironment::QA ? "ZelvorContent-qa.zip" : "ZelvorContent.zip";
        EXPECT_EQ(log.contains("and no offline content archive " + resources + "/" + looked), !found);
        EXPECT_EQ(log.contains("nor in the offline content's base configuration"), found);
    }
}

TEST_F(ZelvorTest, OldCacheFilesAreLimitedToOneHundred) {
    // Stale cache files of other clients in the files folder, none of them the current database.
    const std::string files = folder.path() + "/files";
    for (int count : {100, 101}) {
        SCOPED_TRACE(count);
        for (int index = 0; index < count; ++index) {
            writeFile(files + "/zelvor-data-storage-old" + std::to_string(index) + ".sqlite3", "x");
        }
        freshRoot();
        StorageCalls calls;
        __ZelvorParams params = startable();
        calls.install(params);
        root->setParams(params);
        const std::string overLimit = "is overlimit (total bytes: " + std::to_string(count) +
                                      ", total file count: " + std::to_string(count) + ")";
        EXPECT_EQ(log.contains(overLimit), count > 100);
    }
}

TEST_F(ZelvorTest, RefusedParametersChangeNothing) {
    const std::string callbacks = "Storage callbacks are not set, will not set params";
    const std::string qualifier = "Client qualifier may only hold letters, digits, '.', '_' and '-'";
    const std::vector<ParameterCase> cases = {
        {"no network storage callback", [](__ZelvorParams& p) { p.initializeNetworkStorage = nullptr; },
         callbacks},
        {"no data storage callback", [](__ZelvorParams& p) { p.initializeDataStorage = nullptr; }, callbacks},
        {"qualifier climbing folders", [](__ZelvorParams& p) { p.clientQualifier = "/../../etc"; },
         qualifier},
        {"qualifier with a blank", [](__ZelvorParams& p) { p.clientQualifier = "tenant a"; }, qualifier},
        {"qualifier with a slash", [](__ZelvorParams& p) { p.clientQualifier = "a/b"; }, qualifier},
    };
    ZLV::setPlatformName("Before");
    for (const auto& [name, change, error] : cases) {
        SCOPED_TRACE(name);
        freshRoot();
        __ZelvorParams params = startable();
        params.platformName = "After";
        change(params);
        root->setParams(params);
        EXPECT_TRUE(log.contains(error));
        EXPECT_EQ(ZLV::getPlatformName(), "Before");
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
        // The engine still has no parameters: it cannot get stuck in Configuring.
        root->start();
        EXPECT_TRUE(log.contains("Missing internal files path, Zelvor will not start"));
        EXPECT_TRUE(log.contains("Zelvor state: Off"));
    }
}

TEST_F(ZelvorTest, AnEmptyStateCallbackIsSkipped) {
    __ZelvorParams params = startable();
    params.onStateChanged = nullptr;
    root->setParams(params);
    root->start();
    ASSERT_TRUE(log.waitFor("Zelvor state: Running"));
    // The state line is logged before the callback is looked up: let the registration job finish
    // (the banner is a job on the same queue) before giving the root a callback.
    root->logLibraryInformation();
    root->setOnStateChanged([this](State state) { record(state); });
    root->stop();
    EXPECT_EQ(states(), (std::vector<State>{State::Off}));
}

TEST_F(ZelvorTest, BothConnectionsOfTheDatabaseUseOneKeyThatOutlivesTheRoot) {
    __ZelvorParams params = startable();
    params.clientQualifier = "tenant-a";
    const std::string database =
        params.internalFilesPath + "/zelvor-data-storagetenant-a-qa" + kDigestOfBaseAndClient + ".sqlite3";
    const std::string unreadable = "Something is wrong with the DB, could be encryption";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        root = makeRoot();
        root->setParams(params);
        root->start();
        ASSERT_TRUE(awaitState(State::Running));
        root->stop();
        EXPECT_FALSE(log.contains(unreadable));
    }
    ASSERT_TRUE(std::filesystem::exists(database));
    std::string header(16, '\0');
    std::ifstream(database, std::ios::binary).read(header.data(), 16);
    EXPECT_NE(header, std::string("SQLite format 3\0", 16));
    const auto permissions =
        std::filesystem::status(params.internalFilesPath + "/" + ZLV::kStorageKeyMaterialFileName)
            .permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Keys of different inputs on the one file: each opening takes the other's file for damaged.
    root = makeRoot();
    params.initializeNetworkStorage = [](__Zelvor& engine, const std::string& path, const std::string&) {
        engine.getNetworkCoordinator()->initializeStorage(path, ZLV::buildStorageKey(""));
    };
    root->setParams(params);
    EXPECT_TRUE(log.contains(unreadable));
}

// The base configuration file of the offline archive, unpacked into the offline data folder.
std::string baseConfigurationPath(const __ZelvorParams& params, const std::string& digest) {
    return params.internalFilesPath + "/zelvor-offline-data" + params.clientQualifier + "-qa" + digest +
           "/baseconfiguration.json";
}

// Stores `configuration` (JSON) as the global configuration the backend sent, in the database of
// `params` (environment QA) named with `digest`, as an earlier run of the engine would have.
void storeGlobalConfiguration(const __ZelvorParams& params, const std::string& digest,
                              const std::string& configuration) {
    std::filesystem::create_directories(params.internalFilesPath);
    ZLV::useInstallationKeyMaterial(params.internalFilesPath);
    __ZLVDataStorage storage;
    storage.init(params.internalFilesPath + "/zelvor-data-storage" + params.clientQualifier + "-qa" + digest +
                     ".sqlite3",
                 ZLV::buildStorageKey(params.clientQualifier));
    JsonDocument document(configuration);
    ASSERT_TRUE(document.ok()) << configuration;
    storage.setGlobalConfiguration(
        std::make_shared<__ZLVConfiguration>(document.root(), ZLV::kUnset, ZLV::kUnset));
}

TEST_F(ZelvorTest, TheBackendAddressNeverComesFromAConfigurationTheBackendSent) {
    __ZelvorParams params = startable();
    params.baseUrl.clear();
    params.resourcesFolder = folder.path() + "/resources";
    // A global configuration stored from the backend names another address.
    storeGlobalConfiguration(params, kDigestOfClientOnly, R"({"baseUrl": "https://elsewhere.example"})");

    // Without an address in the archive's base configuration there is none.
    root->setParams(params);
    EXPECT_EQ(root->getConfigurationManager()->getGlobalConfiguration()->getSdkConfiguration()->getString(
                  "baseUrl"),
              "https://elsewhere.example");
    root->start();
    EXPECT_TRUE(log.contains("Base url and/or clientInternalIdentifier is not set, Zelvor will not start"));

    // The archive's base configuration is the application's own.
    writeFile(baseConfigurationPath(params, kDigestOfClientOnly),
              R"({"baseUrl": "https://archive.example"})");
    root = makeRoot();
    root->setParams(params);
    root->start();
    ASSERT_TRUE(awaitState(State::Running));
    EXPECT_TRUE(log.contains("Configured Endpoint : https://archive.example"));
    EXPECT_FALSE(log.contains("Setting base url to https://elsewhere.example"));
}

TEST_F(ZelvorTest, OfflineFoldersWithoutTheirCacheDatabaseAreRemoved) {
    namespace fs = std::filesystem;
    const std::string files = folder.path() + "/files";
    __ZelvorParams params = startable();
    // Left by starts against other backend addresses or clients: a folder whose database is gone...
    writeFile(files + "/zelvor-offline-data-qa0123/baseconfiguration.json", "{}");
    writeFile(files + "/zelvor-offline-data-qa0123/1/pois.json", "{}");
    // ...one whose database stays...
    writeFile(files + "/zelvor-offline-datatenant-b-qa4567/baseconfiguration.json", "{}");
    writeFile(files + "/zelvor-data-storagetenant-b-qa4567.sqlite3", "x");
    // ...and of 100 more databases the oldest, which the file limit deletes in this very start.
    for (int index = 0; index < 100; ++index) {
        writeFile(files + "/zelvor-data-storage-old" + std::to_string(index) + ".sqlite3", "x");
    }
    fs::last_write_time(files + "/zelvor-data-storage-old0.sqlite3",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    writeFile(files + "/zelvor-offline-data-old0/baseconfiguration.json", "{}");
    writeFile(files + "/zelvor-offline-data-old1/baseconfiguration.json", "{}");
    // This start's own folder, whose database is made only after the clean-up.
    writeFile(baseConfigurationPath(params, kDigestOfBaseAndClient), "{}");
    // Not folders the engine made: a link to a folder elsewhere, a file.
    writeFile(folder.path() + "/elsewhere/keep.json", "{}");
    fs::create_directory_symlink(folder.path() + "/elsewhere", files + "/zelvor-offline-data-qa89ab");
    writeFile(files + "/zelvor-offline-data-qacdef", "x");

    root->setParams(params);
    EXPECT_FALSE(fs::exists(files + "/zelvor-offline-data-qa0123"));
    EXPECT_FALSE(fs::exists(files + "/zelvor-offline-data-old0"));
    EXPECT_TRUE(log.contains("Offline data folder zelvor-offline-data-qa0123 has no cache database left"));
    EXPECT_TRUE(fs::exists(files + "/zelvor-offline-datatenant-b-qa4567/baseconfiguration.json"));
    EXPECT_TRUE(fs::exists(files + "/zelvor-offline-data-old1/baseconfiguration.json"));
    EXPECT_TRUE(fs::exists(baseConfigurationPath(params, kDigestOfBaseAndClient)));
    EXPECT_TRUE(fs::is_symlink(files + "/zelvor-offline-data-qa89ab"));
    EXPECT_TRUE(fs::exists(folder.path() + "/elsewhere/keep.json"));
    EXPECT_TRUE(fs::is_regular_file(files + "/zelvor-offline-data-qacdef"));
}

TEST_F(ZelvorTest, DestructionStopsToOffAndEndsEveryQueue) {
    struct Case {
        std::string name;
        std::function<void()> before;
        bool started;
    };
    const std::vector<Case> cases = {
        {"never started", [] {}, false},
        {"running",
         [this] {
             root->setParams(startable());
             root->start();
             ASSERT_TRUE(awaitState(State::Running));
         },
         true},
        {"registration pending",
         [this] {
             root->setParams(startable());
             root->start();
         },
         true},
        {"stopped",
         [this] {
             root->setParams(startable());
             root->start();
             ASSERT_TRUE(awaitState(State::Running));
             root->stop();
         },
         true},
    };
    for (const auto& [name, before, started] : cases) {
        SCOPED_TRACE(name);
        root = makeRoot();
        clearStates();
        before();
        const auto graphManager = root->getGraphManager();
        root.reset();
        if (started) {
            ASSERT_FALSE(states().empty());
            EXPECT_EQ(states().back(), State::Off);
        } else {
            EXPECT_TRUE(states().empty());
        }
        // Its queue has ended: a start no longer runs.
        log.clear();
        graphManager->start();
        EXPECT_FALSE(log.contains("GraphManager initialized"));
    }
}

TEST_F(ZelvorTest, DestructionDuringALoginWaitsForItAndNeverRuns) {
    root->setParams(startable());
    user().setLogin(Login::BlocksUntilReleased);
    root->start();
    user().awaitBlockedLogin();
    // Kept past the root's destruction, to release the login from here.
    const auto login = std::static_pointer_cast<TestUserManager>(root->getUserManager());

    std::thread destroyer([this] { root.reset(); });
    ASSERT_TRUE(log.waitFor("Stopping NetworkCoordinator"));
    login->release();
    destroyer.join();
    EXPECT_EQ(states(), (std::vector<State>{State::Configuring, State::Registering, State::Off}));
}

TEST_F(ZelvorTest, TheEngineUserManagerLogsInAgainstTheLoopbackBackendAndTheEngineRuns) {
    LoopbackBackend backend;
    const std::string token = TestTokens::unsignedToken(static_cast<int64_t>(std::time(nullptr)) + 7200);
    backend.respond("POST", "/api/v8/auth/token", 200, "{\"access_token\":\"" + token + "\"}");
    // The user manager takes its login straight from the root's coordinator.
    auto made = std::make_shared<std::shared_ptr<__ZLVNetworkCoordinator>>();
    root = std::make_unique<__Zelvor>(
        "8.4.0",
        [made] {
            *made = plainCoordinator();
            return *made;
        },
        [made](auto, std::shared_ptr<__ZLVDataStorage> storage, auto) {
            return std::make_shared<CoordinatorUserManager>(*made, std::move(storage));
        });
    log.clear();
    __ZelvorParams params = startable();
    params.baseUrl = backend.baseUrl();
    params.deviceIdentifier = "device-7";
    root->setParams(params);
    root->start();
    ASSERT_TRUE(awaitState(State::Running));
    EXPECT_EQ(states(), (std::vector<State>{State::Configuring, State::Registering, State::Running}));
    EXPECT_TRUE(log.contains("Authenticating for the first time"));
    EXPECT_TRUE(log.contains("Successfully authenticated"));
    size_t logins = 0;
    for (const auto& request : backend.requests()) {
        if (request.path == "/api/v8/auth/token") {
            ++logins;
            EXPECT_NE(request.body.find("\"client_secret\":\"qa-secret\""), std::string::npos);
        }
    }
    EXPECT_EQ(logins, 1u);
    const auto session = root->getUserManager()->getUserSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->getJwtToken(), token);
    EXPECT_EQ(session->getDeviceIdentifier(), "device-7");
    EXPECT_EQ(root->getNetworkCoordinator()->getDeviceIdentifier(), "device-7");
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("qa-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
}

// The loopback backend of the tests that run the engine's own login: every login gets one access token,
// every path without a route the backend's 404.
class LoginBackend {
public:
    static constexpr const char* kLoginPath = "/api/v8/auth/token";

    LoginBackend() { backend.respond("POST", kLoginPath, 200, "{\"access_token\":\"" + token + "\"}"); }

    std::string baseUrl() const { return backend.baseUrl(); }
    size_t count() const { return backend.requests().size(); }
    // The requests since the first `from` up to and with the first that is not a login; a test failure
    // when none arrives within 10 s.
    std::vector<LoopbackBackend::RecordedRequest> untilFirstNotALogin(size_t from) const {
        awaitRequest([](const auto& request) { return request.path != kLoginPath; }, from);
        auto requests = since(from);
        const auto first = std::find_if(requests.begin(), requests.end(),
                                        [](const auto& request) { return request.path != kLoginPath; });
        requests.erase(first == requests.end() ? first : first + 1, requests.end());
        return requests;
    }
    // Waits until a request that `matches` has arrived since the first `from`; a test failure (false)
    // when none arrives within 10 s.
    template <class Match> bool awaitRequest(Match matches, size_t from = 0) const {
        for (;;) {
            const auto requests = since(from);
            if (std::any_of(requests.begin(), requests.end(), matches)) {
                return true;
            }
            if (!backend.waitForRequests(from + requests.size() + 1, std::chrono::seconds(10))) {
                ADD_FAILURE() << "the request awaited never arrived";
                return false;
            }
        }
    }
    std::vector<LoopbackBackend::RecordedRequest> since(size_t from) const {
        const auto all = backend.requests();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }

    LoopbackBackend backend;
    const std::string token = TestTokens::unsignedToken(static_cast<int64_t>(std::time(nullptr)) + 7200);
};

// Checks that `requests` are the logins expected (each naming `client`), then one authorised request
// with the access token of `server` and `device`.
void expectLoginsThenAnAuthorisedRequest(const LoginBackend& server,
                                         const std::vector<LoopbackBackend::RecordedRequest>& requests,
                                         size_t logins, const std::string& client,
                                         const std::string& device) {
    ASSERT_EQ(requests.size(), logins + 1);
    for (size_t index = 0; index < logins; ++index) {
        EXPECT_EQ(requests[index].path, LoginBackend::kLoginPath);
        EXPECT_NE(requests[index].body.find("\"client_id\":\"" + client + "\""), std::string::npos)
            << requests[index].body;
    }
    EXPECT_EQ(requests.back().header("Authorization"), "Bearer " + server.token) << requests.back().path;
    EXPECT_EQ(requests.back().header("deviceIdentifier"), device);
}

TEST_F(ZelvorTest, ARestartWithAStoredLoginSendsItsFirstAuthorisedRequestWithoutANewLogin) {
    LoginBackend server;
    __ZelvorParams params = startable();
    params.baseUrl = server.baseUrl();
    params.deviceIdentifier = "device-7";
    // The first start logs in; the restart finds the login stored and still valid. Its token must reach
    // the network coordinator, or every authorised request waits for a token for ever.
    for (const size_t logins : {1u, 0u}) {
        SCOPED_TRACE(logins == 1 ? "first start" : "restart");
        const size_t before = server.count();
        root = makeLoggingInRoot();
        clearStates();
        root->setParams(params);
        root->start();
        ASSERT_TRUE(awaitState(State::Running));
        // The data manager's first request (the content versions) needs the token.
        expectLoginsThenAnAuthorisedRequest(server, server.untilFirstNotALogin(before), logins, kClient,
                                            "device-7");
        root.reset();
    }
}

} // namespace

namespace {

TEST_F(ZelvorTest, ARestartWithAnotherClientOfTheArchiveEmptiesTheCacheOnce) {
    LoginBackend server;
    __ZelvorParams params = startable();
    params.baseUrl = server.baseUrl();
    params.clientIdentifier.clear();
    params.deviceIdentifier = "device-7";
    params.resourcesFolder = folder.path() + "/resources";
    const std::string digest = ZLV::md5Hex(params.baseUrl + "+");
    const std::string reset = "clientInternalIdentifier is not the same as last start, reseting storage";
    struct Run {
        std::string client;
        size_t logins;
        bool resets;
    };
    // The first start records its client, although nothing was stored before. The change empties the
    // cache, and with it the other client's stored login: client B logs in for itself. Only the change
    // does: the next start of client B finds its own login.
    const std::vector<Run> runs = {{"client-A", 1, false}, {"client-B", 1, true}, {"client-B", 0, false}};
    for (const auto& [client, logins, resets] : runs) {
        SCOPED_TRACE(client + (resets ? " after client-A" : ""));
        writeFile(baseConfigurationPath(params, digest), R"({"clientIdentifier": ")" + client + R"("})");
        const size_t before = server.count();
        root = makeLoggingInRoot();
        log.clear();
        clearStates();
        root->setParams(params);
        EXPECT_EQ(log.count(reset), resets ? 1u : 0u);
        root->start();
        ASSERT_TRUE(awaitState(State::Running));
        EXPECT_TRUE(log.contains("Client : " + client + " ()"));
        expectLoginsThenAnAuthorisedRequest(server, server.untilFirstNotALogin(before), logins, client,
                                            "device-7");
        root.reset();
    }
}

TEST_F(ZelvorTest, ARestartWithLocationSharingSwitchedOffNeverPolls) {
    LoginBackend server;
    const std::string poll = "/api/v8/location-sharing/positions";
    server.backend.respond("GET", poll, 200, "[]");
    __ZelvorParams params = startable();
    params.baseUrl = server.baseUrl();
    const std::string digest = ZLV::md5Hex(params.baseUrl + "+" + kClient);
    constexpr double kPollPeriodSeconds = 0.05;
    // The setting as the backend's configuration: stored on before the first start, off before the
    // restart. The application is in the foreground from the start.
    for (const bool sharing : {true, false}) {
        SCOPED_TRACE(sharing ? "sharing on" : "restart with sharing off");
        storeGlobalConfiguration(params, digest,
                                 R"({"locationSharingConfiguration": {"isSeeOtherPeopleOnlineEnabled": )" +
                                     std::string(sharing ? "true" : "false") +
                                     R"(, "onlineLocationPollFrequencyInSeconds": )" +
                                     std::to_string(kPollPeriodSeconds) + "}}");
        root = makeLoggingInRoot();
        log.clear();
        clearStates();
        root->setParams(params);
        root->getAppStateManager()->onAppStateChanged(__ZLVNativeAppState::DidBecomeActive);
        root->start();
        ASSERT_TRUE(awaitState(State::Running));
        if (sharing) {
            // The set-up polls: the restart below differs only in the setting.
            EXPECT_TRUE(server.awaitRequest([&](const auto& request) { return request.path == poll; }));
        } else {
            // The manager's start set its period with a job on its queue; once a period has passed after
            // that job, a tick is due, and a due tick runs before any job queued later. The wait only
            // makes the tick due: how slowly the machine runs does not matter.
            const auto sharingQueue = root->getLocationSharingManager()->getQueue();
            sharingQueue->dispatchSync([] {});
            std::this_thread::sleep_for(std::chrono::duration<double>(2 * kPollPeriodSeconds));
            sharingQueue->dispatchSync([] {});
            // A poll of that tick has been handed to the network coordinator, which logs each request
            // it takes ("Request to <address>") on its queue.
            EXPECT_TRUE(root->getNetworkCoordinator()->isStarted());
            EXPECT_FALSE(log.contains(poll));
        }
        root.reset();
    }
}

// Hears the AR controller's ready state, on the controller's queue.
class ARReadyRecorder : public __ZLVARControllerListener {
public:
    void onARControllerChangedReadyState(bool isReady) override {
        std::lock_guard lock(_mutex);
        _ready = isReady;
        _changed.notify_all();
    }
    // Fails after 20 s: never hangs.
    bool awaitReady() {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(20), [this] { return _ready; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _ready = false;
};

// Hears the sites whose content has become complete.
class SiteReadyRecorder : public __ZLVDataManagerListener {
public:
    void onDataManagerReadyForSite(std::shared_ptr<__ZLVSite> site) override {
        std::lock_guard lock(_mutex);
        _ready.push_back(site ? site->getInternalIdentifier() : ZLV::kUnset);
        _changed.notify_all();
    }
    // Fails after 60 s: never hangs.
    bool awaitReady(int32_t siteId) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(60), [&] {
            return std::find(_ready.begin(), _ready.end(), siteId) != _ready.end();
        });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<int32_t> _ready;
};

TEST_F(ZelvorTest, TheARControllerHearsOfTheRouteFollowedAndOfNewPositions) {
    // The sample mall from its offline archive; the backend has nothing newer (404).
    constexpr int32_t kMall = 1;
    constexpr int32_t kMallBuilding = 10;
    LoginBackend server;
    __ZelvorParams params = startable();
    params.baseUrl = server.baseUrl();
    params.environment = __ZLVEnvironment::Production;
    params.loginCredentials = {{__ZLVEnvironment::Production, "secret"}};
    params.resourcesFolder = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
    root = makeLoggingInRoot();
    const auto ar = std::make_shared<ARReadyRecorder>();
    root->getARController()->addListener(ar, nullptr);
    const auto sites = std::make_shared<SiteReadyRecorder>();
    root->getDataManager()->addListener(sites, nullptr);
    root->setParams(params);
    root->start();
    ASSERT_TRUE(awaitState(State::Running));
    root->getDataManager()->loadDataForSite(kMall, true);
    ASSERT_TRUE(sites->awaitReady(kMall));

    // AR is offered once the device supports it, a route is followed and the position has a heading
    // good enough: the last two reach the controller only through the root's wiring.
    root->getFeatureAvailabilityCoordinator()->setFeatureState(__ZLVNativeFeature::ARSupport,
                                                               __ZLVNativeFeatureState::Supported);
    // On a corridor of level 1, heading along it.
    const __ZLVCalculatedLocation here(
        __ZLVLocation(__ZLVGeoPoint(30.293408, 120.076361), 1, kMall, kMallBuilding),
        __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
        __ZLVCalculatedLocation::Accuracy(2.0), __ZLVCalculatedLocation::Heading(0.5),
        __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High);
    root->getPositionManager()->feedExternalCalculatedLocation(here);
    // The position manager has passed the location on to the path manager's queue.
    root->getPositionManager()->getQueue()->dispatchSync([] {});
    const auto session = root->getPathManager()->startPathSession(
        {std::make_shared<__ZLVLocation>(__ZLVGeoPoint(30.293266, 120.076434), 1, kMall, kMallBuilding)});
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(ar->awaitReady());
    EXPECT_TRUE(root->getARController()->isARReady());
}

TEST(ZelvorConstructionTest, AFactoryThatMakesNothingFailsTheConstruction) {
    LogCapture log;
    EXPECT_THROW(__Zelvor("8.4.0", __Zelvor::NetworkCoordinatorFactory()), std::bad_function_call);
    EXPECT_THROW(__Zelvor("8.4.0", [] { return std::shared_ptr<__ZLVNetworkCoordinator>(); }),
                 std::invalid_argument);
    EXPECT_THROW(__Zelvor("8.4.0", &plainCoordinator, [](auto, auto, auto) { return nullptr; }),
                 std::invalid_argument);
}

} // namespace
