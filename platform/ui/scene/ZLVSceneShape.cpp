/*
 * Bounds the extruded outline by the path's rectangle in x and y and half the depth either side of
 * z = 0; an empty path gives the default box.
 */
#include "platform/ui/scene/ZLVSceneShape.h"

ZLVSceneBoundingBox ZLVSceneShape::boundingBox() const {
    if (path.isEmpty()) {
        return {};
    }
    const ZLVRect bounds = path.bounds();
    const auto halfDepth = static_cast<float>(extrusionDepth / 2);
    return {{static_cast<float>(bounds.origin.x), static_cast<float>(bounds.origin.y), -halfDepth},
            {static_cast<float>(bounds.origin.x + bounds.size.width),
             static_cast<float>(bounds.origin.y + bounds.size.height), halfDepth}};
}
