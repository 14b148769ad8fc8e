/*
 * Gives nodes their default place comparison and default coordinate, and measures the distance
 * that the portal search adds up.
 */
#include "ar/view/ZLVARViewNode.h"

bool ZLVARViewNode::isSameLocation(const ZLVARViewNode& other) const {
    return position() == other.position() && level() == other.level();
}

ZLVLocationCoordinate2D ZLVARViewNode::coordinate() const {
    return {-180.0, -180.0};
}

float ZLVARViewNode::distanceBetween(const ZLVARViewNode& first, const ZLVARViewNode& second) {
    return (first.position() - second.position()).length();
}
