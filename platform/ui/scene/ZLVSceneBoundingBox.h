#pragma once

#include "platform/ui/scene/ZLVSceneVector3.h"

// The smallest box along a node's own axes that holds its content, in metres: from `min` to `max`, each
// component of min at most that of max. Empty content gives two zero corners.
struct ZLVSceneBoundingBox {
    ZLVSceneVector3 min;
    ZLVSceneVector3 max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    float length() const { return max.z - min.z; }

    friend bool operator==(const ZLVSceneBoundingBox&, const ZLVSceneBoundingBox&) = default;
};
