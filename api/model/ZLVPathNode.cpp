/*
 * Presents an engine path node to the application by asking the held node anew on every call; no
 * value is cached here. Equality and hash are built from the same getters, so a change to one must
 * be carried into the other.
 */
#include "api/model/ZLVPathNode.h"

#include <cstdint>
#include <functional>

#include "api/model/ZLVGraphConverter.h"
#include "api/model/ZLVLocation.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVPathNode.h"

// Base class and member receive the same pointer, so both speak of one engine node.
ZLVPathNode::ZLVPathNode(const std::shared_ptr<__ZLVPathNode>& pathNode)
    : ZLVLocationAware(pathNode), _pathNode(pathNode) {}

std::shared_ptr<ZLVPathNode> ZLVPathNode::initWithPathNode(const std::shared_ptr<__ZLVPathNode>& pathNode) {
    // The getters dereference the node without a check, so empty records must stop here; a derived
    // class that calls the constructor directly has to ensure this itself.
    if (!pathNode) {
        return nullptr;
    }
    return std::shared_ptr<ZLVPathNode>(new ZLVPathNode(pathNode));
}

std::string ZLVPathNode::typeCode() const {
    return _pathNode->getTypeCode();
}

ZLVNodeType ZLVPathNode::type() const {
    return ZLVGraphConverter::nodeTypeFromString(_pathNode->getTypeCode());
}

double ZLVPathNode::travelTime() const {
    return _pathNode->getTravelTime();
}

bool ZLVPathNode::isPortal() const {
    return _pathNode->isPortal();
}

std::string ZLVPathNode::userFriendlyPortalString() const {
    return __ZLVGraphNode::getUserFriendlyPortalString(_pathNode->getTypeCode());
}

std::shared_ptr<ZLVLocation> ZLVPathNode::location() const {
    return ZLVGraphConverter::locationFromMultiplatformLocation(_pathNode->getLocation());
}

bool ZLVPathNode::isEqual(const ZLVLocationAware& other) const {
    // The cast also accepts classes derived from ZLVPathNode.
    const auto* theirs = dynamic_cast<const ZLVPathNode*>(&other);
    if (!theirs) {
        return false;
    }
    // Each location() call builds a new object, so the two are compared by content and not by
    // pointer.
    const auto mine = location();
    const auto their = theirs->location();
    return mine->isEqual(*their) && typeCode() == theirs->typeCode() &&
           travelTime() == theirs->travelTime() && isPortal() == theirs->isPortal() &&
           type() == theirs->type();
}

size_t ZLVPathNode::hash() const {
    const std::hash<int64_t> integer;
    // Mixes the five values that isEqual compares; leaving one out would keep the hash valid,
    // adding one that isEqual ignores would not.
    return location()->hash() ^ std::hash<std::string>()(typeCode()) ^ std::hash<double>()(travelTime()) ^
           integer(isPortal()) ^ integer(type());
}
