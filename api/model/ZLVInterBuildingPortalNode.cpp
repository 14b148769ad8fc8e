#include "api/model/ZLVInterBuildingPortalNode.h"

#include "engine/routing/__ZLVGraphNode.h"

ZLVInterBuildingPortalNode::ZLVInterBuildingPortalNode(const std::shared_ptr<__ZLVGraphNode>& graphNode)
    : ZLVPortalNode(graphNode), _interBuildingNode(graphNode) {}

std::shared_ptr<ZLVInterBuildingPortalNode>
ZLVInterBuildingPortalNode::initWithGraphNode(const std::shared_ptr<__ZLVGraphNode>& graphNode) {
    if (!graphNode) {
        return nullptr;
    }
    return std::shared_ptr<ZLVInterBuildingPortalNode>(new ZLVInterBuildingPortalNode(graphNode));
}
