#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "PoiManager": point-of-interest listing and search.
class __ZLVPoiManagerConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVPoiManagerConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVPoiManagerConfiguration(const JsonValue& value);
};
