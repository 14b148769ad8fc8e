/*
 * Makes AR view paths from positions and levels alone, without a route or a site behind them. The
 * two free functions create the nodes, and the path hands them out in the order given, with a
 * fixed user-to-path direction of 0.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ar/view/ZLVARViewNode.h"
#include "ar/view/ZLVARViewPath.h"

// Paths of the AR view built by hand: nodes of an adopter that keeps both defaults (same location,
// coordinate), as the debug tools' nodes do, and a path over a list of them.
class PlainNode : public ZLVARViewNode {
public:
    // The type is stored even for a node that is no portal, so a walkway node also answers
    // `stairs`; `isPortal` has to be asked first.
    PlainNode(ZLVSceneVector3 position, int32_t level, bool isPortal,
              ZLVARViewPortalType type = ZLVARViewPortalType::stairs, std::optional<int32_t> building = {})
        : _position(position), _level(level), _isPortal(isPortal), _type(type), _building(building) {}

    ZLVSceneVector3 position() const override { return _position; }
    int32_t level() const override { return _level; }
    std::string levelName() const override { return "L" + std::to_string(_level); }
    bool isPortal() const override { return _isPortal; }
    std::optional<std::string> portalName() const override { return std::nullopt; }
    ZLVARViewPortalType portalType() const override { return _type; }
    std::optional<std::string> buildingName() const override { return std::nullopt; }
    // Empty unless the constructor was given a building, which neither helper below does.
    std::optional<int32_t> buildingIdentifier() const override { return _building; }

private:
    ZLVSceneVector3 _position;
    int32_t _level;
    bool _isPortal;
    ZLVARViewPortalType _type;
    std::optional<int32_t> _building;
};

class PlainPath : public ZLVARViewPath {
public:
    explicit PlainPath(NodeList nodes) : _nodes(std::move(nodes)) {}
    NodeList nodes() const override { return _nodes; }
    double userToPathDirection() const override { return 0.0; }

private:
    NodeList _nodes;
};

inline std::shared_ptr<const ZLVARViewNode> walkway(float x, float z, int32_t level = 0) {
    return std::make_shared<PlainNode>(ZLVSceneVector3{x, 0, z}, level, false);
}
// The level has no default here, so both ends of a change have to name theirs, as in portal(0, -8,
// 0) followed by portal(0, -8, 1).
inline std::shared_ptr<const ZLVARViewNode> portal(float x, float z, int32_t level,
                                                   ZLVARViewPortalType type = ZLVARViewPortalType::stairs) {
    return std::make_shared<PlainNode>(ZLVSceneVector3{x, 0, z}, level, true, type);
}
