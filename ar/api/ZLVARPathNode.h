#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "api/model/ZLVPathNode.h"

class __ZLVARPathNode;
class ZLVARLocation;

// One node of a route placed in the AR session's floor plane: everything a ZLVPathNode offers for the
// same node (type code, portal test and text, location, travel time) and its AR location. Read-only.
//
// Two AR path nodes are equal when they are equal path nodes with equal AR locations; the hash follows.
class ZLVARPathNode : public ZLVPathNode {
public:
    // Empty for an empty record. The record is held, not copied.
    static std::shared_ptr<ZLVARPathNode> initWithARPathNode(std::shared_ptr<__ZLVARPathNode> arPathNode);

    // A new AR location over a copy of the node's, on every call.
    std::shared_ptr<ZLVARLocation> arLocation() const;

    bool isEqual(const ZLVLocationAware& other) const override;
    size_t hash() const override;
    // "ZLVARPathNode x<1.000000> y<2.000000> z<0.000000>" with the AR location.
    std::string description() const;

private:
    explicit ZLVARPathNode(std::shared_ptr<__ZLVARPathNode> arPathNode);

    const std::shared_ptr<__ZLVARPathNode> _arPathNode;
};

ZLV_MODEL_HASH(ZLVARPathNode);
