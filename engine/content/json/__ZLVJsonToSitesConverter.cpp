#include "engine/content/json/__ZLVJsonToSitesConverter.h"

#include "engine/content/ZLVContentRanges.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/content/__ZLVJsonRangeError.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"

#include <exception>
#include <string>

using __ZLVStringHelper::isContentKey;

bool __ZLVJsonToSitesConverter::parseGlobalData(const JsonValue& value) {
    return value.getTag() != JSON_ARRAY || parseSites(value);
}

bool __ZLVJsonToSitesConverter::finishParsing() {
    if (!hasReadSiteList()) {
        ZLV_LOG_WARNING("Invalid JSON format, the sites document holds no site list");
        return false;
    }
    return true;
}

bool __ZLVJsonToSitesConverter::parseSiteData(const JsonValue& site, int32_t siteId) {
    const auto record = std::make_shared<__ZLVSite>(siteId, _siteExternalIdentifier, _siteTitle);
    for (const JsonEntry* member = site.toNode(); member != nullptr; member = member->next) {
        if (isContentKey(member->key, "geometry")) {
            record->setGeometry(__ZLVGeoPolygon(member->value));
        } else if (isContentKey(member->key, "siteExtraData")) {
            record->setExtraData(__ZLVJsonHelper::stringMapFromJsonValue(member->value));
        }
    }
    if (!record->isValid()) {
        return false;
    }
    _sites.insert_or_assign(siteId, record);
    return true;
}

bool __ZLVJsonToSitesConverter::parseBuildingData(const JsonValue& data, int32_t siteId, int32_t buildingId) {
    try {
        const auto building =
            std::make_shared<__ZLVBuilding>(buildingId, _buildingExternalIdentifier, _buildingTitle, nullptr);
        const auto site = _sites.find(siteId);
        if (site != _sites.end()) {
            building->setSite(site->second);
        }
        if (data.getTag() != JSON_OBJECT) {
            ZLV_LOG_WARNING("Invalid json format, building data is not a json object");
            throw __ZLVJsonDataError();
        }
        for (const JsonEntry* member = data.toNode(); member != nullptr; member = member->next) {
            if (isContentKey(member->key, "levels")) {
                parseLevels(member->value, building);
            } else if (isContentKey(member->key, "geometry")) {
                building->setGeometry(__ZLVGeoPolygon(member->value));
            } else if (isContentKey(member->key, "buildingExtraData")) {
                building->setExtraData(__ZLVJsonHelper::stringMapFromJsonValue(member->value));
            } else if (isContentKey(member->key, "buildingUtcTimeOffsetSeconds")) {
                building->setUtcTimeOffsetSeconds(__ZLVJsonHelper::intFromJsonValue(member->value));
            }
        }
        if (!building->isValid()) {
            ZLV_LOG_WARNING("Building internalId=%d, externalId=%s, title=%s is invalid", buildingId,
                            building->getExternalIdentifier().c_str(), building->getTitle().c_str());
        } else if (site == _sites.end()) {
            // Only valid sites are collected; a building cannot stand alone.
            ZLV_LOG_WARNING("Building internalId=%d belongs to no valid site (%d), dropped", buildingId,
                            siteId);
        } else {
            site->second->addBuilding(building);
        }
    } catch (const std::exception& error) {
        ZLV_LOG_WARNING("An exception occurred while parsing building: %s", error.what());
    }
    return true;
}

bool __ZLVJsonToSitesConverter::parseLevels(const JsonValue& levels,
                                            const std::shared_ptr<__ZLVBuilding>& building) {
    if (levels.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Invalid json format, levels is not a json array");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* element = levels.toNode(); element != nullptr; element = element->next) {
        (void)parseLevel(element->value, building);
    }
    return true;
}

bool __ZLVJsonToSitesConverter::parseLevel(const JsonValue& level,
                                           const std::shared_ptr<__ZLVBuilding>& building) {
    if (level.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Invalid json format, level is not a json object");
        throw __ZLVJsonDataError();
    }
    int32_t index = ZLV::kUnset;
    std::string shortTitle;
    std::string longTitle;
    std::string description;
    __ZLVGeoPolygon outline;
    for (const JsonEntry* member = level.toNode(); member != nullptr; member = member->next) {
        if (isContentKey(member->key, "levelTitle") || isContentKey(member->key, "levelShortTitle")) {
            __ZLVJsonHelper::parseString(member->value, shortTitle, member->key);
        } else if (isContentKey(member->key, "levelIndex") || isContentKey(member->key, "index")) {
            try {
                __ZLVJsonHelper::parseIntInRange(member->value, index, member->key, ZLV::kLowestLevelIndex,
                                                 ZLV::kHighestLevelIndex);
            } catch (const __ZLVJsonRangeError& error) {
                countOutOfRange(error.getField());
                return false;
            }
        } else if (isContentKey(member->key, "levelLongTitle")) {
            __ZLVJsonHelper::parseString(member->value, longTitle, member->key);
        } else if (isContentKey(member->key, "levelDescription")) {
            __ZLVJsonHelper::parseString(member->value, description, member->key);
        } else if (isContentKey(member->key, "geometry")) {
            outline = __ZLVGeoPolygon(member->value);
        }
    }
    if (longTitle.empty()) {
        longTitle = shortTitle;
    }
    const auto record = std::make_shared<__ZLVLevel>(index, shortTitle, longTitle, nullptr, description);
    record->setGeometry(outline);
    if (!record->isValid()) {
        return false;
    }
    building->addLevel(record);
    return true;
}

std::vector<std::shared_ptr<__ZLVSite>> __ZLVJsonToSitesConverter::getSites() const {
    std::vector<std::shared_ptr<__ZLVSite>> sites;
    sites.reserve(_sites.size());
    for (const auto& [siteId, site] : _sites) {
        sites.push_back(site);
    }
    return sites;
}
