#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "AnalyticsManager": usage analytics.
class __ZLVAnalyticsConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVAnalyticsConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVAnalyticsConfiguration(const JsonValue& value);
};
