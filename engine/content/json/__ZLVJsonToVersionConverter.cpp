/*
 * Files the version data of a parsed JSON document into `_versions`, a map with one record per
 * site id. Global and site objects share one path, parseDataWithSiteId, where the id ZLV::kUnset
 * also turns on the global versions; building data goes straight into its site's record. Records
 * are found or made on demand, so global, site and building calls need no fixed order, and nothing
 * here clears the map between them. A wrong JSON shape is reported by throwing, not by the return
 * value.
 */
#include "engine/content/json/__ZLVJsonToVersionConverter.h"

#include "engine/content/__ZLVBuildingVersions.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"

#include <utility>

namespace {

// Members of the global versions object and the content type each one versions.
const std::pair<const char*, __ZLVDataType> kVersionConverterGlobalKeys[] = {
    {"configuration", __ZLVDataType::Configuration},
    {"beacon", __ZLVDataType::Beacons},
    {"site", __ZLVDataType::Sites},
    {"outdoorGeofence", __ZLVDataType::Geofence},
    {"geofence", __ZLVDataType::Geofence},
    {"globalGeofence", __ZLVDataType::Geofence},
    {"featureType", __ZLVDataType::FeatureType},
    {"codec", __ZLVDataType::Codec},
};

} // namespace

bool __ZLVJsonToVersionConverter::parseGlobalData(const JsonValue& value) {
    parseDataWithSiteId(value, ZLV::kUnset);
    return true;
}

bool __ZLVJsonToVersionConverter::parseSiteData(const JsonValue& site, int32_t siteId) {
    parseDataWithSiteId(site, siteId);
    return true;
}

bool __ZLVJsonToVersionConverter::parseDataWithSiteId(const JsonValue& value, int32_t siteId) {
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Invalid version json format, 'data' is not a json object");
        throw __ZLVJsonDataError();
    }
    if (siteId == ZLV::kUnset) {
        // Runs before the cdnUrl check, so a bad cdnUrl throws with the global versions already
        // stored.
        parseGlobalVersions(value);
    }
    for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
        if (!__ZLVStringHelper::isContentKey(member->key, "cdnUrl")) {
            continue;
        }
        if (member->value.getTag() != JSON_STRING) {
            ZLV_LOG_WARNING("Invalid version json format, '%s' is not a string", "cdnUrl");
            throw __ZLVJsonDataError();
        }
        // Reached only on a match: an object without a cdnUrl adds no record here.
        _versions[siteId].setCdnUrl(member->value.toString());
    }
    return true;
}

bool __ZLVJsonToVersionConverter::parseGlobalVersions(const JsonValue& value) {
    // The document's order drives the outer loop, not the table's: {"globalGeofence": 5,
    // "geofence": 3} sets Geofence to 5, then to 3.
    for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
        for (const auto& [name, type] : kVersionConverterGlobalKeys) {
            if (__ZLVStringHelper::isContentKey(member->key, name)) {
                _versions[ZLV::kUnset].setGlobalVersion(type,
                                                        __ZLVJsonHelper::intFromJsonValue(member->value));
                break;
            }
        }
    }
    return true;
}

bool __ZLVJsonToVersionConverter::parseBuildingData(const JsonValue& data, int32_t siteId,
                                                    int32_t buildingId) {
    __ZLVDataTypeVersions& entry = _versions[siteId];
    entry.setSiteId(siteId);
    entry.setBuildingVersions(buildingId, __ZLVBuildingVersions(data, siteId, buildingId));
    return true;
}
