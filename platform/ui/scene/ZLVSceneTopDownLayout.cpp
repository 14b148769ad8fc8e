#include "platform/ui/scene/ZLVSceneTopDownLayout.h"

#include "platform/ui/scene/ZLVSceneNode.h"

#include <algorithm>
#include <cmath>
#include <functional>

ZLVSceneTopDownLayout ZLVSceneTopDownLayout::make(const ZLVSceneNode& root, double pixelsPerMetre,
                                                  const std::vector<Mark>& extra) {
    ZLVSceneTopDownLayout layout;
    const std::function<void(const ZLVSceneNode&)> visit = [&](const ZLVSceneNode& node) {
        for (const auto& child : node.getChildNodes()) {
            // A node's opacity multiplies down its subtree: at 0 none of it shows.
            if (child->isHidden() || !(child->getOpacity() > 0.0F)) {
                continue;
            }
            if (!child->getName().empty() || child->getGeometry()) {
                ZLVColor color{0.2, 0.2, 0.2, 1.0};
                if (const auto& geometry = child->getGeometry(); geometry && !geometry->materials().empty()) {
                    color = geometry->materials().front().diffuse.withAlphaComponent(1.0);
                }
                layout.marks.push_back({child->getName(), child->getWorldPosition(), {}, color});
            }
            visit(*child);
        }
    };
    visit(root);
    layout.marks.insert(layout.marks.end(), extra.begin(), extra.end());

    double minX = 0.0;
    double maxX = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
    for (size_t index = 0; index < layout.marks.size(); ++index) {
        const auto& position = layout.marks[index].worldPosition;
        minX = index == 0 ? position.x : std::min(minX, static_cast<double>(position.x));
        maxX = index == 0 ? position.x : std::max(maxX, static_cast<double>(position.x));
        minZ = index == 0 ? position.z : std::min(minZ, static_cast<double>(position.z));
        maxZ = index == 0 ? position.z : std::max(maxZ, static_cast<double>(position.z));
    }
    layout.minX = minX - kMarginMetres;
    layout.minZ = minZ - kMarginMetres;
    const double spanX = maxX - minX + 2 * kMarginMetres;
    const double spanZ = maxZ - minZ + 2 * kMarginMetres;
    const double scale = pixelsPerMetre > 0 && std::isfinite(pixelsPerMetre) ? pixelsPerMetre : 40.0;
    layout.pixelsPerMetre = std::min(scale, kMaximumPixels / std::max(spanX, spanZ));
    layout.width = std::ceil(spanX * layout.pixelsPerMetre);
    layout.height = std::ceil(spanZ * layout.pixelsPerMetre);
    for (auto& mark : layout.marks) {
        mark.point = layout.pointOf(mark.worldPosition.x, mark.worldPosition.z);
    }
    return layout;
}
