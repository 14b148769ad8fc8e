#include "engine/configuration/__ZLVPoiManagerConfiguration.h"

__ZLVPoiManagerConfiguration::__ZLVPoiManagerConfiguration(bool isMutable)
    : __ZLVConfigurationSection("PoiManager", isMutable) {
    // One line per item, in registration order: identifier, key, description, isPublic, default, tags.
    // clang-format off
    addBoolean(0, "shouldShowPortalsAsPois", "", kPublic, false);
    addBoolean(1, "shouldIncludeDefaultLanguageInPoiResults", "Determines whether default language matches are included in the search results", kPublic, true);
    // clang-format on
}

__ZLVPoiManagerConfiguration::__ZLVPoiManagerConfiguration(const JsonValue& value)
    : __ZLVPoiManagerConfiguration(false) {
    loadFromJson(value);
}
