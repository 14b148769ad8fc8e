#include "engine/content/json/__ZLVJsonToPoiConverter.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/poi/__ZLVPoi.h"

#include <exception>

bool __ZLVJsonToPoiConverter::parseGlobalData(const JsonValue& value) {
    return parseFeatureCollection(value, "poi", "Features list not found while parsing poi json",
                                  [this](const JsonValue& features) { parsePois(features); });
}

bool __ZLVJsonToPoiConverter::reset() {
    _pois.clear();
    return true;
}

bool __ZLVJsonToPoiConverter::parsePois(const JsonValue& features) {
    if (features.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Invalid json format, pois is not a json array");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* element = features.toNode(); element != nullptr; element = element->next) {
        readEntry(
            [&] {
                auto poi = std::make_shared<__ZLVPoi>(element->value);
                const int32_t siteId = poi->getLocation().getSiteId();
                _pois[siteId].push_back(std::move(poi));
            },
            [](const std::exception& error) {
                ZLV_LOG_WARNING("An exception occurred while parsing poi: %s", error.what());
            });
    }
    return true;
}
