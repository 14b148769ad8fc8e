/*
 * Wraps a public path's nodes in view nodes, in route order and without the null ones, so an index
 * here can differ from the index in the path itself.
 */
#include "ar/view/ZLVARPathViewPath.h"

#include <utility>

#include "ar/api/ZLVARPath.h"
#include "ar/api/ZLVARPathNode.h"
#include "ar/view/ZLVARPathNodeViewNode.h"

std::shared_ptr<const ZLVARPathViewPath> ZLVARPathViewPath::make(const std::shared_ptr<ZLVARPath>& path) {
    if (!path) {
        return nullptr;
    }
    return std::shared_ptr<const ZLVARPathViewPath>(new ZLVARPathViewPath(path));
}

// The direction is read through _path because the parameter has already been moved from.
ZLVARPathViewPath::ZLVARPathViewPath(std::shared_ptr<ZLVARPath> path)
    : _path(std::move(path)), _userToPathDirection(_path->userToPathDirection()) {
    for (const auto& node : _path->nodes()) {
        if (auto viewNode = ZLVARPathNodeViewNode::make(node)) {
            _nodes.push_back(std::move(viewNode));
        }
    }
}
