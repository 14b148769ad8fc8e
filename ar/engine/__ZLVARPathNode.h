#pragma once

#include <iosfwd>
#include <string>

#include "ar/engine/__ZLVARLocation.h"
#include "engine/routing/__ZLVPathNode.h"

// A route node with its place in the floor plane of the augmented-reality session. Every field of the
// route node is kept (type code, location, portal group, travel time), so the AR view can tell portals
// and levels apart.
class __ZLVARPathNode : public __ZLVPathNode {
public:
    // What a stored node is read into: the route node's defaults and an unset AR location.
    __ZLVARPathNode() = default;
    __ZLVARPathNode(const __ZLVPathNode& node, const __ZLVARLocation& arLocation)
        : __ZLVPathNode(node), _arLocation(arLocation) {}

    __ZLVARLocation getARLocation() const { return _arLocation; }

    // Version word ("__ZLVARPathNode", 1), the route-node record, then the AR location's record.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::ARPathNode; }
    // {__ZLVARPathNode: <route node text>, arLocation=(x, y, z)}
    std::string toString() const override;

    // Equal route nodes and equal AR locations.
    bool operator==(const __ZLVARPathNode& other) const;

private:
    __ZLVARLocation _arLocation;
};
