#pragma once

#include <iosfwd>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/model/__ZLVFeature.h"
#include "engine/routing/__ZLVGraphNeighbor.h"

// One node of a site's walking graph: a feature of the "graphs" content, keyed in its site graph by its
// feature identifier, with its outgoing edges ("neighbors") and, for a portal (a lift, a staircase, a
// moving walkway, a link between buildings), the nodes of the same portal on other levels
// ("portalNeighbors").
//
// The portal's attributes stay in the feature's properties and are read on demand: "portalGroupId" (the
// portal the node belongs to; a node is a portal exactly when it holds an identifier that is not nil),
// "travelTime" (seconds to cross the portal), "isAccessible" and "isComfortable".
//
// Built once (read from GeoJSON or from a stream), then shared read-only between threads.
class __ZLVGraphNode : public __ZLVFeature {
public:
    // The empty record that is read into: a default feature, no edges.
    __ZLVGraphNode() = default;
    // Reads the feature, then "neighbors" and "portalNeighbors" from its properties (names trimmed and
    // compared without case). Malformed lists and entries are skipped with warnings; entries without an
    // identifier are not kept; repeated portal neighbours are kept once. Throws __ZLVJsonDataError as the
    // feature reader does, for a "fid" of an entry that is not an identifier text, and for a
    // "portalGroupId" that is set but is not an identifier.
    explicit __ZLVGraphNode(const JsonValue& value);

    std::vector<__ZLVGraphNeighbor> getNeighbors() const { return _neighbors; }
    std::unordered_set<__ZLVUuid> getPortalNeighbors() const { return _portalNeighbors; }
    // The "portalGroupId" identifier; nil when it holds none.
    __ZLVUuid getPortalGroupId() const;
    bool isPortalType() const { return getPortalGroupId().isValid(); }
    // "travelTime" in seconds; unset when it is absent or not a number.
    double getTravelTime() const;
    // The property holds true or the number 1.
    bool isAccessible() const;
    bool isComfortable() const;
    // The portal joins buildings: its type's display name is Train, Metro, Shuttle, Bridge or
    // Inter-Building Portal.
    bool isInterBuildingPortal() const;
    // The same test on a type code alone, for holders of a portal's type code (route nodes).
    static bool isInterBuildingPortalType(const std::string& typeCode);

    // The display name of a portal type code: "-node" removed, then looked up by its letters in lower
    // case ("service-lift-node" and "skewed-lift" give "Elevator", "rotational-stairs-node" "Stairs",
    // "travelator-node" "Moving Walkway", "inter-facility-portal" "Inter-Building Portal"); a type not in
    // the table gives its words capitalised ("border-control-node" gives "Border Control").
    static std::string getUserFriendlyPortalString(const std::string& typeCode);

    // The feature's GeoJSON with "neighbors" written from the edges (always, maybe empty) and, for a
    // portal only, "portalNeighbors" from the portal neighbours; each entry an object with "fid" (and
    // "speed" for an edge).
    nlohmann::json toJson() const override;
    // {__ZLVGraphNode: neighbors=[...], portalNeighbors=[...],  / <feature text>}
    std::string toString() const override;
    // Version word ("__ZLVGraphNode", 6), the whole feature record, then _neighbors and _portalNeighbors.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::GraphNode; }

    // Equal features, equal edges in order and the same portal neighbours.
    bool operator==(const __ZLVGraphNode& other) const;

private:
    void parseGraphProperties(const JsonValue& value);

    std::vector<__ZLVGraphNeighbor> _neighbors;
    std::unordered_set<__ZLVUuid> _portalNeighbors;
};
