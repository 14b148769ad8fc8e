#pragma once

#include "platform/ui/scene/ZLVSceneGeometry.h"

// A sphere of `radius` metres centred on its node.
class ZLVSceneSphere : public ZLVSceneGeometry {
public:
    explicit ZLVSceneSphere(double radius) : radius(radius) {}

    std::string kindName() const override { return "sphere"; }
    ZLVSceneBoundingBox boundingBox() const override {
        const auto r = static_cast<float>(radius);
        return {{-r, -r, -r}, {r, r, r}};
    }

    double radius;
};
