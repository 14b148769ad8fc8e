#include "api/model/ZLVPath.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "api/ZLVEnumerationTable.h"
#include "api/model/ZLVGraphConverter.h"
#include "api/model/ZLVPathNode.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathDirection.h"
#include "engine/routing/__ZLVPathNode.h"

namespace {

// The direction types both sides define, the same numbers on both; every other value is none (-1).
constexpr std::array<int32_t, 13> pathDirectionTypes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr int32_t kPathNoDirectionType = -1;

int32_t pathKnownDirectionTypeOrNone(int64_t type) {
    return static_cast<int32_t>(
        ZLVEnumerationTable::keptOr(pathDirectionTypes, type, int64_t{kPathNoDirectionType}));
}

} // namespace

ZLVPath::ZLVPath(std::shared_ptr<__ZLVPath> path) : _path(std::move(path)) {}

std::shared_ptr<ZLVPath> ZLVPath::initWithPath(const std::shared_ptr<__ZLVPath>& path) {
    if (!path) {
        return nullptr;
    }
    return std::shared_ptr<ZLVPath>(new ZLVPath(path));
}

ZLVPath::NodeList ZLVPath::nodes() const {
    return nodesFromCppNodes(_path->getNodes());
}

ZLVPath::NodeList ZLVPath::metroNodes() const {
    return nodesFromCppNodes(_path->getMetroNodes());
}

ZLVPath::NodeList ZLVPath::directionalNodes() const {
    return nodesFromCppNodes(_path->getDirectionalNodes());
}

ZLVPath::DirectionList ZLVPath::directions() const {
    return pathDirectionsFromCppPathDirections(_path->getDirections());
}

float ZLVPath::walkingDistance() const {
    return static_cast<float>(_path->getWalkingDistance());
}

float ZLVPath::travelTime() const {
    return static_cast<float>(_path->getTravelTime());
}

ZLVPath::NodeList ZLVPath::nodesFromCppNodes(const std::vector<__ZLVPathNode>& nodes) {
    NodeList result;
    result.reserve(nodes.size());
    for (const __ZLVPathNode& node : nodes) {
        result.push_back(ZLVPathNode::initWithPathNode(std::make_shared<__ZLVPathNode>(node)));
    }
    return result;
}

ZLVPath::DirectionList
ZLVPath::pathDirectionsFromCppPathDirections(const std::vector<__ZLVPathDirection>& directions) {
    DirectionList result;
    result.reserve(directions.size());
    for (const __ZLVPathDirection& direction : directions) {
        result.push_back(ZLVPathDirection::initWithLocation(
            ZLVGraphConverter::locationFromMultiplatformLocation(direction.getLocation()),
            ZLVGraphConverter::nodeTypeFromString(direction.getNodeType()),
            directionTypeFromCppDirectionType(direction.getType()), direction.getMessage(),
            static_cast<float>(direction.getOrientation()), static_cast<float>(direction.getDistance()),
            static_cast<float>(direction.getDuration())));
    }
    return result;
}

ZLVPathDirectionType ZLVPath::directionTypeFromCppDirectionType(int32_t type) {
    return static_cast<ZLVPathDirectionType>(pathKnownDirectionTypeOrNone(type));
}

int32_t ZLVPath::cppDirectionTypeFromDirectionType(ZLVPathDirectionType type) {
    return pathKnownDirectionTypeOrNone(type);
}

size_t ZLVPath::hash() const {
    return std::hash<const ZLVPath*>()(this);
}
