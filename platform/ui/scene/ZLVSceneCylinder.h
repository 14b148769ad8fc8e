#pragma once

#include "platform/ui/scene/ZLVSceneGeometry.h"

// An upright cylinder centred on its node: `radius` around the y axis, `height` along it (metres).
class ZLVSceneCylinder : public ZLVSceneGeometry {
public:
    ZLVSceneCylinder(double radius, double height) : radius(radius), height(height) {}

    std::string kindName() const override { return "cylinder"; }
    ZLVSceneBoundingBox boundingBox() const override {
        const auto r = static_cast<float>(radius);
        const auto h = static_cast<float>(height / 2);
        return {{-r, -h, -r}, {r, h, r}};
    }

    double radius;
    double height;
};
