#pragma once

#include <utility>

#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/scene/ZLVSceneGeometry.h"

// A flat outline (`path`, in the node's x-y plane, metres) pulled out along z by `extrusionDepth`,
// centred on z = 0.
class ZLVSceneShape : public ZLVSceneGeometry {
public:
    ZLVSceneShape(ZLVBezierPath path, double extrusionDepth)
        : path(std::move(path)), extrusionDepth(extrusionDepth) {}

    std::string kindName() const override { return "shape"; }
    ZLVSceneBoundingBox boundingBox() const override;

    ZLVBezierPath path;
    double extrusionDepth;
};
