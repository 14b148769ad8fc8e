#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/content/json/__ZLVJsonBaseConverter.h"

class __ZLVConfiguration;

// Reads the configurations document into configurations of three scopes: the global one (the body's
// data, or the whole body object), one per site object and one per building (its "data", or the whole
// building object). Each configuration carries its scope's identifiers, ZLV::kUnset where the scope has
// none. For a site or building listed twice the first configuration is kept.
class __ZLVJsonToConfigurationConverter : public __ZLVJsonBaseConverter {
public:
    using BuildingKey = std::pair<int32_t, int32_t>; // (site, building)

    __ZLVJsonToConfigurationConverter() : __ZLVJsonBaseConverter("Configuration") {}

    bool parseGlobalData(const JsonValue& value) override;
    bool parseSiteData(const JsonValue& site, int32_t siteId) override;
    bool parseBuildingData(const JsonValue& data, int32_t siteId, int32_t buildingId) override;
    // False when the document held no configuration at all: neither a global part with members nor a
    // site list (the empty object is such a document; it would reset every stored configuration).
    bool finishParsing() override;

    // Empty when the document had no global part (a bare list of sites).
    std::shared_ptr<__ZLVConfiguration> getGlobalConfiguration() const { return _globalConfiguration; }
    std::map<int32_t, std::shared_ptr<__ZLVConfiguration>> getSiteConfigurations() const {
        return _siteConfigurations;
    }
    std::map<BuildingKey, std::shared_ptr<__ZLVConfiguration>> getBuildingConfigurations() const {
        return _buildingConfigurations;
    }

private:
    std::shared_ptr<__ZLVConfiguration> _globalConfiguration;
    std::map<int32_t, std::shared_ptr<__ZLVConfiguration>> _siteConfigurations;
    std::map<BuildingKey, std::shared_ptr<__ZLVConfiguration>> _buildingConfigurations;
    bool _globalHasMembers = false;
};
