#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ar/view/ZLVARDebugNode.h"
#include "ar/view/ZLVARViewPath.h"

// A simulated path of the debug auto-path generator: its debug nodes in walking order, held by
// reference (see ZLVARDebugNode). It carries no direction of its own, so userToPathDirection is 0.
class ZLVARDebugPath : public ZLVARViewPath {
public:
    explicit ZLVARDebugPath(std::vector<std::shared_ptr<ZLVARDebugNode>> debugNodes)
        : _debugNodes(std::move(debugNodes)) {}

    const std::vector<std::shared_ptr<ZLVARDebugNode>>& debugNodes() const { return _debugNodes; }

    NodeList nodes() const override { return {_debugNodes.begin(), _debugNodes.end()}; }
    double userToPathDirection() const override { return 0.0; }

private:
    const std::vector<std::shared_ptr<ZLVARDebugNode>> _debugNodes;
};
