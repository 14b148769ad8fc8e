/*
 * Builds the widget's configurations and answers whether the AR button can be placed. Each named
 * factory passes its row of kPresets to withPreset, which makes a new object and lays the row's
 * values over it. The library's settings come through runningGlobalConfiguration, once in the
 * constructor and again in each availability check that gets past the system version test.
 */
#include "ui/widget/ZLVMapWidgetConfiguration.h"

#include "api/ZLVAugmentingRealityConfiguration.h"
#include "api/ZLVConfiguration.h"
#include "api/ZLVUserInterfaceConfiguration.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "platform/device/ZLVDevice.h"
#include "ui/widget/ZLVMapwidgetExitButtonConfiguration.h"

namespace {

// The library's global configuration, none unless it is Running: the engine's defaults before a start
// are not what the application configured.
std::shared_ptr<ZLVConfiguration> runningGlobalConfiguration() {
    const auto zelvor = Zelvor::shared();
    if (zelvor->state() != ZelvorStateRunning) {
        return nullptr;
    }
    const auto manager = zelvor->configurationManager();
    return manager ? manager->globalConfiguration() : nullptr;
}

} // namespace

ZLVMapWidgetConfiguration::ZLVMapWidgetConfiguration()
    : _exitButtonConfiguration(ZLVMapwidgetExitButtonConfiguration::defaultConfiguration()) {
    // Order matters: the fill covers every switch, so the joystick's default and the library's
    // values have to come after it. A missing section leaves its switch true.
    _switches.fill(true);
    setIsJoystickEnabled(false);
    if (const auto global = runningGlobalConfiguration()) {
        if (const auto ar = global->augmentingRealityConfiguration()) {
            setIsAugmentingRealityEnabled(ar->isEnabled());
        }
        if (const auto userInterface = global->userInterfaceConfiguration()) {
            setShouldFocusOnFirstUserLocation(userInterface->shouldFocusOnFirstUserLocation());
        }
    }
}

std::shared_ptr<ZLVMapWidgetConfiguration> ZLVMapWidgetConfiguration::init() {
    return std::make_shared<ZLVMapWidgetConfiguration>();
}

std::shared_ptr<ZLVMapWidgetConfiguration> ZLVMapWidgetConfiguration::withPreset(const Preset& preset) {
    auto configuration = init();
    for (size_t index = 0; index < kSwitchCount; ++index) {
        // An empty value leaves the switch as the constructor set it. If the library has AR
        // disabled, defaultConfiguration keeps it false, while mapOnlyConfiguration writes false
        // whatever the library says.
        if (preset.values[index]) {
            configuration->setSwitchValue(static_cast<Switch>(index), *preset.values[index]);
        }
    }
    return configuration;
}

std::shared_ptr<ZLVMapWidgetConfiguration> ZLVMapWidgetConfiguration::defaultConfiguration() {
    // The factories find their rows by position, so reordering kPresets changes what they return.
    return withPreset(kPresets[0]);
}

std::shared_ptr<ZLVMapWidgetConfiguration> ZLVMapWidgetConfiguration::defaultJoystickConfiguration() {
    return withPreset(kPresets[1]);
}

std::shared_ptr<ZLVMapWidgetConfiguration> ZLVMapWidgetConfiguration::mapOnlyConfiguration() {
    return withPreset(kPresets[2]);
}

std::shared_ptr<ZLVMapWidgetConfiguration> ZLVMapWidgetConfiguration::locationDisabledConfiguration() {
    return withPreset(kPresets[3]);
}

std::shared_ptr<ZLVMapWidgetConfiguration> ZLVMapWidgetConfiguration::pathFindingDisabledConfiguration() {
    return withPreset(kPresets[4]);
}

void ZLVMapWidgetConfiguration::setExitButtonConfiguration(
    std::shared_ptr<ZLVMapwidgetExitButtonConfiguration> configuration) {
    if (configuration) {
        _exitButtonConfiguration = std::move(configuration);
    }
}

bool ZLVMapWidgetConfiguration::isArButtonAvailable() const {
    if (!ZLVDevice::shared().isSystemVersionAtLeast(11, 0)) {
        return false;
    }
    const auto global = runningGlobalConfiguration();
    const auto ar = global ? global->augmentingRealityConfiguration() : nullptr;
    // The library is asked again because this object's AR switch was copied when it was made and
    // may still be true after the global section was disabled.
    if (!ar || !ar->isEnabled()) {
        return false;
    }
    // With pathFindingDisabledConfiguration the AR switch may be on, yet path finding is off and
    // the answer is false.
    return isAugmentingRealityEnabled() && isLocationEnabled() && isPathFindingEnabled() &&
           isPoiDetailViewEnabled();
}
