/*
 * Chooses the route-summary picture for a path direction. The direction's numeric type picks a
 * case, and for types 7 to 10 the node type then decides the name. routeSummaryIcon passes that
 * name on to ZLVImageZelvor, so a direction without a name never reaches the asset lookup.
 */
#include "ui/categories/ZLVPathDirectionZelvor.h"

#include "api/model/ZLVPathDirection.h"
#include "ui/categories/ZLVImageZelvor.h"

namespace {

bool isLift(ZLVNodeType node) {
    return node == ZLVNodeTypeLift || node == ZLVNodeTypeServiceLift || node == ZLVNodeTypeSkewedLift;
}

bool isStairs(ZLVNodeType node) {
    return node == ZLVNodeTypeStairs || node == ZLVNodeTypeRotationalStairs ||
           node == ZLVNodeTypeServiceStairs;
}

// A level change up (`up`) or down through `node`.
std::optional<std::string> levelChangeIcon(ZLVNodeType node, bool up) {
    // Completes the base names below: an escalator with `up` false gives
    // "pf-route-summary-escalator-down".
    const std::string suffix = up ? "-up" : "-down";
    if (isLift(node)) {
        return "pf-route-summary-lift" + suffix;
    }
    if (node == ZLVNodeTypeEscalator) {
        return "pf-route-summary-escalator" + suffix;
    }
    if (isStairs(node)) {
        return "pf-route-summary-stairs" + suffix;
    }
    if (node == ZLVNodeTypeRamp) {
        return "pf-route-summary-ramp" + suffix;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ZLVPathDirectionZelvor::routeSummaryIconName(const ZLVPathDirection& direction) {
    const ZLVNodeType node = direction.nodeType();
    // The cast lets the cases be plain numbers; a value without a case falls to default and gets
    // no name.
    switch (static_cast<int64_t>(direction.type())) {
    case 0:
    case 1:
    case 6:
        return "pf-route-summary-hard-left";
    case 2:
    case 3:
    case 5:
        return "pf-route-summary-hard-right";
    case 4:
    case 12:
        return "pf-route-summary-rotate-back";
    case 7:
        // Type 7 tells no up from down, so the names here carry no suffix, and an escalator or a
        // travelator shares the lift picture.
        if (isLift(node) || node == ZLVNodeTypeEscalator || node == ZLVNodeTypeTravelator) {
            return "pf-route-summary-lift";
        }
        return isStairs(node) ? "pf-route-summary-stairs" : "pf-route-summary-follow-the-line";
    case 8:
        // A travelator matches no branch of levelChangeIcon, so types 8 and 9 give it no name,
        // although type 7 does.
        return levelChangeIcon(node, true);
    case 9:
        return levelChangeIcon(node, false);
    case 10:
        return node == ZLVNodeTypeTrain || node == ZLVNodeTypeShuttle || node == ZLVNodeTypeMetro
                   ? "pf-route-summary-shuttle-station"
                   : "pf-route-summary-follow-the-line";
    case 11:
        return "pf-route-summary-destination-flag";
    default:
        return std::nullopt;
    }
}

std::shared_ptr<ZLVImage> ZLVPathDirectionZelvor::routeSummaryIcon(const ZLVPathDirection& direction) {
    const auto name = routeSummaryIconName(direction);
    return name ? ZLVImageZelvor::zlv_imageNamed(*name) : nullptr;
}
