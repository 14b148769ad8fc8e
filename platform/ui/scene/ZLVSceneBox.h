#pragma once

#include "platform/ui/scene/ZLVSceneGeometry.h"

// A box centred on its node: `width` along x, `height` along y, `length` along z, edges rounded by
// `chamferRadius` (metres; rounding does not change the bounding box).
class ZLVSceneBox : public ZLVSceneGeometry {
public:
    ZLVSceneBox(double width, double height, double length, double chamferRadius = 0.0)
        : width(width), height(height), length(length), chamferRadius(chamferRadius) {}

    std::string kindName() const override { return "box"; }
    ZLVSceneBoundingBox boundingBox() const override;

    double width;
    double height;
    double length;
    double chamferRadius;
};
