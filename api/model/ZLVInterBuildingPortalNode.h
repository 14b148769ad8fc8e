#pragma once

#include <memory>

#include "api/model/ZLVPortalNode.h"

// A portal node that joins buildings (a bridge, a train, a shuttle...). Nothing of its own beyond
// ZLVPortalNode.
class ZLVInterBuildingPortalNode : public ZLVPortalNode {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVInterBuildingPortalNode>
    initWithGraphNode(const std::shared_ptr<__ZLVGraphNode>& graphNode);

    // The engine record, shared.
    std::shared_ptr<__ZLVGraphNode> cppGraphNode() const { return _interBuildingNode; }

private:
    explicit ZLVInterBuildingPortalNode(const std::shared_ptr<__ZLVGraphNode>& graphNode);

    const std::shared_ptr<__ZLVGraphNode> _interBuildingNode;
};

ZLV_MODEL_HASH(ZLVInterBuildingPortalNode);
