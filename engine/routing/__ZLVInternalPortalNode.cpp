/*
 * Extends a graph node with its portal attributes by copying an existing node and adding to it.
 * Cloning and printing are overridden so that both still cover the portal part when called through
 * a base pointer.
 */
#include "engine/routing/__ZLVInternalPortalNode.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"

// Works from a copy of the links, so later changes to `node` do not reach the portal.
__ZLVInternalPortalNode::__ZLVInternalPortalNode(const __ZLVInternalGraphNode& node, const std::string& type,
                                                 bool isAccessible, bool isComfortable,
                                                 bool isInterBuildingPortal, double travelTime,
                                                 const __ZLVUuid& portalGroupId)
    : __ZLVInternalGraphNode(node.getId(), node.getPosition(), node.getNeighbors(),
                             node.getPathfindingClass()),
      _type(type), _travelTime(travelTime), _isAccessible(isAccessible), _isComfortable(isComfortable),
      _isInterBuildingPortal(isInterBuildingPortal), _portalGroupId(portalGroupId) {}

std::shared_ptr<__ZLVInternalGraphNode> __ZLVInternalPortalNode::clone() const {
    return std::make_shared<__ZLVInternalPortalNode>(*this);
}

std::string __ZLVInternalPortalNode::toString() const {
    std::ostringstream stream;
    ZLV::beginToString(stream, __PRETTY_FUNCTION__);
    ZLV::printField(stream, _portalGroupId, "_portalGroupId", true);
    ZLV::printField(stream, _type, "_type", true);
    ZLV::printField(stream, _travelTime, "_travelTime", true);
    ZLV::printField(stream, _isAccessible, "_isAccessible", true);
    ZLV::printField(stream, _isComfortable, "_isComfortable", true);
    ZLV::printField(stream, _isInterBuildingPortal, "_isInterBuildingPortal", true);
    // The qualified name calls the base version directly; a plain toString() here would call this
    // override again without end. The base text brings its own closing brace, and the last one
    // closes the portal's.
    stream << " / " << __ZLVInternalGraphNode::toString() << '}';
    return stream.str();
}
