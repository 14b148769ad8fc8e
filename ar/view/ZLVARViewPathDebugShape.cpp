/*
 * Keeps the debug boxes in one constant table, which the mode check and the node factory read
 * through the same lookup. The mode is read on each check and nodes already made are left alone,
 * so a change of mode shows only in shapes built later. make() does not look at the mode; callers
 * ask isDrawn() first.
 */
#include "ar/view/ZLVARViewPathDebugShape.h"

#include <array>

#include "ar/view/ZLVARPathConfigurationManager.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneNode.h"

namespace {

struct ARDebugShapeRow {
    ZLVARViewPathDebugShape::Kind kind;
    bool inPathMode; // drawn in Path mode as well as in All
    ZLVARPathType layerType;
    double width;
    double height;
    double length; // 0: the section's length
    double chamferRadius;
    // A function, called when a box is made, so the constexpr table need not hold a colour object.
    ZLVColor (*color)();
    float opacity;
};

constexpr std::array kARDebugShapes = {
    ARDebugShapeRow{ZLVARViewPathDebugShape::Kind::sectionLine, true, ZLVARPathType::directional, 0.1, 0.001,
                    0.0, 0.0, &ZLVColor::greenColor, 0.8F},
    ARDebugShapeRow{ZLVARViewPathDebugShape::Kind::sectionTile, false, ZLVARPathType::background, 0.3, 0.001,
                    0.3, 0.15, &ZLVColor::orangeColor, 0.5F},
    ARDebugShapeRow{ZLVARViewPathDebugShape::Kind::itemMarker, false, ZLVARPathType::background, 0.3, 0.001,
                    0.3, 0.15, &ZLVColor::yellowColor, 0.5F},
    ARDebugShapeRow{ZLVARViewPathDebugShape::Kind::objectMarker, false, ZLVARPathType::directional, 0.1,
                    0.001, 0.1, 0.0, &ZLVColor::redColor, 0.5F},
};

const ARDebugShapeRow& arDebugShapeRow(ZLVARViewPathDebugShape::Kind kind) {
    for (const auto& row : kARDebugShapes) {
        if (row.kind == kind) {
            return row;
        }
    }
    // Each kind has a row above, so this is not reached; a new kind without a row would be drawn
    // as the section line.
    return kARDebugShapes.front();
}

} // namespace

bool ZLVARViewPathDebugShape::isDrawn(Kind kind, ZLVARPathType layerType) {
    const auto& row = arDebugShapeRow(kind);
    switch (ZLVARPathConfigurationManager::shared().debugPathMode()) {
    case ZLVARViewDebugPathMode::none:
        return false;
    case ZLVARViewDebugPathMode::path:
        return row.inPathMode && row.layerType == layerType;
    case ZLVARViewDebugPathMode::all:
        return row.layerType == layerType;
    }
    // Reached only if the mode holds a value outside the enumeration.
    return false;
}

std::shared_ptr<ZLVSceneNode> ZLVARViewPathDebugShape::make(Kind kind, double length) {
    const auto& row = arDebugShapeRow(kind);
    // Only the section line has length 0 in the table, so it alone uses `length`: a 2.5 m section
    // gives a box 2.5 m long.
    auto box = std::make_shared<ZLVSceneBox>(row.width, row.height, row.length > 0.0 ? row.length : length,
                                             row.chamferRadius);
    box->firstMaterial().diffuse = row.color();
    auto node = std::make_shared<ZLVSceneNode>();
    node->setGeometry(std::move(box));
    node->setOpacity(row.opacity);
    return node;
}
