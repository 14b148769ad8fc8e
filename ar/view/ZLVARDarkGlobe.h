#pragma once

#include <memory>

#include "platform/ui/scene/ZLVSceneNode.h"

// The tint around the viewer while the floor is scanned: a copy of the node "helper-darken-tint" of the
// scene "zelvor-ar-ui" as its only child, hung under the camera node. Empty when that node cannot be
// loaded. Main thread only.
class ZLVARDarkGlobe : public ZLVSceneNode {
public:
    static constexpr const char* kTintNodeName = "helper-darken-tint";

    static std::shared_ptr<ZLVARDarkGlobe> make();
};
