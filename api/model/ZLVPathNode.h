#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "api/model/ZLVLocationAware.h"
#include "api/model/ZLVNodeType.h"

class __ZLVPathNode;

// One node of a calculated route: its place, its type code and, for a portal (a lift, stairs, an
// escalator or another passage between levels or buildings), its travel time. The engine node is itself
// a location-aware record, so the inherited cppLocation hands it back, and a path node can be given to
// the path manager as a source or a destination.
//
// Two path nodes are equal when location (the location rule), type code, travel time (exactly), portal
// flag and node type are equal; nothing else equals a path node. The hash follows that equality.
class ZLVPathNode : public ZLVLocationAware {
public:
    // Empty for an empty record. The record is held, not copied: ZLVPath gives every node a copy of its own.
    static std::shared_ptr<ZLVPathNode> initWithPathNode(const std::shared_ptr<__ZLVPathNode>& pathNode);

    // "graph-node" for an ordinary node, the portal's code ("lift-node") for a portal.
    std::string typeCode() const;
    // ZLVGraphConverter::nodeTypeFromString of the type code.
    ZLVNodeType type() const;
    // Seconds to cross the portal; 0 for an ordinary node.
    double travelTime() const;
    // The node belongs to a portal group, whatever its type code says.
    bool isPortal() const;
    // The type code as people read it: "Elevator" for "lift-node", "Escalator", "Graph" for "graph-node".
    std::string userFriendlyPortalString() const;
    // A new location over a copy of the node's.
    std::shared_ptr<ZLVLocation> location() const override;

    bool isEqual(const ZLVLocationAware& other) const override;
    size_t hash() const override;

protected:
    // For views of richer nodes (an AR path node) that are path nodes too.
    explicit ZLVPathNode(const std::shared_ptr<__ZLVPathNode>& pathNode);

private:
    const std::shared_ptr<__ZLVPathNode> _pathNode;
};

ZLV_MODEL_HASH(ZLVPathNode);
