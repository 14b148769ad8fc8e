#include "engine/content/json/__ZLVJsonToConfigurationConverter.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"

// A configuration object that is not a JSON object makes the configuration's constructor throw, which
// fails the whole document: a scope must not silently fall back to the defaults.

bool __ZLVJsonToConfigurationConverter::parseGlobalData(const JsonValue& value) {
    _globalConfiguration = std::make_shared<__ZLVConfiguration>(value, ZLV::kUnset, ZLV::kUnset);
    _globalHasMembers = value.getTag() == JSON_OBJECT && value.toNode() != nullptr;
    return true;
}

bool __ZLVJsonToConfigurationConverter::finishParsing() {
    if (!_globalHasMembers && !hasReadSiteList()) {
        ZLV_LOG_WARNING("Invalid JSON format, the configurations document holds no configuration");
        return false;
    }
    return true;
}

bool __ZLVJsonToConfigurationConverter::parseSiteData(const JsonValue& site, int32_t siteId) {
    // Built before the look-up, so that a duplicate is read (and checked) like the first one.
    auto configuration = std::make_shared<__ZLVConfiguration>(site, siteId, ZLV::kUnset);
    _siteConfigurations.emplace(siteId, std::move(configuration));
    return true;
}

bool __ZLVJsonToConfigurationConverter::parseBuildingData(const JsonValue& data, int32_t siteId,
                                                          int32_t buildingId) {
    auto configuration = std::make_shared<__ZLVConfiguration>(data, siteId, buildingId);
    _buildingConfigurations.emplace(BuildingKey(siteId, buildingId), std::move(configuration));
    return true;
}
