#pragma once

#include <iosfwd>
#include <string>

#include "engine/model/__ZLVFeature.h"

// One node of a site's walking graph: a feature of the "graphs" content, keyed in its site graph by its
// feature identifier. Built once (read from GeoJSON or from a stream), then shared read-only.
class __ZLVGraphNode : public __ZLVFeature {
public:
    // The empty record that is read into.
    __ZLVGraphNode() = default;
    // Reads the feature; throws __ZLVJsonDataError as the feature reader does.
    explicit __ZLVGraphNode(const JsonValue& value) : __ZLVFeature(value) {}

    // Version word ("__ZLVGraphNode", 6), then the whole feature record.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GraphNode; }

    // The display name of a portal type code: "-node" removed, then looked up by its letters in lower
    // case ("service-lift-node" and "skewed-lift" give "Elevator", "rotational-stairs-node" "Stairs",
    // "travelator-node" "Moving Walkway", "inter-facility-portal" "Inter-Building Portal"); a type not in
    // the table gives its words capitalised ("border-control-node" gives "Border Control").
    static std::string getUserFriendlyPortalString(const std::string& typeCode);
};
