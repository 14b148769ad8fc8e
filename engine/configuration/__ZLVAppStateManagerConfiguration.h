#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "AppStateManager": the performance modes of the engine.
class __ZLVAppStateManagerConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVAppStateManagerConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVAppStateManagerConfiguration(const JsonValue& value);
};
