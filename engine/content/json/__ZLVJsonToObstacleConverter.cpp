#include "engine/content/json/__ZLVJsonToObstacleConverter.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/__ZLVLogger.h"

#include <exception>
#include <utility>

bool __ZLVJsonToObstacleConverter::parseGlobalData(const JsonValue& value) {
    return parseFeatureCollection(value, "obstacle", "Features list not found while parsing obstacle json",
                                  [this](const JsonValue& features) { parseObstacles(features); });
}

bool __ZLVJsonToObstacleConverter::reset() {
    _obstacles.clear();
    return true;
}

bool __ZLVJsonToObstacleConverter::parseObstacles(const JsonValue& features) {
    if (features.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Invalid json format, 'features' first level is not json array.");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* element = features.toNode(); element != nullptr; element = element->next) {
        readEntry(
            [&] {
                __ZLVObstacle obstacle(element->value);
                const int32_t siteId = obstacle.getLocation().getSiteId();
                _obstacles[siteId].push_back(std::move(obstacle));
            },
            [](const std::exception& error) {
                ZLV_LOG_WARNING("An exception occurred while parsing obstacle: %s", error.what());
            });
    }
    return true;
}
