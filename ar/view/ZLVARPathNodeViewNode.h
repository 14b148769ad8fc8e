#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ar/view/ZLVARViewNode.h"

class ZLVARPathNode;

// A public AR path node (ZLVARPathNode) as the AR view reads it: at (x, 0, y) of its AR location, on
// its location's level (0 and "Level 0" without one), in its location's building, named and classified
// as a portal from its type code. The values are read once, at construction: the record is read-only.
//
// Two nodes are at the same location when coordinate and level are exactly equal and both are in the
// same building (equal identifiers) or both in none.
class ZLVARPathNodeViewNode : public ZLVARViewNode {
public:
    // Empty for an empty node.
    static std::shared_ptr<const ZLVARPathNodeViewNode> make(const std::shared_ptr<ZLVARPathNode>& node);

    // The portal type of a node: unknown for a node that is not a portal and for one without type code;
    // by its type code otherwise (lifts, stairs, escalators and ramps; every other code is other).
    static ZLVARViewPortalType portalTypeOf(bool isPortal, const std::string& typeCode);

    ZLVSceneVector3 position() const override { return _position; }
    int32_t level() const override { return _level; }
    std::string levelName() const override { return _levelName; }
    bool isPortal() const override { return _isPortal; }
    std::optional<std::string> portalName() const override { return _portalName; }
    ZLVARViewPortalType portalType() const override { return _portalType; }
    bool isSameLocation(const ZLVARViewNode& other) const override;
    std::optional<std::string> buildingName() const override { return _buildingName; }
    std::optional<int32_t> buildingIdentifier() const override { return _buildingIdentifier; }
    ZLVLocationCoordinate2D coordinate() const override { return _coordinate; }

    const std::shared_ptr<ZLVARPathNode>& pathNode() const { return _node; }

private:
    explicit ZLVARPathNodeViewNode(std::shared_ptr<ZLVARPathNode> node);

    const std::shared_ptr<ZLVARPathNode> _node;
    ZLVSceneVector3 _position;
    int32_t _level = 0;
    std::string _levelName;
    bool _isPortal = false;
    std::optional<std::string> _portalName;
    ZLVARViewPortalType _portalType = ZLVARViewPortalType::unknown;
    std::optional<std::string> _buildingName;
    std::optional<int32_t> _buildingIdentifier;
    ZLVLocationCoordinate2D _coordinate;
};
