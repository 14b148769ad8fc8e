#pragma once

#include "platform/map/ZLVMapExpression.h"
#include "platform/map/ZLVMapPredicate.h"
#include "platform/map/ZLVMapStyle.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Reads style documents, the stand-in's own JSON format for map styles (platform/map/README.md): a
// name, sources (shape sources with inline GeoJSON, vector tile sources with the address of their tile
// set) and layers in drawing order, each with its kind, source, source layer, visibility, zoom range,
// predicate and properties.
//
// Outside input: every member is checked for its type, predicates nest at most 32 deep, and a document
// with any fault is refused whole with a message naming the fault.
class ZLVMapStyleDocument {
public:
    // The version of the format this reader takes ("zelvorStyle": 1).
    static constexpr int kFormatVersion = 1;
    static constexpr int kMaximumPredicateDepth = 32;

    // A style from a document; null (and a message in `error`) on any fault.
    static std::shared_ptr<ZLVMapStyle> read(std::string_view document, std::string* error = nullptr);

    // A predicate's JSON form: {"key": k, "op": "==", "value": v} (op one of == != < <= > >=, value any
    // JSON value, null for NULL), {"and": [...]}, {"or": [...]}, {"not": {...}}.
    static std::optional<ZLVMapPredicate> predicateFromJson(const nlohmann::json& json,
                                                            std::string* error = nullptr);
    // A property's JSON form: {"key": k} reads the attribute k; any other value is a constant.
    static std::optional<ZLVMapExpression> expressionFromJson(const nlohmann::json& json,
                                                              std::string* error = nullptr);
};
