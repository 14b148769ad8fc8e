#include "ui/screens/ZLVPathFindingEventsHandler.h"

#include "api/model/ZLVPoi.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/widget/ZLVMapWidgetLayoutState.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

void ZLVPathFindingEventsHandler::handleDidTapCloseWhileInProgress(ZLVPathFindingViewController& screen) {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    const auto marker = std::dynamic_pointer_cast<ZLVFeatureMapViewMarker>(screen.destination());
    if (const auto poi = marker ? std::dynamic_pointer_cast<ZLVPoi>(marker->feature()) : nullptr) {
        widget->setLayoutState(ZLVMapWidgetLayoutState::poiDetails(poi));
        return;
    }
    widget->setLayoutState(ZLVMapWidgetLayoutState::base());
}
