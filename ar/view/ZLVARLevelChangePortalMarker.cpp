/*
 * Builds a level-change sign in two steps: a plain construction, then prepare(), which runs the
 * setUpSign() below and puts on what text() returns. The base set-up hides each child of the
 * model, so this kind only has to unhide the nodes that fit its direction and type.
 */
#include "ar/view/ZLVARLevelChangePortalMarker.h"

#include "ui/kit/ZLVStrings.h"

std::shared_ptr<ZLVARLevelChangePortalMarker>
ZLVARLevelChangePortalMarker::make(const ZLVSceneVector3& position, ZLVARViewPortalType portalType,
                                   ZLVARViewPortalChangeLevelDirection direction) {
    // The constructor is private, which rules out make_shared. prepare() waits until the object is
    // complete, so that its virtual calls reach this class's versions.
    auto marker = std::shared_ptr<ZLVARLevelChangePortalMarker>(
        new ZLVARLevelChangePortalMarker(portalType, direction));
    marker->prepare(position);
    return marker;
}

std::optional<std::string> ZLVARLevelChangePortalMarker::text() const {
    switch (_portalType) {
    case ZLVARViewPortalType::lift:
        return ZLVStrings::stringForKey("Use the lift");
    case ZLVARViewPortalType::stairs:
        return ZLVStrings::stringForKey("Use the stairs");
    case ZLVARViewPortalType::escalator:
        return ZLVStrings::stringForKey("Use the escalator");
    case ZLVARViewPortalType::ramp:
        return ZLVStrings::stringForKey("Use the ramp");
    case ZLVARViewPortalType::unknown:
        return std::nullopt;
    case ZLVARViewPortalType::interBuilding:
    case ZLVARViewPortalType::other:
        // An empty string still counts as a text: updateText() writes it over the model's, where
        // no value would leave that in place.
        return std::string();
    }
    return std::nullopt;
}

void ZLVARLevelChangePortalMarker::setUpSign() {
    // Has to come first: before it the node fields are null and show() would do nothing.
    ZLVARMarker::setUpSign();
    for (const auto& node :
         {text1Node(), text2Node(), textBoxNode(), poleNode(), symbolHolderNode(), circleIndicatorNode()}) {
        show(node);
    }
    if (_direction == ZLVARViewPortalChangeLevelDirection::up) {
        show(particlesUpNode());
        show(arrowUpNode());
    } else if (_direction == ZLVARViewPortalChangeLevelDirection::down) {
        show(particlesDownNode());
        show(arrowDownNode());
    }
    switch (_portalType) {
    case ZLVARViewPortalType::escalator:
        show(symbolEscalatorNode());
        break;
    case ZLVARViewPortalType::stairs:
        show(symbolStairsNode());
        break;
    case ZLVARViewPortalType::lift:
        show(symbolLiftNode());
        break;
    case ZLVARViewPortalType::ramp:
        show(symbolRampNode());
        break;
    default:
        break;
    }
}
