#pragma once

#include <memory>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/services/__ZLVAppState.h"
#include "engine/services/__ZLVAppStateManagerListener.h"
#include "engine/services/__ZLVChargingState.h"
#include "engine/services/__ZLVNativeAppState.h"
#include "engine/services/__ZLVPerformanceMode.h"

class __ZLVConfigurationManager;
class __ZLVConfigurationSection;

// Keeps the engine's view of the application's life-cycle state and of the battery, derives the
// performance mode from them and the "AppStateManager" configuration section, and tells its listeners
// when either the state or the mode changes (always with both current values).
//
// The mode: a forced mode in configuration wins; else a battery level in [0, 1] gives HighPerformance
// above the threshold and BatterySaving at or below it; else the configured default mode.
//
// Concurrency: every field is read and written only by jobs on the manager queue
// ("AppStateManagerQueue"). The three inputs post their job and return at once, whether or not the
// manager is started; the getters, start and stop wait for theirs. Configuration events arrive on the
// manager queue too. Listeners are notified through posted jobs, never inline, so a listener may call
// the getters from its callback.
class __ZLVAppStateManager : public __ZLVManagerBase<__ZLVAppStateManager, __ZLVAppStateManagerListener>,
                             public __ZLVConfigurationManagerListener {
public:
    explicit __ZLVAppStateManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager);
    ~__ZLVAppStateManager() override;

    // Each runs as one synchronous job on the manager queue. A second start or a stop while stopped
    // changes nothing. Stop resets no state.
    void start();
    void stop();

    virtual void onAppStateChanged(__ZLVNativeAppState nativeAppState);
    virtual void onChargingStatusChanged(__ZLVChargingState chargingState);
    // `level`: charge as a fraction of a full battery, in [0, 1]; other values are refused with a
    // warning (a NaN is taken).
    virtual void onBatteryLevelChanged(double level);

    // Copies of the fields; the initial values when the manager queue has stopped.
    virtual __ZLVAppState getAppState() const;
    virtual __ZLVPerformanceMode getPerformanceMode() const;
    virtual __ZLVChargingState getChargingState() const;
    // ZLV::kUnsetReal until a level has been received.
    virtual float getBatteryLevel() const;

    // Re-reads the section and recomputes the mode from the stored battery level.
    void onConfigurationManagerChangedConfiguration() override;

private:
    __ZLVPerformanceMode computePerformanceMode(double batteryLevel) const;
    void setPerformanceMode(__ZLVPerformanceMode mode);
    void advertiseStateChange(__ZLVAppState appState, __ZLVPerformanceMode performanceMode);

    const std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    __ZLVAppState _appState = __ZLVAppState::Unknown;
    __ZLVPerformanceMode _performanceMode = __ZLVPerformanceMode::HighPerformance;
    __ZLVChargingState _chargingState = 0;
    // The last native state received, whether or not it maps to an application state.
    __ZLVNativeAppState _nativeAppState = __ZLVNativeAppState::None;
    float _batteryLevel;
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
};
