/*
 * Derives the bounds from half sizes: width 2 spans x from -1 to 1, whatever the chamferRadius.
 */
#include "platform/ui/scene/ZLVSceneBox.h"

ZLVSceneBoundingBox ZLVSceneBox::boundingBox() const {
    const auto halfWidth = static_cast<float>(width / 2);
    const auto halfHeight = static_cast<float>(height / 2);
    const auto halfLength = static_cast<float>(length / 2);
    return {{-halfWidth, -halfHeight, -halfLength}, {halfWidth, halfHeight, halfLength}};
}
