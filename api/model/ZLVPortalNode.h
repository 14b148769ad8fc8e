#pragma once

#include <cstdint>
#include <memory>

#include "api/model/ZLVGraphNode.h"

// A graph node that is a portal, a passage between levels (a lift, stairs, an escalator...), with the
// time it takes to cross and whether it is accessible and comfortable. Equality and hash are
// ZLVGraphNode's: these values take no part.
class ZLVPortalNode : public ZLVGraphNode {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVPortalNode> initWithGraphNode(const std::shared_ptr<__ZLVGraphNode>& graphNode);

    // The engine record, shared.
    std::shared_ptr<__ZLVGraphNode> cppGraphNode() const { return _portalNode; }
    // The record's "travelTime" in seconds, truncated toward zero; ZLV::kUnset when it has none or it
    // is no number an int32_t holds.
    int32_t travelTime() const;
    bool isAccessible() const;
    bool isComfortable() const;

protected:
    explicit ZLVPortalNode(const std::shared_ptr<__ZLVGraphNode>& graphNode);

private:
    const std::shared_ptr<__ZLVGraphNode> _portalNode;
};

ZLV_MODEL_HASH(ZLVPortalNode);
