#pragma once

#include <memory>

#include "platform/ui/scene/ZLVSceneVector3.h"

class ZLVSceneNode;

// Two nodes whose bodies began to touch, and where (world coordinates, metres). Which node is A is not
// meaningful: a delegate looks at both.
struct ZLVScenePhysicsContact {
    std::shared_ptr<ZLVSceneNode> nodeA;
    std::shared_ptr<ZLVSceneNode> nodeB;
    ZLVSceneVector3 contactPoint;
};
