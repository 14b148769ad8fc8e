#include "ui/screens/ZLVRouteSummaryEventsHandler.h"

#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

void ZLVRouteSummaryEventsHandler::handlePathFindingStart(const std::shared_ptr<ZLVPathSession>& pathSession,
                                                          const std::shared_ptr<ZLVPoi>& destination) {
    if (const auto widget = mapWidget()) {
        widget->startPathFinding(pathSession, destination);
    }
}

void ZLVRouteSummaryEventsHandler::routeSummaryDidTapClose(ZLVRouteSummaryViewController& screen) {
    if (const auto widget = mapWidget()) {
        widget->setLayoutState(ZLVMapWidgetLayoutState::poiDetails(screen.destination()));
    }
}
