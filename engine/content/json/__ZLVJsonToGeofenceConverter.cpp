#include "engine/content/json/__ZLVJsonToGeofenceConverter.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/services/__ZLVGeofence.h"

#include <exception>
#include <string>

bool __ZLVJsonToGeofenceConverter::parseGlobalData(const JsonValue& value) {
    if (value.getTag() == JSON_ARRAY) {
        parseGeofences(value);
        return true;
    }
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Invalid json format, geofence is not a json object");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
        if (__ZLVStringHelper::isContentKey(member->key, "type")) {
            std::string type;
            __ZLVJsonHelper::parseString(member->value, type, "type");
            if (!__ZLVStringHelper::isEqual(type, "FeatureCollection", false)) {
                ZLV_LOG_WARNING("Unexpected geojson type %s, expected %s", type.c_str(), "FeatureCollection");
                throw __ZLVJsonDataError();
            }
        } else if (__ZLVStringHelper::isContentKey(member->key, "features")) {
            parseGeofences(member->value);
            return true;
        } else {
            ZLV_LOG_VERBOSE("Unexpected key (%s) encountered", member->key);
        }
    }
    return false;
}

void __ZLVJsonToGeofenceConverter::parseGeofences(const JsonValue& features) {
    // An object's member values are read as features too (their names are not used).
    if (features.getTag() != JSON_ARRAY && features.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("Invalid json format, geofence features is not a json array");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* element = features.toNode(); element != nullptr; element = element->next) {
        readEntry([&] { _geofences.push_back(std::make_shared<__ZLVGeofence>(element->value)); },
                  [](const std::exception& error) {
                      ZLV_LOG_WARNING("Failed to parse geofence: %s", error.what());
                  });
    }
}
