/*
 * Joins the route's sections into one polygon on (x, -z), extrudes it and sets it as the node's
 * geometry in place of any earlier one.
 */
#include "ar/view/ZLVARLine.h"

#include <numbers>

#include "ar/view/ZLVARViewPathSection.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/scene/ZLVSceneShape.h"

void ZLVARLine::buildShape() {
    setEulerAngles({-std::numbers::pi_v<float> / 2.0F, 0.0F, 0.0F});
    if (_sections.empty()) {
        setGeometry(nullptr);
        return;
    }
    ZLVBezierPath outline;
    const auto& start = _sections.front()->startPosition();
    // A start at x 2, z 5 becomes the outline point (2, -5), which the quarter turn takes to (2,
    // 0, 5).
    outline.moveToPoint({start.x, -start.z});
    for (const auto& section : _sections) {
        const auto& end = section->endPosition();
        outline.addLineToPoint({end.x, -end.z});
    }
    outline.closePath();
    auto shape = std::make_shared<ZLVSceneShape>(std::move(outline), kExtrusionDepth);
    shape->firstMaterial().diffuse = ZLVColor::systemBlue();
    setGeometry(std::move(shape));
}
