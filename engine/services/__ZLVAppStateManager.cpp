#include "engine/services/__ZLVAppStateManager.h"

#include <array>
#include <optional>
#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"

namespace {

// Items of the "AppStateManager" section.
constexpr int32_t kAppStateBatterySavingThresholdItem = 0;
constexpr int32_t kAppStateDefaultModeItem = 1;
constexpr int32_t kAppStateForcedModeItem = 2;

// The application state of each native life-cycle event 1 to 8; the others have none.
std::optional<__ZLVAppState> appStateOfNativeAppState(__ZLVNativeAppState nativeAppState) {
    static constexpr std::array<__ZLVAppState, 8> kNativeToAppStateTable = {
        __ZLVAppState::Launching,  // Launching
        __ZLVAppState::Foreground, // DidBecomeActive
        __ZLVAppState::Background, // DidEnterBackground
        __ZLVAppState::Foreground, // WillResignActive
        __ZLVAppState::Foreground, // WillEnterForeground
        __ZLVAppState::Other,      // 6
        __ZLVAppState::Foreground, // 7
        __ZLVAppState::Foreground, // 8
    };
    const auto value = static_cast<int32_t>(nativeAppState);
    if (value < 1 || value > static_cast<int32_t>(kNativeToAppStateTable.size())) {
        return std::nullopt;
    }
    return kNativeToAppStateTable[static_cast<size_t>(value - 1)];
}

std::shared_ptr<__ZLVConfigurationSection>
appStateSectionOf(const std::shared_ptr<__ZLVConfigurationManager>& configurationManager) {
    return configurationManager->getGlobalConfiguration()->getAppStateManagerConfiguration();
}

} // namespace

__ZLVAppStateManager::__ZLVAppStateManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager)
    : __ZLVManagerBase("AppStateManager"), _configurationManager(std::move(configurationManager)),
      _batteryLevel(static_cast<float>(ZLV::kUnsetReal)),
      _configuration(appStateSectionOf(_configurationManager)) {}

__ZLVAppStateManager::~__ZLVAppStateManager() {
    stopQueue();
}

void __ZLVAppStateManager::start() {
    setStarted(
        true,
        [this] {
            _configurationManager->addListener(
                std::static_pointer_cast<__ZLVConfigurationManagerListener>(shared_from_this()), _queue);
            onConfigurationManagerChangedConfiguration();
            ZLV_LOG_VERBOSE("AppStateManager initialized");
        },
        [] { ZLV_LOG_INFO("Already started, skipping start"); });
}

void __ZLVAppStateManager::stop() {
    setStarted(
        false,
        [this] {
            _configurationManager->removeListener(
                std::static_pointer_cast<__ZLVConfigurationManagerListener>(shared_from_this()));
            ZLV_LOG_VERBOSE("AppStateManager stopped");
        },
        [] { ZLV_LOG_VERBOSE("Not started, skipping stop"); });
}

void __ZLVAppStateManager::onAppStateChanged(__ZLVNativeAppState nativeAppState) {
    _queue->dispatch([self = shared_from_this(), nativeAppState] {
        self->_nativeAppState = nativeAppState;
        const std::optional<__ZLVAppState> appState = appStateOfNativeAppState(nativeAppState);
        if (!appState || *appState == self->_appState) {
            return;
        }
        self->_appState = *appState;
        self->advertiseStateChange(self->_appState, self->_performanceMode);
    });
}

void __ZLVAppStateManager::onChargingStatusChanged(__ZLVChargingState chargingState) {
    _queue->dispatch([self = shared_from_this(), chargingState] { self->_chargingState = chargingState; });
}

void __ZLVAppStateManager::onBatteryLevelChanged(double level) {
    _queue->dispatch([self = shared_from_this(), level] {
        if (level < 0 || level > 1) {
            ZLV_LOG_WARNING("Invalid battery reading %f, expected range is [0, 1.0] mapped to (0-100%%)",
                            level);
            return;
        }
        self->_batteryLevel = static_cast<float>(level);
        self->setPerformanceMode(self->computePerformanceMode(level));
    });
}

__ZLVAppState __ZLVAppStateManager::getAppState() const {
    __ZLVAppState value = __ZLVAppState::Unknown;
    _queue->dispatchSync([&] { value = _appState; });
    return value;
}

__ZLVPerformanceMode __ZLVAppStateManager::getPerformanceMode() const {
    __ZLVPerformanceMode value = __ZLVPerformanceMode::HighPerformance;
    _queue->dispatchSync([&] { value = _performanceMode; });
    return value;
}

__ZLVChargingState __ZLVAppStateManager::getChargingState() const {
    __ZLVChargingState value = 0;
    _queue->dispatchSync([&] { value = _chargingState; });
    return value;
}

float __ZLVAppStateManager::getBatteryLevel() const {
    auto value = static_cast<float>(ZLV::kUnsetReal);
    _queue->dispatchSync([&] { value = _batteryLevel; });
    return value;
}

void __ZLVAppStateManager::onConfigurationManagerChangedConfiguration() {
    _configuration = appStateSectionOf(_configurationManager);
    setPerformanceMode(computePerformanceMode(static_cast<double>(_batteryLevel)));
}

__ZLVPerformanceMode __ZLVAppStateManager::computePerformanceMode(double batteryLevel) const {
    // The default is parsed every time, so a default that names no mode warns on every computation.
    const __ZLVPerformanceMode defaultMode =
        __ZLVPerformanceModeFromString(_configuration->getString(kAppStateDefaultModeItem));
    const std::string forcedText = _configuration->getString(kAppStateForcedModeItem);
    const __ZLVPerformanceMode forcedMode =
        forcedText.empty() ? __ZLVPerformanceMode::Unknown : __ZLVPerformanceModeFromString(forcedText);
    if (forcedMode != __ZLVPerformanceMode::Unknown) {
        return forcedMode;
    }
    // A NaN fails the range test.
    if (batteryLevel >= 0 && batteryLevel <= 1 && batteryLevel != ZLV::kUnsetReal) {
        const double threshold = _configuration->getFloat(kAppStateBatterySavingThresholdItem);
        return batteryLevel > threshold ? __ZLVPerformanceMode::HighPerformance
                                        : __ZLVPerformanceMode::BatterySaving;
    }
    return defaultMode;
}

void __ZLVAppStateManager::setPerformanceMode(__ZLVPerformanceMode mode) {
    if (mode == _performanceMode) {
        ZLV_LOG_VERBOSE("App mode is the same as before, not updating, mode=%d, level=%f",
                        static_cast<int>(mode), static_cast<double>(_batteryLevel));
        return;
    }
    ZLV_LOG_INFO("App mode change detected from mode=%s to mode=%s, battery level=%f",
                 __ZLVPerformanceModeToString(_performanceMode).c_str(),
                 __ZLVPerformanceModeToString(mode).c_str(), static_cast<double>(_batteryLevel));
    _performanceMode = mode;
    advertiseStateChange(_appState, mode);
}

void __ZLVAppStateManager::advertiseStateChange(__ZLVAppState appState,
                                                __ZLVPerformanceMode performanceMode) {
    advertiseToAllListeners(
        [appState, performanceMode](const std::shared_ptr<__ZLVAppStateManagerListener>& listener) {
            listener->onAppStateManagerChangedState(appState, performanceMode);
        });
}
