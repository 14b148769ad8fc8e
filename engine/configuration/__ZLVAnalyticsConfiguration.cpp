#include "engine/configuration/__ZLVAnalyticsConfiguration.h"

__ZLVAnalyticsConfiguration::__ZLVAnalyticsConfiguration(bool isMutable)
    : __ZLVConfigurationSection("AnalyticsManager", isMutable) {
    addBoolean(0, "isEnabled", "Whether Analytics tracking is enabled", kPublic, false);
}

__ZLVAnalyticsConfiguration::__ZLVAnalyticsConfiguration(const JsonValue& value)
    : __ZLVAnalyticsConfiguration(false) {
    loadFromJson(value);
}
