#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "api/model/ZLVFeature.h"
#include "api/model/ZLVNodeType.h"

class __ZLVGraphNode;

// One node of a site's routing graph, as a feature of the site content: its type (a corridor, a door, a
// lift...) and whether it is a portal. The library makes none itself; code that holds an engine graph
// node shows it through this class or its portal subclasses. The feature's values and text form are
// ZLVFeature's.
//
// Two graph nodes (of any of the three classes) are equal when location (the location rule), type code,
// portal flag and node type are equal; the portal values of ZLVPortalNode take no part, so a portal view
// and a plain view of one record are equal. Nothing else equals a graph node. The hash follows.
class ZLVGraphNode : public ZLVFeature {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGraphNode> initWithGraphNode(const std::shared_ptr<__ZLVGraphNode>& graphNode);

    // The engine record, shared.
    std::shared_ptr<__ZLVGraphNode> cppGraphNode() const { return _graphNode; }
    // ZLVGraphConverter::nodeTypeFromString of the type code.
    ZLVNodeType type() const;
    // The node belongs to a portal group.
    bool isPortalType() const;
    // The type code as people read it: "Elevator" for "lift-node", "Escalator", "Graph" for "graph-node".
    std::string userFriendlyPortalString() const;

    bool isEqual(const ZLVLocationAware& other) const override;
    size_t hash() const override;

protected:
    explicit ZLVGraphNode(const std::shared_ptr<__ZLVGraphNode>& graphNode);

private:
    const std::shared_ptr<__ZLVGraphNode> _graphNode;
};

ZLV_MODEL_HASH(ZLVGraphNode);
