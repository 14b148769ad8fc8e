#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "api/model/ZLVModelHash.h"
#include "api/model/ZLVPathDirection.h"

class __ZLVPath;
class __ZLVPathDirection;
class __ZLVPathNode;
class ZLVPathNode;

// A route the engine calculated, as the application sees it: its nodes, two reduced node lists, its
// turn-by-turn directions, its walking distance and its travel time. Every read builds new node and
// direction objects, in the engine's order, from the engine path it holds; the path is never changed
// through it. Two paths are equal only when they are the same object, as the platform's objects are;
// the hash follows.
class ZLVPath {
public:
    using NodeList = std::vector<std::shared_ptr<ZLVPathNode>>;
    using DirectionList = std::vector<std::shared_ptr<ZLVPathDirection>>;

    // Empty for an empty record.
    static std::shared_ptr<ZLVPath> initWithPath(const std::shared_ptr<__ZLVPath>& path);

    // The engine path, shared.
    std::shared_ptr<__ZLVPath> cppPath() const { return _path; }
    // Every node of the route.
    NodeList nodes() const;
    // The graph nodes as the search returned them.
    NodeList metroNodes() const;
    // The route reduced for turn-by-turn directions.
    NodeList directionalNodes() const;
    // Empty, never none, for a route without directions; the last of a route is its destination (11).
    DirectionList directions() const;
    // Metres and seconds along the directional nodes, narrowed to float.
    float walkingDistance() const;
    float travelTime() const;

    // Engine to public, one object per element in order; each node over a copy of its own.
    static NodeList nodesFromCppNodes(const std::vector<__ZLVPathNode>& nodes);
    static DirectionList
    pathDirectionsFromCppPathDirections(const std::vector<__ZLVPathDirection>& directions);
    // The engine's direction types 0 to 12 kept, every other value ZLVPathDirectionTypeNone; and back,
    // where a public value outside the table is the engine's "no direction" (-1).
    static ZLVPathDirectionType directionTypeFromCppDirectionType(int32_t type);
    static int32_t cppDirectionTypeFromDirectionType(ZLVPathDirectionType type);

    bool isEqual(const ZLVPath& other) const { return this == &other; }
    size_t hash() const;

    ZLVPath(const ZLVPath&) = delete;
    ZLVPath& operator=(const ZLVPath&) = delete;

private:
    explicit ZLVPath(std::shared_ptr<__ZLVPath> path);

    const std::shared_ptr<__ZLVPath> _path;
};

inline bool operator==(const ZLVPath& first, const ZLVPath& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVPath);
