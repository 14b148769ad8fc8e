/*
 * Adds an AR location to a route node, with the base part and _arPathNode sharing one engine node.
 * The constructor depends on the base being initialised first, since the pointer is moved into the
 * member afterwards. Equality and hash combine the base's answer with that of the AR location.
 */
#include "ar/api/ZLVARPathNode.h"

#include <utility>

#include "api/model/ZLVModelText.h"
#include "ar/api/ZLVARLocation.h"
#include "ar/engine/__ZLVARPathNode.h"

std::shared_ptr<ZLVARPathNode>
ZLVARPathNode::initWithARPathNode(std::shared_ptr<__ZLVARPathNode> arPathNode) {
    if (!arPathNode) {
        return nullptr;
    }
    return std::shared_ptr<ZLVARPathNode>(new ZLVARPathNode(std::move(arPathNode)));
}

// The path node's view is over the same engine node, seen as a route node.
ZLVARPathNode::ZLVARPathNode(std::shared_ptr<__ZLVARPathNode> arPathNode)
    : ZLVPathNode(std::static_pointer_cast<__ZLVPathNode>(arPathNode)), _arPathNode(std::move(arPathNode)) {}

std::shared_ptr<ZLVARLocation> ZLVARPathNode::arLocation() const {
    return ZLVARLocation::initWithARLocation(std::make_shared<__ZLVARLocation>(_arPathNode->getARLocation()));
}

bool ZLVARPathNode::isEqual(const ZLVLocationAware& other) const {
    const auto* theirs = dynamic_cast<const ZLVARPathNode*>(&other);
    // A node of another type leaves theirs null and ends the test here, before it is dereferenced.
    // Both arLocation() results are non-null, as each wraps a freshly made record.
    return theirs && ZLVPathNode::isEqual(other) && arLocation()->isEqual(*theirs->arLocation());
}

size_t ZLVARPathNode::hash() const {
    return ZLVPathNode::hash() ^ arLocation()->hash();
}

std::string ZLVARPathNode::description() const {
    // Read once from the engine node, so the three numbers come from one copy and no view object
    // is built.
    const __ZLVARLocation location = _arPathNode->getARLocation();
    return ZLVModelText::format("ZLVARPathNode x<%f> y<%f> z<%f>", location.getX(), location.getY(),
                                location.getZ());
}
