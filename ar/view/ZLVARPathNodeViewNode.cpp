/*
 * Copies what the AR view needs out of a path node when it is built, so the getters only return
 * stored values. The node's AR location gives the scene position, while its ordinary location
 * gives level, building and coordinate; either may be missing, and each then leaves its own
 * fallback values.
 */
#include "ar/view/ZLVARPathNodeViewNode.h"

#include <array>
#include <utility>

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "ar/api/ZLVARLocation.h"
#include "ar/api/ZLVARPathNode.h"

namespace {

struct PortalCode {
    const char* code;
    ZLVARViewPortalType type;
};

// Several codes share one portal type. The match in portalTypeOf is exact, so a code that is not
// listed here counts as other and gets no icon on the portal change card.
constexpr std::array kPortalCodes = {
    PortalCode{"lift-node", ZLVARViewPortalType::lift},
    PortalCode{"service-lift-node", ZLVARViewPortalType::lift},
    PortalCode{"skewed-lift-node", ZLVARViewPortalType::lift},
    PortalCode{"stairs-node", ZLVARViewPortalType::stairs},
    PortalCode{"angular-stairs-node", ZLVARViewPortalType::stairs},
    PortalCode{"rotational-stairs-node", ZLVARViewPortalType::stairs},
    PortalCode{"service-stairs-node", ZLVARViewPortalType::stairs},
    PortalCode{"escalator-node", ZLVARViewPortalType::escalator},
    PortalCode{"ramp-node", ZLVARViewPortalType::ramp},
};

} // namespace

std::shared_ptr<const ZLVARPathNodeViewNode>
ZLVARPathNodeViewNode::make(const std::shared_ptr<ZLVARPathNode>& node) {
    if (!node) {
        return nullptr;
    }
    return std::shared_ptr<const ZLVARPathNodeViewNode>(new ZLVARPathNodeViewNode(node));
}

ZLVARViewPortalType ZLVARPathNodeViewNode::portalTypeOf(bool isPortal, const std::string& typeCode) {
    if (!isPortal || typeCode.empty()) {
        return ZLVARViewPortalType::unknown;
    }
    for (const auto& each : kPortalCodes) {
        if (typeCode == each.code) {
            return each.type;
        }
    }
    return ZLVARViewPortalType::other;
}

ZLVARPathNodeViewNode::ZLVARPathNodeViewNode(std::shared_ptr<ZLVARPathNode> node) : _node(std::move(node)) {
    // An AR location of (3, 5) becomes the scene position (3, 0, -5); without one the position
    // keeps its default value.
    if (const auto arLocation = _node->arLocation()) {
        // The floor plane's y is the scene's minus z (ahead of where tracking started), as the camera's
        // floor point is read; the path lies at height 0.
        _position = {static_cast<float>(arLocation->x()), 0.0F, -static_cast<float>(arLocation->y())};
    }
    _isPortal = _node->isPortal();
    if (_isPortal) {
        _portalName = _node->userFriendlyPortalString();
    }
    _portalType = portalTypeOf(_isPortal, _node->typeCode());
    const auto location = _node->location();
    const auto level = location ? location->level() : nullptr;
    _level = level ? level->index() : 0;
    // A location whose level is missing also ends up as level 0, named "Level 0".
    _levelName = level ? level->title() : "Level " + std::to_string(_level);
    if (const auto building = location ? location->building() : nullptr) {
        _buildingName = building->title();
        _buildingIdentifier = building->internalIdentifier();
    }
    if (location) {
        const auto coordinate = location->coordinate();
        _coordinate = {coordinate.latitude, coordinate.longitude};
    } else {
        // The qualified call takes the base class's coordinate; this class's own override would
        // only return the field being filled.
        _coordinate = ZLVARViewNode::coordinate();
    }
}

// The portal change controller uses this to tell whether the next change still starts at the same
// portal, so the slightest difference in coordinate counts as another place.
bool ZLVARPathNodeViewNode::isSameLocation(const ZLVARViewNode& other) const {
    if (!(_coordinate == other.coordinate()) || _level != other.level()) {
        return false;
    }
    return _buildingIdentifier == other.buildingIdentifier();
}
