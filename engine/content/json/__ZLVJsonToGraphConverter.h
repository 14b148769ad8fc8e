#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/content/json/__ZLVJsonBaseConverter.h"

class __ZLVSiteGraph;

// Reads a graphs document (a GeoJSON feature collection of graph nodes) into one site graph per site,
// keyed by the site of each node's own location (ZLV::kUnset when it has none). A node whose identifier
// is already in its site's graph replaces the earlier node. A feature the graph node refuses is skipped
// with a warning.
class __ZLVJsonToGraphConverter : public __ZLVJsonBaseConverter {
public:
    using GraphMap = std::unordered_map<int32_t, std::shared_ptr<__ZLVSiteGraph>>;

    __ZLVJsonToGraphConverter() : __ZLVJsonBaseConverter("Graph") {}

    bool parseGlobalData(const JsonValue& value) override;
    bool reset() override;
    // Throws when `features` is not an array.
    bool parseNodes(const JsonValue& features);
    GraphMap getSiteGraphs() const { return _graphs; }

private:
    GraphMap _graphs;
};
