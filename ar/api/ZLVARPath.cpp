/*
 * Turns the engine's AR route into view objects on request; only the engine record is kept, so no
 * result is cached between calls.
 */
#include "ar/api/ZLVARPath.h"

#include <utility>

#include "api/model/ZLVPath.h"
#include "ar/api/ZLVARPathNode.h"
#include "ar/engine/__ZLVARPath.h"

std::shared_ptr<ZLVARPath> ZLVARPath::initWithARPath(std::shared_ptr<__ZLVARPath> arPath) {
    if (!arPath) {
        return nullptr;
    }
    return std::shared_ptr<ZLVARPath>(new ZLVARPath(std::move(arPath)));
}

ZLVARPath::ZLVARPath(std::shared_ptr<__ZLVARPath> arPath) : _arPath(std::move(arPath)) {}

ZLVARPath::NodeList ZLVARPath::nodes() const {
    const auto engineNodes = _arPath->getNodes();
    NodeList nodes;
    nodes.reserve(engineNodes.size());
    for (const auto& node : engineNodes) {
        // Each node is copied into a record of its own, so its view stays valid after engineNodes
        // is gone. A route without nodes gives an empty list.
        nodes.push_back(ZLVARPathNode::initWithARPathNode(std::make_shared<__ZLVARPathNode>(node)));
    }
    return nodes;
}

std::shared_ptr<ZLVPath> ZLVARPath::originalPath() const {
    return ZLVPath::initWithPath(_arPath->getOriginalPath());
}

double ZLVARPath::userToPathDirection() const {
    return _arPath->getUserToPathDirection();
}
