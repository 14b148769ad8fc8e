#pragma once

#include <memory>

#include "ar/view/ZLVARViewPath.h"

class ZLVARPath;

// A public AR path (ZLVARPath) as the AR view reads it: its nodes, each a ZLVARPathNodeViewNode in route
// order, and its direction from the user to the path. The nodes are read once, at construction.
class ZLVARPathViewPath : public ZLVARViewPath {
public:
    // Empty for an empty path.
    static std::shared_ptr<const ZLVARPathViewPath> make(const std::shared_ptr<ZLVARPath>& path);

    NodeList nodes() const override { return _nodes; }
    // Radians; -999999.0 (unset) when the path cannot say.
    double userToPathDirection() const override { return _userToPathDirection; }

    const std::shared_ptr<ZLVARPath>& path() const { return _path; }

private:
    explicit ZLVARPathViewPath(std::shared_ptr<ZLVARPath> path);

    const std::shared_ptr<ZLVARPath> _path;
    NodeList _nodes;
    double _userToPathDirection;
};
