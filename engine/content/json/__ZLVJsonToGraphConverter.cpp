#include "engine/content/json/__ZLVJsonToGraphConverter.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/routing/__ZLVGraphNode.h"

#include <exception>

bool __ZLVJsonToGraphConverter::parseGlobalData(const JsonValue& value) {
    return parseFeatureCollection(value, "graph", "Features list not found while parsing graph json",
                                  [this](const JsonValue& features) { parseNodes(features); });
}

bool __ZLVJsonToGraphConverter::reset() {
    _graphs.clear();
    return true;
}

bool __ZLVJsonToGraphConverter::parseNodes(const JsonValue& features) {
    if (features.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Invalid json format, features is not a json array");
        throw __ZLVJsonDataError();
    }
    for (const JsonEntry* element = features.toNode(); element != nullptr; element = element->next) {
        readEntry(
            [&] {
                const auto node = std::make_shared<__ZLVGraphNode>(element->value);
                const int32_t siteId = node->getLocation().getSiteId();
                auto& graph = _graphs[siteId];
                if (!graph) {
                    graph = std::make_shared<__ZLVSiteGraph>(siteId);
                }
                graph->addNode(node);
            },
            [](const std::exception& error) {
                ZLV_LOG_WARNING("An exception occurred while parsing graph node: %s", error.what());
            });
    }
    return true;
}
