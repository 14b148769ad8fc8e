/*
 * Presents a routing graph node as a site feature. The base class and this class hold the same
 * record, here under its own type so that node queries need no cast. The node type is worked out
 * from the type code on each call.
 */
#include "api/model/ZLVGraphNode.h"

#include <cstdint>
#include <functional>

#include "api/model/ZLVGraphConverter.h"
#include "api/model/ZLVLocation.h"
#include "engine/routing/__ZLVGraphNode.h"

ZLVGraphNode::ZLVGraphNode(const std::shared_ptr<__ZLVGraphNode>& graphNode)
    : ZLVFeature(graphNode), _graphNode(graphNode) {}

std::shared_ptr<ZLVGraphNode>
ZLVGraphNode::initWithGraphNode(const std::shared_ptr<__ZLVGraphNode>& graphNode) {
    if (!graphNode) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGraphNode>(new ZLVGraphNode(graphNode));
}

ZLVNodeType ZLVGraphNode::type() const {
    return ZLVGraphConverter::nodeTypeFromString(_graphNode->getTypeCode());
}

bool ZLVGraphNode::isPortalType() const {
    return _graphNode->isPortalType();
}

std::string ZLVGraphNode::userFriendlyPortalString() const {
    return __ZLVGraphNode::getUserFriendlyPortalString(_graphNode->getTypeCode());
}

bool ZLVGraphNode::isEqual(const ZLVLocationAware& other) const {
    // The cast also accepts classes derived from this one, so a portal view can equal a plain one;
    // any other location-aware object is unequal.
    const auto* theirs = dynamic_cast<const ZLVGraphNode*>(&other);
    if (!theirs) {
        return false;
    }
    const auto mine = location();
    const auto their = theirs->location();
    return mine->isEqual(*their) && typeCode() == theirs->typeCode() &&
           isPortalType() == theirs->isPortalType() && type() == theirs->type();
}

size_t ZLVGraphNode::hash() const {
    const std::hash<int64_t> integer;
    // Hashes the four values isEqual compares; the flag and the node type are widened to int64_t
    // so that one hasher serves both.
    return location()->hash() ^ std::hash<std::string>()(typeCode()) ^ integer(isPortalType()) ^
           integer(type());
}
