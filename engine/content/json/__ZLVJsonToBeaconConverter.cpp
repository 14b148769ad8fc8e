#include "engine/content/json/__ZLVJsonToBeaconConverter.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVMappedBeacon.h"

#include <exception>

bool __ZLVJsonToBeaconConverter::parseGlobalData(const JsonValue& value) {
    return parseFeatureCollection(value, "beacon", "Features list not found while parsing beacons json",
                                  [this](const JsonValue& features) { parseBeacons(features); });
}

bool __ZLVJsonToBeaconConverter::parseBeacons(const JsonValue& features) {
    if (features.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Invalid json format, features is not a json array");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* element = features.toNode(); element != nullptr; element = element->next) {
        readEntry([&] { _beacons.push_back(std::make_shared<__ZLVMappedBeacon>(element->value)); },
                  [](const std::exception& error) {
                      ZLV_LOG_WARNING("An exception occurred while parsing beacon feature: %s", error.what());
                  });
    }
    return true;
}
