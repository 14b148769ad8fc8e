/*
 * Walks the nodes once, adding up the distance, and settles the answer at the first portal node.
 */
#include "ar/view/ZLVARViewPath.h"

std::shared_ptr<const ZLVARViewPortalChange> ZLVARViewPath::nextPortalChange() const {
    const NodeList all = nodes();
    float walked = 0.0F; // metres from the first node, along the path
    for (size_t index = 0; index < all.size(); ++index) {
        const auto& node = all[index];
        if (index > 0) {
            walked += ZLVARViewNode::distanceBetween(*all[index - 1], *node);
        }
        if (!node->isPortal()) {
            continue;
        }
        if (index + 1 == all.size() || !all[index + 1]->isPortal()) {
            return nullptr;
        }
        // With nodes at (0, 0), (3, 0) and (3, 4) in x and z, the last being the portal, `walked`
        // is 7 and the straight distance 5.
        return std::make_shared<const ZLVARViewPortalChange>(
            node, all[index + 1], walked, ZLVARViewNode::distanceBetween(*all.front(), *node),
            node->portalType());
    }
    return nullptr;
}
