/*
 * Turns the summary's two taps into changes of the map widget or into one path request, whose
 * answer is built with this handler and the destination. The request, popup and start steps are
 * those of ZLVPoiDetailsEventsHandler. The widget is looked up again in each operation, since it
 * may have gone between the tap and the answer.
 */
#include "ui/screens/ZLVRouteSummaryEventsHandler.h"

#include "api/model/ZLVPoi.h"
#include "ui/screens/ZLVPoiDetailsEventsHandler.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"
#include "ui/widget/ZLVPathHandler.h"

void ZLVRouteSummaryEventsHandler::routeSummaryDidTapClose(ZLVRouteSummaryViewController& screen) {
    if (const auto widget = mapWidget()) {
        widget->setLayoutState(ZLVMapWidgetLayoutState::poiDetails(screen.destination()));
    }
}

void ZLVRouteSummaryEventsHandler::routeSummaryDidTapNavigateButton(ZLVRouteSummaryViewController& screen) {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    // Checked before a path handler is made, so no request starts while path finding is off. The
    // popup goes up first, then the close path returns the widget to the destination's details.
    if (!widget->configuration()->isPathFindingEnabled()) {
        ZLVPoiDetailsEventsHandler::showPopup(*widget, ZLVPredefinedPopup::pathFindingIsNotEnabledError);
        routeSummaryDidTapClose(screen);
        return;
    }
    // Needs a handler owned by a shared_ptr; shared_from_this throws otherwise.
    const auto self = std::static_pointer_cast<ZLVRouteSummaryEventsHandler>(shared_from_this());
    ZLVPoiDetailsEventsHandler::requestPathSession(
        *widget, makePathHandler(screen.destination()), screen.locationDetailsView(),
        ZLVPoiDetailsEventsHandler::sessionAnswerFor(self, screen.destination()));
}

void ZLVRouteSummaryEventsHandler::handlePathFindingFailed() {
    ZLVPoiDetailsEventsHandler::showStoredPopup(mapWidget(), _popup);
}

void ZLVRouteSummaryEventsHandler::handlePathFindingStart(const std::shared_ptr<ZLVPathSession>& pathSession,
                                                          const std::shared_ptr<ZLVPoi>& destination) {
    if (const auto widget = mapWidget()) {
        ZLVPoiDetailsEventsHandler::startPathFinding(*widget, pathSession, destination);
    }
}

std::shared_ptr<ZLVPathHandler>
ZLVRouteSummaryEventsHandler::makePathHandler(const std::shared_ptr<ZLVPoi>& destination) {
    return ZLVPathHandler::make(destination);
}
