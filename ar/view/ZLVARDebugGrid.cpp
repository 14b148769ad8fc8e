/*
 * Lays out a lattice of thin blue boxes once, at construction: the spacings come from the
 * configuration captured then, and each step adds two lines, one for each axis. A later change of
 * configuration leaves an existing grid as it is.
 */
#include "ar/view/ZLVARDebugGrid.h"

#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARPathGridConfiguration.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "platform/ui/scene/ZLVSceneBox.h"

namespace {

std::shared_ptr<ZLVSceneNode> lineNode(double width, double length, ZLVSceneVector3 position) {
    auto box = std::make_shared<ZLVSceneBox>(width, ZLVARDebugGrid::kLineHeight, length, 0.0);
    box->firstMaterial().diffuse = ZLVColor::systemBlue();
    auto node = std::make_shared<ZLVSceneNode>();
    node->setGeometry(box);
    node->setPosition(position);
    return node;
}

} // namespace

ZLVARDebugGrid::ZLVARDebugGrid() : _config(ZLVARPathConfigurationManager::shared().currentConfiguration()) {
    build();
}

void ZLVARDebugGrid::build() {
    int xSpacing = kDefaultSpacing;
    int zSpacing = kDefaultSpacing;
    if (_config) {
        for (const auto& layer : _config->layers()) {
            if (layer->type() == ZLVARPathType::directional) {
                if (const auto& grid = layer->grid()) {
                    xSpacing = grid->xSpacing();
                    zSpacing = grid->zSpacing();
                }
                // Only the first directional layer counts: if it has no grid the default spacings
                // stay, even when a later directional layer has one.
                break;
            }
        }
    }
    for (int d = -kLinesEachSide; d <= kLinesEachSide; ++d) {
        // The product is taken in integers and the division in double: a spacing of 50 at step 3
        // gives 1.5 m, where an integer division would give 1.
        addChildNode(lineNode(zSpacing * 100.0, kLineThickness,
                              {0.0F, 0.0F, static_cast<float>(static_cast<double>(zSpacing * d) / 100.0)}));
        addChildNode(lineNode(kLineThickness, xSpacing * 100.0,
                              {static_cast<float>(static_cast<double>(xSpacing * d) / 100.0), 0.0F, 0.0F}));
    }
}
