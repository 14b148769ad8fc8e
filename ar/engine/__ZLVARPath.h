#pragma once

#include <memory>
#include <vector>

#include "ar/engine/__ZLVARPathNode.h"

class __ZLVPath;

// A route as the augmented-reality view draws it: one AR node per node of the route it was made from,
// in route order, with that route. A plain value; no stored form (its code serves the generic equality).
class __ZLVARPath {
public:
    __ZLVARPath(std::shared_ptr<__ZLVPath> originalPath, std::vector<__ZLVARPathNode> nodes)
        : _originalPath(std::move(originalPath)), _nodes(std::move(nodes)) {}

    std::vector<__ZLVARPathNode> getNodes() const { return _nodes; }
    std::shared_ptr<__ZLVPath> getOriginalPath() const { return _originalPath; }

    // Radians in (-pi, pi]: how far the user has to turn to face along the first leg of the route (the
    // user's heading minus the forward azimuth from node 0 to node 1, both clockwise from north).
    // ZLV::kUnsetReal when the route does not start at a calculated location, that location has no
    // heading, or there are fewer than two nodes.
    double getUserToPathDirection() const;

    // The very same original path object (identity, not content) and pairwise equal nodes.
    bool operator==(const __ZLVARPath& other) const;

private:
    std::shared_ptr<__ZLVPath> _originalPath;
    std::vector<__ZLVARPathNode> _nodes;
};
