#include "api/model/ZLVPortalNode.h"

#include <cmath>

#include "engine/core/ZLVUnset.h"
#include "engine/routing/__ZLVGraphNode.h"

ZLVPortalNode::ZLVPortalNode(const std::shared_ptr<__ZLVGraphNode>& graphNode)
    : ZLVGraphNode(graphNode), _portalNode(graphNode) {}

std::shared_ptr<ZLVPortalNode>
ZLVPortalNode::initWithGraphNode(const std::shared_ptr<__ZLVGraphNode>& graphNode) {
    if (!graphNode) {
        return nullptr;
    }
    return std::shared_ptr<ZLVPortalNode>(new ZLVPortalNode(graphNode));
}

int32_t ZLVPortalNode::travelTime() const {
    const double seconds = _portalNode->getTravelTime();
    // Content may hold any number; converting one no int32_t holds (or a NaN) would be undefined.
    if (!(std::fabs(seconds) < 2147483648.0)) {
        return ZLV::kUnset;
    }
    return static_cast<int32_t>(seconds);
}

bool ZLVPortalNode::isAccessible() const {
    return _portalNode->isAccessible();
}

bool ZLVPortalNode::isComfortable() const {
    return _portalNode->isComfortable();
}
