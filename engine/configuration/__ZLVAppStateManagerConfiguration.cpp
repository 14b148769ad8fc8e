#include "engine/configuration/__ZLVAppStateManagerConfiguration.h"

#include "engine/services/__ZLVPerformanceMode.h"

__ZLVAppStateManagerConfiguration::__ZLVAppStateManagerConfiguration(bool isMutable)
    : __ZLVConfigurationSection("AppStateManager", isMutable) {
    // One line per item, in registration order: identifier, key, description, isPublic, default, tags.
    // The threshold is a fraction of a full battery; a forced mode of "Unknown" forces nothing.
    // clang-format off
    addFloat( 0, "performanceModeBatterySavingThreshold", "When Battery charge goes below this percentage threshold, app performance mode will switch to battery saving", kPublic, 0.25);
    addString(1, "performanceModeDefault", "The default performance mode of the SDK", kPublic, __ZLVPerformanceModeToString(__ZLVPerformanceMode::HighPerformance));
    addString(2, "performanceModeForced", "With this configuration item, a specific performance mode can be forced", kPublic, __ZLVPerformanceModeToString(__ZLVPerformanceMode::Unknown));
    // clang-format on
}

__ZLVAppStateManagerConfiguration::__ZLVAppStateManagerConfiguration(const JsonValue& value)
    : __ZLVAppStateManagerConfiguration(false) {
    loadFromJson(value);
}
