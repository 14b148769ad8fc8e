/*
 * Builds the destination sign in two steps, construction and then preparation at a position, and
 * shows the parts that belong to this kind of sign on top of the base set-up.
 */
#include "ar/view/ZLVARDestinationMarker.h"

#include "ui/kit/ZLVStrings.h"

std::shared_ptr<ZLVARDestinationMarker> ZLVARDestinationMarker::make(const ZLVSceneVector3& position) {
    // Plain new because the constructor is private, which std::make_shared could not call.
    auto marker = std::shared_ptr<ZLVARDestinationMarker>(new ZLVARDestinationMarker());
    marker->prepare(position);
    return marker;
}

std::optional<std::string> ZLVARDestinationMarker::text() const {
    return ZLVStrings::stringForKey("Destination");
}

void ZLVARDestinationMarker::setUpSign() {
    ZLVARMarker::setUpSign();
    for (const auto& node : {text1Node(), text2Node(), textBoxNode(), particlesDestinationNode(),
                             arrowDownNode(), circleIndicatorNode()}) {
        show(node);
    }
}
