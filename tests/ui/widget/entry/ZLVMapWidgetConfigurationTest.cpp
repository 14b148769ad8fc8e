// The widget configuration reads the library's own configuration through the entry object, one per
// process: these tests run in a program of their own, and each leaves the library Off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/Zelvor.h"
#include "api/input/ZLVSensorDataSupplierInterface.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__Zelvor.h"
#include "platform/device/ZLVDevice.h"
#include "platform/network/ZLVReachability.h"
#include "support/SampleMallLibraryStart.h"
#include "support/TempFolder.h"
#include "tools/dev-backend/DevelopmentBackend.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapwidgetExitButtonConfiguration.h"

namespace {

using Switch = ZLVMapWidgetConfiguration::Switch;

const std::string kMall = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
constexpr const char* kClient = "zelvor-widget-test";
constexpr const char* kSecret = "widget-test-secret";

class MapWidgetConfigurationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
        folder = std::make_unique<TempFolder>();
        DevelopmentBackend::Options served;
        served.contentFolder = kMall + "/content";
        served.clientId = kClient;
        served.clientSecret = kSecret;
        backend = std::make_unique<DevelopmentBackend>(served);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;
    }
    static void TearDownTestSuite() {
        Zelvor::shared()->sensorDataSupplier()->stop();
        backend.reset();
    }
    void SetUp() override { ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi); }
    void TearDown() override {
        ZLVDevice::shared().setSystemVersion(ZLVDevice::kDefaultSystemVersion);
        Zelvor::shared()->stop();
        ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
    }

    // Starts the library on the sample mall and waits until it is Running.
    static void startRunning() {
        ASSERT_TRUE(startLibraryOnSampleMall(folder->file("files"), backend->baseUrl(), kClient, kSecret));
    }

    static inline std::unique_ptr<TempFolder> folder;
    static inline std::unique_ptr<DevelopmentBackend> backend;
};

// Run-time overrides of the library's global configuration, withdrawn when it goes.
class GlobalOverrides {
public:
    GlobalOverrides()
        : _manager(Zelvor::shared()->cpp()->getConfigurationManager()),
          _overrides(std::make_shared<__ZLVConfiguration>(true)) {}
    ~GlobalOverrides() { _manager->withdrawRuntimeConfiguration(_overrides); }
    GlobalOverrides(const GlobalOverrides&) = delete;
    GlobalOverrides& operator=(const GlobalOverrides&) = delete;

    void arEnabled(bool value) {
        EXPECT_TRUE(_overrides->getAugmentingRealityConfiguration()->setBoolean("isEnabled", value, false));
        _manager->updateRuntimeConfiguration(_overrides);
    }
    void focusOnFirstLocation(bool value) {
        EXPECT_TRUE(_overrides->getUserInterfaceConfiguration()->setBoolean("shouldFocusOnFirstUserLocation",
                                                                            value, false));
        _manager->updateRuntimeConfiguration(_overrides);
    }

private:
    const std::shared_ptr<__ZLVConfigurationManager> _manager;
    const std::shared_ptr<__ZLVConfiguration> _overrides;
};

TEST_F(MapWidgetConfigurationTest, WithTheLibraryOffTheLibraryValuesAreTrueAndTheArButtonUnavailable) {
    ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
    const auto configuration = ZLVMapWidgetConfiguration::init();
    EXPECT_TRUE(configuration->isAugmentingRealityEnabled());
    EXPECT_TRUE(configuration->shouldFocusOnFirstUserLocation());
    EXPECT_TRUE(configuration->isLocationEnabled());
    EXPECT_TRUE(configuration->isPathFindingEnabled());
    EXPECT_TRUE(configuration->isPoiDetailViewEnabled());
    EXPECT_FALSE(configuration->isJoystickEnabled());
    EXPECT_FALSE(configuration->isArButtonAvailable());
    ASSERT_TRUE(configuration->exitButtonConfiguration());
    EXPECT_EQ(configuration->exitButtonConfiguration()->preferredPosition(),
              ZLVMapwidgetExitButtonPosition::trailing);
    EXPECT_EQ(configuration->exitButtonConfiguration()->visibility(),
              ZLVMapwidgetExitButtonVisibility::automatic);
}

TEST_F(MapWidgetConfigurationTest, RunningLibraryGivesItsValuesAtCreationAndTheArGateAtEachCall) {
    startRunning();
    GlobalOverrides overrides;
    overrides.arEnabled(true);
    const auto enabledAtCreation = ZLVMapWidgetConfiguration::init();
    EXPECT_TRUE(enabledAtCreation->isAugmentingRealityEnabled());
    EXPECT_TRUE(enabledAtCreation->isArButtonAvailable());

    // The library's AR switch is read anew by the gate; the widget's own value stays as it was made.
    overrides.arEnabled(false);
    EXPECT_TRUE(enabledAtCreation->isAugmentingRealityEnabled());
    EXPECT_FALSE(enabledAtCreation->isArButtonAvailable());

    const auto disabled = ZLVMapWidgetConfiguration::init();
    EXPECT_FALSE(disabled->isAugmentingRealityEnabled());
    disabled->setIsAugmentingRealityEnabled(true);
    EXPECT_FALSE(disabled->isArButtonAvailable());

    overrides.focusOnFirstLocation(false);
    EXPECT_FALSE(ZLVMapWidgetConfiguration::init()->shouldFocusOnFirstUserLocation());
    EXPECT_FALSE(ZLVMapWidgetConfiguration::mapOnlyConfiguration()->shouldFocusOnFirstUserLocation());
}

TEST_F(MapWidgetConfigurationTest, ArButtonNeedsTheSystemVersionAndEachOfItsSwitches) {
    startRunning();
    GlobalOverrides overrides;
    overrides.arEnabled(true);
    const struct {
        const char* name;
        const char* systemVersion;
        Switch off; // a switch turned off, or joystick for none that matters
        bool available;
    } cases[] = {
        {"all on", "14.0", Switch::joystick, true},
        {"eleven", "11.0", Switch::joystick, true},
        {"ten", "10.3.1", Switch::joystick, false},
        {"AR", "14.0", Switch::augmentingReality, false},
        {"location", "14.0", Switch::location, false},
        {"path finding", "14.0", Switch::pathFinding, false},
        {"POI details", "14.0", Switch::poiDetailView, false},
        {"search is not needed", "14.0", Switch::search, true},
    };
    for (const auto& c : cases) {
        ZLVDevice::shared().setSystemVersion(c.systemVersion);
        const auto configuration = ZLVMapWidgetConfiguration::init();
        configuration->setSwitchValue(c.off, false);
        EXPECT_EQ(configuration->isArButtonAvailable(), c.available) << c.name;
    }
}

TEST_F(MapWidgetConfigurationTest, PresetsFollowTheTable) {
    using Make = std::shared_ptr<ZLVMapWidgetConfiguration> (*)();
    const Make makers[] = {
        &ZLVMapWidgetConfiguration::defaultConfiguration,
        &ZLVMapWidgetConfiguration::defaultJoystickConfiguration,
        &ZLVMapWidgetConfiguration::mapOnlyConfiguration,
        &ZLVMapWidgetConfiguration::locationDisabledConfiguration,
        &ZLVMapWidgetConfiguration::pathFindingDisabledConfiguration,
    };
    const auto fresh = ZLVMapWidgetConfiguration::init();
    for (size_t preset = 0; preset < ZLVMapWidgetConfiguration::kPresets.size(); ++preset) {
        const auto& row = ZLVMapWidgetConfiguration::kPresets[preset];
        const auto made = makers[preset]();
        for (size_t index = 0; index < ZLVMapWidgetConfiguration::kSwitchCount; ++index) {
            const auto which = static_cast<Switch>(index);
            EXPECT_EQ(made->switchValue(which), row.values[index].value_or(fresh->switchValue(which)))
                << row.name << " switch " << index;
        }
        EXPECT_EQ(made->exitButtonConfiguration()->preferredPosition(),
                  ZLVMapwidgetExitButtonPosition::trailing);
        EXPECT_EQ(made->exitButtonConfiguration()->visibility(), ZLVMapwidgetExitButtonVisibility::automatic);
    }

    // What each preset is for, through the named properties.
    const auto mapOnly = ZLVMapWidgetConfiguration::mapOnlyConfiguration();
    EXPECT_TRUE(mapOnly->isLocationEnabled());
    EXPECT_TRUE(mapOnly->isPathFindingEnabled());
    EXPECT_FALSE(mapOnly->isAugmentingRealityEnabled() || mapOnly->isSearchEnabled() ||
                 mapOnly->isPoiDetailViewEnabled() || mapOnly->isRouteSummaryEnabled() ||
                 mapOnly->isRouteHeaderViewEnabled() || mapOnly->isLevelSelectorEnabled() ||
                 mapOnly->isLoadingViewEnabled() || mapOnly->isMapTrackingModeButtonEnabled() ||
                 mapOnly->isJoystickEnabled());
    const auto noLocation = ZLVMapWidgetConfiguration::locationDisabledConfiguration();
    EXPECT_TRUE(noLocation->isSearchEnabled() && noLocation->isPoiDetailViewEnabled() &&
                noLocation->isLevelSelectorEnabled() && noLocation->isLoadingViewEnabled());
    EXPECT_FALSE(noLocation->isLocationEnabled() || noLocation->isPathFindingEnabled());
    const auto noPaths = ZLVMapWidgetConfiguration::pathFindingDisabledConfiguration();
    EXPECT_TRUE(noPaths->isLocationEnabled() && noPaths->isMapTrackingModeButtonEnabled());
    EXPECT_FALSE(noPaths->isPathFindingEnabled());
    EXPECT_TRUE(ZLVMapWidgetConfiguration::defaultJoystickConfiguration()->isJoystickEnabled());
}

TEST_F(MapWidgetConfigurationTest, EachPresetCallMakesANewObject) {
    const auto first = ZLVMapWidgetConfiguration::mapOnlyConfiguration();
    const auto second = ZLVMapWidgetConfiguration::mapOnlyConfiguration();
    ASSERT_NE(first, second);
    EXPECT_NE(first->exitButtonConfiguration(), second->exitButtonConfiguration());
    first->setIsSearchEnabled(true);
    first->setExitButtonConfiguration(ZLVMapwidgetExitButtonConfiguration::notVisibleConfiguration());
    EXPECT_FALSE(second->isSearchEnabled());
    EXPECT_EQ(second->exitButtonConfiguration()->visibility(), ZLVMapwidgetExitButtonVisibility::automatic);
    // An absent exit button configuration is refused: it is never absent.
    first->setExitButtonConfiguration(nullptr);
    ASSERT_TRUE(first->exitButtonConfiguration());
    EXPECT_EQ(first->exitButtonConfiguration()->visibility(), ZLVMapwidgetExitButtonVisibility::notVisible);
}

} // namespace
