/*
 * Builds the sign that names the building to go to, and adds its text and floor circle to the
 * basic marker set-up.
 */
#include "ar/view/ZLVARInterBuildingPortalMarker.h"

#include "ui/widget/ZLVWayfindingTexts.h"

std::shared_ptr<ZLVARInterBuildingPortalMarker>
ZLVARInterBuildingPortalMarker::make(const ZLVSceneVector3& position, std::string buildingName) {
    auto marker = std::shared_ptr<ZLVARInterBuildingPortalMarker>(
        new ZLVARInterBuildingPortalMarker(std::move(buildingName)));
    // Runs on the finished object, since virtual calls made from a base constructor would not
    // reach this class's overrides.
    marker->prepare(position);
    return marker;
}

std::optional<std::string> ZLVARInterBuildingPortalMarker::text() const {
    return ZLVWayfindingTexts::localizedFormat("Go to %@", _buildingName);
}

void ZLVARInterBuildingPortalMarker::setUpSign() {
    ZLVARMarker::setUpSign();
    for (const auto& node : {text1Node(), text2Node(), textBoxNode(), circleIndicatorNode()}) {
        show(node);
    }
}
