// The app state manager over a real configuration manager: life-cycle events into application states,
// battery levels and configuration into performance modes, each change announced once.
#include "engine/services/__ZLVAppStateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using Announcement = std::pair<__ZLVAppState, __ZLVPerformanceMode>;

// Keeps state and mode together as one pair per call, so tests compare exact sequences of
// announcements. The calls come in on the listener's queue while the test thread reads the list,
// hence the mutex around both.
class RecordingAppStateListener : public __ZLVAppStateManagerListener {
public:
    void onAppStateManagerChangedState(__ZLVAppState appState, __ZLVPerformanceMode mode) override {
        std::lock_guard lock(_mutex);
        _announcements.emplace_back(appState, mode);
    }
    // Swaps the list for an empty one under the lock, so each call returns only what arrived since
    // the previous call and nothing is lost between reading and clearing.
    std::vector<Announcement> take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_announcements, {});
    }

private:
    std::mutex _mutex;
    std::vector<Announcement> _announcements;
};

// Lowers the logger's shared minimum level for one scope. The destructor sets the default level,
// not the level found on entry, so nesting this inside another level change would not bring that
// one back.
struct VerboseAppStateLogging {
    VerboseAppStateLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseAppStateLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

class AppStateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The length is passed explicitly, so the key is exactly the 32 characters of the literal.
        // The storage is opened before the configuration manager is handed it.
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("app-state-manager-key-32-bytes!!", 32));
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
        manager = std::make_shared<__ZLVAppStateManager>(configurationManager);
        // Registered before any test calls start(), so an announcement made during start itself is
        // recorded too.
        manager->addListener(listener, listenerQueue);
    }
    void TearDown() override { manager->stop(); }

    // What reached the listener since the last call: every job posted so far has run once the manager's
    // queue and then the listener's queue have been drained.
    std::vector<Announcement> announced() {
        // The returned state is dropped; the call matters because it waits for the manager's
        // queue. It has to come first: a manager job still pending after the listener's queue was
        // drained could post an announcement that this call would miss.
        manager->getAppState();
        listenerQueue->dispatchSync([] {});
        return listener->take();
    }

    // Builds a new override configuration holding just this one item. A failed ASSERT_TRUE returns
    // from this helper only: the update is skipped, the failure is recorded, and the calling test
    // carries on.
    void configure(const std::string& key, const std::string& value) {
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        ASSERT_TRUE(overrides->getAppStateManagerConfiguration()->setString(key, value, false));
        configurationManager->updateRuntimeConfiguration(overrides);
    }

    // Declared first and so destroyed last, after the fixture has let go of the storage whose file
    // lies in this folder.
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<__ZLVAppStateManager> manager;
    std::shared_ptr<RecordingAppStateListener> listener = std::make_shared<RecordingAppStateListener>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("AppStateListener");
};

TEST_F(AppStateManagerTest, StartWithDefaultsAnnouncesNothing) {
    VerboseAppStateLogging verbose;
    LogCapture log;
    manager->start();
    // Start does work out a mode, but it equals the one already held, so the listener hears
    // nothing; the log line checked below is the only trace of that decision.
    EXPECT_TRUE(announced().empty());
    EXPECT_EQ(manager->getPerformanceMode(), __ZLVPerformanceMode::HighPerformance);
    EXPECT_TRUE(log.contains("App mode is the same as before, not updating, mode=1, level=-999999.000000"));
    EXPECT_TRUE(log.contains("AppStateManager initialized"));
    manager->start();
    EXPECT_TRUE(log.contains("Already started, skipping start"));
}

TEST_F(AppStateManagerTest, LifeCycleEventsAnnounceEachChangeOnce) {
    manager->start();
    // The steps build on each other, so their order matters. WillResignActive and
    // WillEnterForeground expect nothing because DidBecomeActive has already led to Foreground; a
    // second DidEnterBackground is silent for the same reason. The number 6 moves the state to
    // Other, after which 9 and 0 announce nothing.
    const struct {
        __ZLVNativeAppState event;
        std::vector<Announcement> expected;
    } steps[] = {
        {__ZLVNativeAppState::DidBecomeActive,
         {{__ZLVAppState::Foreground, __ZLVPerformanceMode::HighPerformance}}},
        {__ZLVNativeAppState::WillResignActive, {}},
        {__ZLVNativeAppState::WillEnterForeground, {}},
        {__ZLVNativeAppState::DidEnterBackground,
         {{__ZLVAppState::Background, __ZLVPerformanceMode::HighPerformance}}},
        {__ZLVNativeAppState::DidEnterBackground, {}},
        {static_cast<__ZLVNativeAppState>(6),
         {{__ZLVAppState::Other, __ZLVPerformanceMode::HighPerformance}}},
        {static_cast<__ZLVNativeAppState>(9), {}},
        {static_cast<__ZLVNativeAppState>(0), {}},
        {__ZLVNativeAppState::Launching, {{__ZLVAppState::Launching, __ZLVPerformanceMode::HighPerformance}}},
    };
    for (const auto& step : steps) {
        manager->onAppStateChanged(step.event);
        EXPECT_EQ(announced(), step.expected) << static_cast<int>(step.event);
    }
    EXPECT_EQ(manager->getAppState(), __ZLVAppState::Launching);
    // Charging states are kept and change nothing else.
    manager->onChargingStatusChanged(3);
    EXPECT_EQ(manager->getChargingState(), 3);
    EXPECT_TRUE(announced().empty());
}

TEST_F(AppStateManagerTest, BatteryLevelAgainstTheThreshold) {
    LogCapture log;
    manager->start();
    // Each row starts from the mode the row before left. The threshold itself counts as low: 0.25
    // saves battery, while 0.2500001 does not, and the two still differ when held as floats. Going
    // from 1.0 to 0.9 stays above the threshold, so the mode is kept and nothing is announced.
    const struct {
        double level;
        __ZLVPerformanceMode mode;
        bool announced;
    } steps[] = {
        {0.25, __ZLVPerformanceMode::BatterySaving, true},
        {0.2500001, __ZLVPerformanceMode::HighPerformance, true},
        {0.0, __ZLVPerformanceMode::BatterySaving, true},
        {1.0, __ZLVPerformanceMode::HighPerformance, true},
        {0.9, __ZLVPerformanceMode::HighPerformance, false},
        // out of range: refused, the mode stays
        {-0.1, __ZLVPerformanceMode::HighPerformance, false},
        {1.5, __ZLVPerformanceMode::HighPerformance, false},
    };
    for (const auto& step : steps) {
        manager->onBatteryLevelChanged(step.level);
        // Taken on every step, even when nothing is expected, so that an announcement is counted
        // against the reading that caused it.
        const auto announcements = announced();
        EXPECT_EQ(manager->getPerformanceMode(), step.mode) << step.level;
        EXPECT_EQ(announcements.size(), step.announced ? 1u : 0u) << step.level;
    }
    // The last accepted reading was 0.9. The refused -0.1 and 1.5 leave the stored level alone as
    // well as the mode, and each logs one warning.
    EXPECT_FLOAT_EQ(manager->getBatteryLevel(), 0.9f);
    EXPECT_EQ(log.count("Invalid battery reading"), 2u);
    EXPECT_TRUE(
        log.contains("Invalid battery reading -0.100000, expected range is [0, 1.0] mapped to (0-100%)"));
}

TEST_F(AppStateManagerTest, ConfiguredModes) {
    LogCapture log;
    manager->start();
    // A level well above the threshold, so that the later switch to BatterySaving can come only
    // from the forced mode.
    manager->onBatteryLevelChanged(0.9);
    EXPECT_TRUE(announced().empty());

    // A forced mode wins whatever the battery level, in any letter case.
    configure("performanceModeForced", "batterysaving");
    // The application state is Unknown because this test sends no life-cycle event; the
    // announcement carries both values although only the mode changed.
    EXPECT_EQ(announced(),
              (std::vector<Announcement>{{__ZLVAppState::Unknown, __ZLVPerformanceMode::BatterySaving}}));
    manager->onBatteryLevelChanged(1.0);
    EXPECT_EQ(manager->getPerformanceMode(), __ZLVPerformanceMode::BatterySaving);

    // The empty text forces nothing and is not warned about.
    configure("performanceModeForced", "");
    EXPECT_EQ(manager->getPerformanceMode(), __ZLVPerformanceMode::HighPerformance);
    EXPECT_FALSE(log.contains("Trying to convert unknown performance mode"));
}

// Does without the fixture because the default mode has to be configured before the manager is
// created, and the fixture's SetUp already creates one.
TEST(AppStateManagerAloneTest, DefaultNamingNoModeGivesUnknown) {
    TempFolder folder;
    auto storage = std::make_shared<__ZLVDataStorage>();
    storage->init(folder.file("zelvor-data-storage.sqlite3"),
                  std::string("app-state-manager-key-32-bytes!!", 32));
    auto configurationManager =
        std::make_shared<__ZLVConfigurationManager>(storage, std::make_shared<FakeSiteBuildingManager>(), "");
    auto overrides = std::make_shared<__ZLVConfiguration>(true);
    ASSERT_TRUE(
        overrides->getAppStateManagerConfiguration()->setString("performanceModeDefault", "Turbo", false));
    configurationManager->updateRuntimeConfiguration(overrides);

    // Capturing starts before the manager exists, so the count of one below covers its
    // construction, its start and the reading of the mode.
    LogCapture log;
    auto manager = std::make_shared<__ZLVAppStateManager>(configurationManager);
    auto listener = std::make_shared<RecordingAppStateListener>();
    auto queue = std::make_shared<__ZLVSerialDispatchQueue>("AppStateListener");
    manager->addListener(listener, queue);
    manager->start();
    EXPECT_EQ(manager->getPerformanceMode(), __ZLVPerformanceMode::Unknown);
    queue->dispatchSync([] {});
    // Unlike a start with the usual defaults, this one does announce: the unrecognised default
    // turns the mode into Unknown, which is a change.
    EXPECT_EQ(listener->take(),
              (std::vector<Announcement>{{__ZLVAppState::Unknown, __ZLVPerformanceMode::Unknown}}));
    EXPECT_EQ(log.count("Trying to convert unknown performance mode from string `Turbo`"), 1u);
    manager->stop();
}

TEST(PerformanceModeTest, TextForms) {
    LogCapture log;
    // Letter case is ignored but spacing is not, so "Battery Saving" is not recognised. The text
    // "unknown" and an unrecognised text give the same mode; only the warning tells them apart.
    const struct {
        const char* text;
        __ZLVPerformanceMode mode;
        bool warns;
    } cases[] = {
        {"HighPerformance", __ZLVPerformanceMode::HighPerformance, false},
        {"BATTERYSAVING", __ZLVPerformanceMode::BatterySaving, false},
        {"unknown", __ZLVPerformanceMode::Unknown, false},
        {"", __ZLVPerformanceMode::Unknown, true},
        {"Battery Saving", __ZLVPerformanceMode::Unknown, true},
    };
    for (const auto& c : cases) {
        // Without clearing, a warning from an earlier case would satisfy or spoil the check of a
        // later one.
        log.clear();
        EXPECT_EQ(__ZLVPerformanceModeFromString(c.text), c.mode) << c.text;
        EXPECT_EQ(log.contains("Trying to convert unknown performance mode from string"), c.warns) << c.text;
    }
    EXPECT_EQ(__ZLVPerformanceModeToString(static_cast<__ZLVPerformanceMode>(7)), "Unknown");
}

} // namespace
